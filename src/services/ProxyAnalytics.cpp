/*
 * Turns each game action into an event name and a small JSON object and hands both to
 * AnalyticsController::RawEvent. Events that carry only a level go through LevelEvent; those with
 * more fields, or none, call RawEvent themselves. Nothing is stored or checked here, so a repeated
 * call sends a repeated event. The field names are a contract with the readers: the stats provider
 * looks up "level", and the funnel report "booster" and "for_ads".
 */
#include "services/ProxyAnalytics.h"

#include <string>

#include "platform/log/Log.h"
#include "services/AnalyticsController.h"

namespace Common::Analytics {

namespace {
// The nested braces make an object of one pair, so level 7 is sent as {"level": 7}.
void LevelEvent(const char* name, int32_t level) {
    AnalyticsController::RawEvent(name, {{"level", level}}, 0);
}
}  // namespace

// The log line shows the constant's identifier, not the event name: level 3 logs
// "LevelStartEventName:3" but sends "level_start".
void ProxyAnalytics::EventLevelStart(int32_t level) {
    platform::Log::Info("Progression LevelStartEventName:" + std::to_string(level));
    LevelEvent(LevelStartEventName, level);
}

void ProxyAnalytics::EventCompleteLevel(int32_t level) {
    platform::Log::Info("Progression LevelCompleteEventName:" + std::to_string(level));
    LevelEvent(LevelCompleteEventName, level);
}

// Sent as "level_close", which the stats provider records as a failed progression. Unlike start
// and completion, it logs nothing here.
void ProxyAnalytics::LevelLose(int32_t level) {
    LevelEvent(LevelLoseEventName, level);
}

// The stats provider treats a restart as a design event, so by itself it adds no start to the
// level's funnel.
void ProxyAnalytics::EventRestartLevel(int32_t level) {
    LevelEvent(LevelRestartEventName, level);
}

void ProxyAnalytics::EventLairUpgrade(int32_t level) {
    LevelEvent(LevelLairUpgrade, level);
}

void ProxyAnalytics::EventGetLairMoney(int32_t level) {
    LevelEvent(GetLairMoneyEventName, level);
}

void ProxyAnalytics::EventGetLairBooster(int32_t level) {
    LevelEvent(GetLairBoosterEventName, level);
}

void ProxyAnalytics::EventCollection(int32_t level) {
    LevelEvent(CollectionEventName, level);
}

// The spin and its reward are separate events, so the report can show how many spins were paid
// out.
void ProxyAnalytics::EventUseRoulette(int32_t level) {
    LevelEvent(UseRouletteEventName, level);
}

void ProxyAnalytics::EventRouletteReward(int32_t level) {
    LevelEvent(GetRouletteRewardEventName, level);
}

void ProxyAnalytics::EventStopCops(int32_t level) {
    LevelEvent(StopCopsEventName, level);
}

// Sent for the request alone; EventX3Get reports the payment, and the report prints the two side
// by side.
void ProxyAnalytics::EventX3Pressed(int32_t level) {
    LevelEvent(PressedX3EventName, level);
}

void ProxyAnalytics::EventX3Get(int32_t level) {
    LevelEvent(GetX3EventName, level);
}

// The bonus game events below carry nothing but the level; which game and what happened are told
// by the event name alone.
void ProxyAnalytics::EventBonusPuzzleStart(int32_t level) {
    LevelEvent(BonusPuzzleStartEventName, level);
}

void ProxyAnalytics::EventBonusPuzzleSkip(int32_t level) {
    LevelEvent(BonusPuzzleSkipEventName, level);
}

void ProxyAnalytics::EventBonusPuzzleFail(int32_t level) {
    LevelEvent(BonusPuzzleFailEventName, level);
}

void ProxyAnalytics::EventBonusPuzzleRestart(int32_t level) {
    LevelEvent(BonusPuzzleRestartEventName, level);
}

void ProxyAnalytics::EventBonusPuzzleGetReward(int32_t level) {
    LevelEvent(BonusPuzzleGetRewardEventName, level);
}

void ProxyAnalytics::EventBonusPuzzleSkipAfterFail(int32_t level) {
    LevelEvent(BonusPuzzleSkipAfterFailEventName, level);
}

void ProxyAnalytics::EventBonusPinataStart(int32_t level) {
    LevelEvent(BonusPinataStartEventName, level);
}

void ProxyAnalytics::EventBonusPinataSkip(int32_t level) {
    LevelEvent(BonusPinataSkipEventName, level);
}

void ProxyAnalytics::EventBonusPinataGetReward(int32_t level) {
    LevelEvent(BonusPinataGetRewardEventName, level);
}

void ProxyAnalytics::EventBonusRopesStart(int32_t level) {
    LevelEvent(BonusRopesStartEventName, level);
}

void ProxyAnalytics::EventBonusRopesSkip(int32_t level) {
    LevelEvent(BonusRopesSkipEventName, level);
}

void ProxyAnalytics::EventBonusRopesSkipAfterFail(int32_t level) {
    LevelEvent(BonusRopesSkipAfterFailEventName, level);
}

void ProxyAnalytics::EventBonusRopesFail(int32_t level) {
    LevelEvent(BonusRopesFailEventName, level);
}

void ProxyAnalytics::EventBonusRopesRestart(int32_t level) {
    LevelEvent(BonusRopesRestartEventName, level);
}

void ProxyAnalytics::EventBonusRopesGetReward(int32_t level) {
    LevelEvent(BonusRopesGetRewardEventName, level);
}

void ProxyAnalytics::EventBonusVasesStart(int32_t level) {
    LevelEvent(BonusVasesStartEventName, level);
}

void ProxyAnalytics::EventBonusVasesSkip(int32_t level) {
    LevelEvent(BonusVasesSkipEventName, level);
}

void ProxyAnalytics::EventBonusVasesGetReward(int32_t level) {
    LevelEvent(BonusVasesGetRewardEventName, level);
}

void ProxyAnalytics::EventBonusVasesGetFullReward(int32_t level) {
    LevelEvent(BonusVasesGetFullRewardEventName, level);
}

// The layer travels beside the level, as a second whole number.
void ProxyAnalytics::EventCompleteLayer(int32_t level, int32_t layer) {
    AnalyticsController::RawEvent(LayerCompleteEventName, {{"level", level}, {"layer", layer}}, 0);
}

// Copying the view into a std::string gives the JSON its own text, so the caller's characters need
// to last only for this call.
void ProxyAnalytics::EventUseBooster(int32_t level, int32_t layer, std::string_view booster) {
    AnalyticsController::RawEvent(
        UseBoosterEventName,
        {{"level", level}, {"layer", layer}, {"booster", std::string(booster)}}, 0);
}

// "for_ads" has to stay a boolean: the funnel report ignores a number or a text there and would
// count no tool upgrade.
void ProxyAnalytics::EventUpgradeTools(int32_t level, int32_t toolLevel, std::string_view tool,
                                       bool forAds) {
    AnalyticsController::RawEvent(UpgradeToolsEventName,
                                  {{"level", level},
                                   {"tools_level", toolLevel},
                                   {"tools", std::string(tool)},
                                   {"for_ads", forAds}},
                                  0);
}

// The nullptr becomes JSON null, the agreed form for an event without parameters.
void ProxyAnalytics::InterstitialWatched() {
    AnalyticsController::RawEvent(InterstitialWatchedEventName, nullptr, 0);
}

void ProxyAnalytics::RewardedWatched() {
    AnalyticsController::RawEvent(RewardedWatchedEventName, nullptr, 0);
}

}  // namespace Common::Analytics
