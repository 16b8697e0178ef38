#pragma once
// The game-statistics service, with a local back end: progression, design
// and business events are written as one JSON line each to
// "analytics/stats.jsonl" in the data folder, and the remote configuration is
// read from "remote_config.json" there (a JSON object of values; absent: no
// values). The configuration is reported ready from the first poll after
// initialisation, as a fetch that came back would be.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace platform::sdk {

class GameStats {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    static constexpr const char* kEventsFile = "analytics/stats.jsonl";
    static constexpr const char* kRemoteConfigFile = "remote_config.json";

    // Reads the remote configuration; events before this are dropped.
    static void Initialize();
    static bool IsInitialized();

    static void ProgressionEvent(ProgressionStatus status, const std::string& p1,
                                 const std::string& p2);
    // `fields` is an object or null (no fields).
    static void DesignEvent(const std::string& eventName, const nlohmann::json& fields);
    static void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                              const std::string& itemId, const std::string& cartType,
                              const nlohmann::json& fields);

    static bool IsRemoteConfigsReady();
    // The value as text (numbers and booleans as written); `def` when absent.
    static std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                     const std::string& def);

    // Events written since start-up (all files).
    static int64_t eventCount();
    // Back to not initialised (a test, a new run).
    static void Reset();

    static const char* StatusName(ProgressionStatus s);
};

}  // namespace platform::sdk
