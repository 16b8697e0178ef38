#pragma once
// The autoplay bot and the result rows of a run of levels.
//
// The bot plays through the scripted input source exactly as a player
// would: presses, holds, drags and taps at screen positions. It reads the
// scene only to decide where to press (the current stage, its tool and
// activator and what lies below it, the tool holder seen through the main
// camera, the cubes still in a grid, the connectors, parts, wires and loot
// still standing, the end-of-run button); it never calls game code to make
// something happen. Input decided at the end of a frame reaches the game in
// the next one.
//
// RunWatcher turns the level flow into one row per level (stages, tools,
// game seconds, frames, result, money of the run). It is shared by autoplay
// and replay, so a replay prints the same rows from the same frames. It also
// owns the set-up between levels that is not play: after a level that was
// not won it puts the next level in place (stored level index, scene
// reload), at a frame fixed by the game's own state, so a replay does the
// same in the same frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/ScriptedInputSource.h"

namespace Gameplay::Game {
class Level;
}

namespace app {

struct LevelRow {
    int level = 0;       // 1-based
    int stages = 0;      // stages of the level
    int stagesDone = 0;  // stages finished when the run ended
    std::string tools;   // the stages' tools, in order of first use
    std::string guards;  // traps and locks met: laser, fence, cross, code, dial
    double seconds = 0;  // game time from the level's start to its end
    int frames = 0;
    std::string result;  // "won", "ARRESTED", "not won" or "not built"
    int money = 0;       // what the run's loot paid
    int alarms = 0;      // traps touched and locks failed
    std::string note;    // why it was not won, when known
    std::string tags;    // what else happened: wheel prizes (between levels: the next row)

    bool won() const { return result == "won"; }
};

std::string FormatRowHeader();
std::string FormatRow(const LevelRow& row);
// Totals, with game seconds over wall seconds.
// `extra`, when given, ends the line (the collection's sets and finals).
std::string FormatTotals(const std::vector<LevelRow>& rows, double gameSeconds, double wallSeconds,
                         const std::string& extra = {});

class RunWatcher {
public:
    // Levels first..last (1-based, inclusive). levelSeconds: game time after
    // which a level counts as not won.
    RunWatcher(int first, int last, double levelSeconds);
    ~RunWatcher();
    RunWatcher(const RunWatcher&) = delete;
    RunWatcher& operator=(const RunWatcher&) = delete;

    // Once a frame, after the frame's work (an end-of-frame hook).
    void Observe();

    bool finished() const { return finished_; }
    const std::vector<LevelRow>& rows() const { return rows_; }
    int frames() const { return frame_; }
    // Why the current level is not going anywhere, for the row (the bot
    // says what it saw).
    void SetNote(std::string note) { note_ = std::move(note); }
    // Something the row should show whatever the result; between two levels
    // it goes into the next row.
    void AddTag(const std::string& tag);
    // The collection after the run for the totals line: "sets C/N complete,
    // finals F/N claimed", then what happened after the last row (a final
    // claimed on the last end screen). Empty while no shelf was seen.
    std::string CollectionSummary();

private:
    // Tags the sets completed and the finals claimed since the last look
    // (from the store, which the collection writes at once).
    void WatchCollection();

    void Begin(Gameplay::Game::Level* level, int index);
    void End(const std::string& result);

    int first_, last_;
    double levelSeconds_;
    int frame_ = 0;
    bool finished_ = false;

    platform::Ref<Gameplay::Game::Level> level_;
    bool inRun_ = false;
    LevelRow row_;
    int startFrame_ = 0;
    double startTime_ = 0;
    int startScore_ = 0;
    int endedAtFrame_ = -1;  // a row ended and the next level is awaited
    std::string note_;
    std::string pendingTags_;
    std::vector<LevelRow> rows_;
    // Alarms of the current run: countdown starts, and the alarm and lock
    // failure lines of the log (a touch while the countdown runs counts too).
    int policeStarts_ = 0;
    bool policeSeen_ = false;
    int alarmLines_ = 0;
    int logListener_ = -1;
    // Per set (its final item's id): complete, claimed; as last looked at.
    struct SetState {
        std::string finalId;
        bool complete = false, claimed = false;
    };
    std::vector<SetState> sets_;
};

class AutoplayBot {
public:
    explicit AutoplayBot(std::shared_ptr<platform::ScriptedInputSource> input,
                         RunWatcher* watcher = nullptr);
    ~AutoplayBot();

    // Once a frame, at its end: looks at the scene and queues the input of
    // the next frame.
    void Think();
    // Take the rewarded offers of the end screen (off by default).
    void SetTakeRewarded(bool take);
    // Visits the lair from each end screen that offers it: pays the safe and
    // the gold stand when full, buys a lair level it can afford.
    void SetVisitLair(bool visit);
    // Presses X3 on the won end screen of this level number (0: never).
    void SetPressX3Level(int level);
    // True while the run should go on after its last row (the X3 press on
    // the last level is still to come).
    bool HoldsRun(int lastLevel) const;

    // The points (world x, y) the bot means to drag through next and the
    // index of the one it heads for; empty when it follows no path. For the
    // development inspector, which only reads it.
    const std::vector<platform::Vec2>& plannedPath() const;
    size_t plannedPathNext() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace app
