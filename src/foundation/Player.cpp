/*
 * Maps each player property to one key of the shared store. The default goes along with every
 * read, so an absent key needs no set-up step, and the setters write the value as given, without a
 * range check or a flush.
 */
#include "foundation/Player.h"

#include "foundation/Store.h"

namespace {
platform::KeyValueStore& S() {
    return Common::Store::Get();
}
}  // namespace

Player& Player::Instance() {
    static Player player;
    return player;
}

int Player::CurrentLevel() const {
    return S().GetInt("Level", 1);
}
void Player::SetCurrentLevel(int v) {
    S().SetInt("Level", v);
}
int Player::CurrentParagonLevel() const {
    return S().GetInt("ParagonLevel", 0);
}
void Player::SetCurrentParagonLevel(int v) {
    S().SetInt("ParagonLevel", v);
}
int Player::Money() const {
    return S().GetInt("Money", 0);
}
void Player::SetMoney(int v) {
    S().SetInt("Money", v);
}
std::string Player::LastTimeSpinned() const {
    return S().GetString("LastTimeSpinned", "");
}
void Player::SetLastTimeSpinned(const std::string& v) {
    S().SetString("LastTimeSpinned", v);
}
// An absent key reads as 1, so a store that was just emptied counts as a first run again.
int Player::FirstRun() const {
    return S().GetInt("FirstRun", 1);
}
void Player::SetFirstRun(int v) {
    S().SetInt("FirstRun", v);
}
int Player::RouletteAttempt() const {
    return S().GetInt("RouletteAttempt", 1);
}
void Player::SetRouletteAttempt(int v) {
    S().SetInt("RouletteAttempt", v);
}
std::string Player::BonusLevelsProgress() const {
    return S().GetString("BonusLevelsProgress", "");
}
void Player::SetBonusLevelsProgress(const std::string& v) {
    S().SetString("BonusLevelsProgress", v);
}
