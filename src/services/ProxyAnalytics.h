/*
 * Fixes the event names and the typed calls that send them, so game code never spells a name or a
 * field itself. Each call is static and independent, and the class holds constants but no state.
 * The names are also matched as plain literals elsewhere: the stats provider picks out the three
 * progression events, and the funnel report picks out the design events it counts. Changing a text
 * here without those places compiles, yet the event is then sorted or counted differently.
 */
#pragma once
// The catalogue of analytics events: one operation per thing the player
// does, each building its parameters and handing them to the dispatcher.
// "level" is always the level number the caller passes; the callers say
// which number that is.
#include <cstdint>
#include <string_view>

namespace Common::Analytics {

class ProxyAnalytics {
public:
    // StatsAnalyticsProvider::Send compares with this text and the next two to choose start,
    // complete or fail; any other name becomes a design event.
    static constexpr const char* LevelStartEventName = "level_start";
    static constexpr const char* LevelCompleteEventName = "level_complete";
    // The text says "close" although the constant says lose; the stats provider maps exactly this
    // text to a failure.
    static constexpr const char* LevelLoseEventName = "level_close";
    // Not one of the three progression names, so a restart leaves the start, completion and
    // failure counts alone.
    static constexpr const char* LevelRestartEventName = "level_restart";
    static constexpr const char* LevelLairUpgrade = "lair_upgrade";
    static constexpr const char* GetLairMoneyEventName = "get_lair_money";
    static constexpr const char* GetLairBoosterEventName = "get_lair_booster";
    static constexpr const char* CollectionEventName = "get_collect_reward";
    // The funnel report counts this as a wheel spin and the next name as a wheel reward.
    static constexpr const char* UseRouletteEventName = "use_roulette";
    static constexpr const char* GetRouletteRewardEventName = "get_roulette_reward";
    // Counted as a bribe in the funnel report.
    static constexpr const char* StopCopsEventName = "use_stop_cops";
    // The press and the payout have names of their own; the report shows them as "asked" and
    // "paid".
    static constexpr const char* PressedX3EventName = "use_x3_reward";
    static constexpr const char* GetX3EventName = "get_x3_reward";
    // The capital letter in the middle is part of the name, here and in the other bonus games. The
    // funnel report has no counter for bonus events; they add only to its total.
    static constexpr const char* BonusPuzzleStartEventName = "bonus_Puzzle_start";
    static constexpr const char* BonusPuzzleSkipEventName = "bonus_Puzzle_skip";
    static constexpr const char* BonusPuzzleFailEventName = "bonus_Puzzle_fail";
    static constexpr const char* BonusPuzzleRestartEventName = "bonus_Puzzle_restart";
    static constexpr const char* BonusPuzzleGetRewardEventName = "bonus_Puzzle_get_reward";
    // Kept apart from the plain skip, so giving up after a failure can be told from never trying.
    static constexpr const char* BonusPuzzleSkipAfterFailEventName = "bonus_Puzzle_skipafterfail";
    static constexpr const char* BonusPinataStartEventName = "bonus_Pinata_start";
    static constexpr const char* BonusPinataSkipEventName = "bonus_Pinata_skip";
    static constexpr const char* BonusPinataGetRewardEventName = "bonus_Pinata_get_reward";
    static constexpr const char* BonusRopesStartEventName = "bonus_Ropes_start";
    static constexpr const char* BonusRopesSkipEventName = "bonus_Ropes_skip";
    static constexpr const char* BonusRopesSkipAfterFailEventName = "bonus_Ropes_skipafterfail";
    static constexpr const char* BonusRopesFailEventName = "bonus_Ropes_fail";
    static constexpr const char* BonusRopesRestartEventName = "bonus_Ropes_restart";
    static constexpr const char* BonusRopesGetRewardEventName = "bonus_Ropes_get_reward";
    static constexpr const char* BonusVasesStartEventName = "bonus_Vases_start";
    static constexpr const char* BonusVasesSkipEventName = "bonus_Vases_skip";
    static constexpr const char* BonusVasesGetRewardEventName = "bonus_Vases_get_reward";
    // A second reward name beside the ordinary one, so the two outcomes stay distinguishable
    // without an extra field.
    static constexpr const char* BonusVasesGetFullRewardEventName = "bonus_Vases_get_fullreward";
    static constexpr const char* LayerCompleteEventName = "layer_complete";
    // The report reads the "booster" field of this event to count each kind separately.
    static constexpr const char* UseBoosterEventName = "use_booster";
    // Sent for every call of EventUpgradeTools, but the report's tool upgrade figure includes only
    // those with "for_ads" true.
    static constexpr const char* UpgradeToolsEventName = "upgrade_tools";
    // The two advertisement events carry no parameters, so they cannot be split by level.
    static constexpr const char* InterstitialWatchedEventName = "ads_interstitial_watched";
    static constexpr const char* RewardedWatchedEventName = "ads_rewarded_watched";

    // The level is sent as given, with no range check. The funnel report accepts only levels above
    // zero and counts a progression event for level 0 as a bad line.
    static void EventLevelStart(int32_t level);
    static void EventCompleteLevel(int32_t level);
    // The only call that leads to a failure in the funnel; the bonus games' fail events are design
    // events.
    static void LevelLose(int32_t level);
    static void EventRestartLevel(int32_t level);
    static void EventLairUpgrade(int32_t level);
    static void EventGetLairMoney(int32_t level);
    static void EventGetLairBooster(int32_t level);
    static void EventCollection(int32_t level);
    static void EventUseRoulette(int32_t level);
    static void EventRouletteReward(int32_t level);
    static void EventStopCops(int32_t level);
    static void EventX3Pressed(int32_t level);
    static void EventX3Get(int32_t level);
    static void EventBonusPuzzleStart(int32_t level);
    static void EventBonusPuzzleSkip(int32_t level);
    static void EventBonusPuzzleFail(int32_t level);
    static void EventBonusPuzzleRestart(int32_t level);
    static void EventBonusPuzzleGetReward(int32_t level);
    static void EventBonusPuzzleSkipAfterFail(int32_t level);
    static void EventBonusPinataStart(int32_t level);
    static void EventBonusPinataSkip(int32_t level);
    static void EventBonusPinataGetReward(int32_t level);
    static void EventBonusRopesStart(int32_t level);
    static void EventBonusRopesSkip(int32_t level);
    static void EventBonusRopesSkipAfterFail(int32_t level);
    static void EventBonusRopesFail(int32_t level);
    static void EventBonusRopesRestart(int32_t level);
    static void EventBonusRopesGetReward(int32_t level);
    static void EventBonusVasesStart(int32_t level);
    static void EventBonusVasesSkip(int32_t level);
    static void EventBonusVasesGetReward(int32_t level);
    static void EventBonusVasesGetFullReward(int32_t level);
    // Both numbers are sent unchanged; the layer does not alter the level's own progression.
    static void EventCompleteLayer(int32_t level, int32_t layer);
    // `booster` is the booster kind's name: "c4", "laser" or "timer".
    static void EventUseBooster(int32_t level, int32_t layer, std::string_view booster);
    // `tool` is the tool's name: "Grinder", "Laser", "Hammer" or "Cutters".
    static void EventUpgradeTools(int32_t level, int32_t toolLevel, std::string_view tool,
                                  bool forAds);
    // Takes no level, unlike the calls above, and sends null data rather than an empty object.
    static void InterstitialWatched();
    static void RewardedWatched();
};

}  // namespace Common::Analytics
