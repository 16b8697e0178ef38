#pragma once
// The persistent player record. Every property reads the key-value store on
// each get and writes it on each set, so the stored value is the only copy;
// LevelScore, the money of the current level run, is not kept.
#include <cstdint>
#include <string>

class Player {
public:
    static Player& Instance();

    // "Level": 1-based number of the level being played (1 when absent).
    int CurrentLevel() const;
    void SetCurrentLevel(int v);
    // "ParagonLevel": reserved counter (0).
    int CurrentParagonLevel() const;
    void SetCurrentParagonLevel(int v);
    // "Money" (0).
    int Money() const;
    void SetMoney(int v);
    // "LastTimeSpinned": moment of the last paid wheel spin as date-time text.
    std::string LastTimeSpinned() const;
    void SetLastTimeSpinned(const std::string& v);
    // "FirstRun": 1 until the first free wheel spin.
    int FirstRun() const;
    void SetFirstRun(int v);
    // "RouletteAttempt": 1 when a wheel spin is available.
    int RouletteAttempt() const;
    void SetRouletteAttempt(int v);
    // "BonusLevelsProgress": one character per bonus level.
    std::string BonusLevelsProgress() const;
    void SetBonusLevelsProgress(const std::string& v);

    int32_t LevelScore = 0;

private:
    Player() = default;
};
