/*
 * Turns event calls into numbered, time-stamped JSON lines and answers lookups in a configuration
 * loaded by Initialize. The event methods build an object and hand it to Write, which adds the
 * number and time and appends the result to the events file. All of them share one process-wide
 * State, so Initialize has to run before events are kept or stored values can be found.
 */
#include "platform/sdk/GameStats.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/SdkFiles.h"

namespace platform::sdk {

namespace {
struct State {
    bool initialized = false;
    nlohmann::json remote = nlohmann::json::object();
    // Number of the last event written. Reset leaves it alone, so numbers go on rising when the
    // service is initialised again in the same run.
    int64_t seq = 0;
};
State& S() {
    static State s;
    return s;
}

// Uses the system clock when no engine exists, so events can still be stamped; fractions of a
// second are cut off.
int64_t Now() {
    return Engine::Exists() ? static_cast<int64_t>(Engine::Get().clock().UtcSeconds())
                            : static_cast<int64_t>(SystemUtcNow());
}

void Write(nlohmann::json line) {
    State& s = S();
    if (!s.initialized) {
        Log::Warning("GameStats: event before initialisation dropped");
        return;
    }
    // The number is taken after the check above, so a dropped event leaves no gap in the sequence.
    nlohmann::json out = {{"seq", ++s.seq}, {"t", Now()}};
    // Equal keys are overwritten, so an event carrying its own "seq" or "t" would replace the ones
    // set here.
    out.update(line);
    SdkFiles::AppendLine(GameStats::kEventsFile, out.dump());
}
}  // namespace

const char* GameStats::StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

void GameStats::Initialize() {
    State& s = S();
    s.initialized = true;
    // Emptied first, so a failed read on a second call leaves no values from the earlier one.
    s.remote = nlohmann::json::object();
    std::string error;
    nlohmann::json doc;
    if (SdkFiles::ReadObject(kRemoteConfigFile, doc, error))
        s.remote = std::move(doc);
    else if (!error.empty())
        Log::Error("GameStats: remote configuration ignored: " + error);
}

bool GameStats::IsInitialized() {
    return S().initialized;
}

void GameStats::ProgressionEvent(ProgressionStatus status, const std::string& p1,
                                 const std::string& p2) {
    Write({{"kind", "progression"}, {"status", StatusName(status)}, {"p1", p1}, {"p2", p2}});
}

void GameStats::DesignEvent(const std::string& eventName, const nlohmann::json& fields) {
    nlohmann::json line = {{"kind", "design"}, {"event", eventName}};
    // Null leaves the key out altogether, whereas BusinessEvent writes an empty object for it.
    if (!fields.is_null()) line["fields"] = fields;
    Write(std::move(line));
}

void GameStats::BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                              const std::string& itemId, const std::string& cartType,
                              const nlohmann::json& fields) {
    Write({{"kind", "business"},
           {"currency", currency},
           {"amount", amount},
           {"itemType", itemType},
           {"itemId", itemId},
           {"cartType", cartType},
           {"fields", fields.is_null() ? nlohmann::json::object() : fields}});
}

bool GameStats::IsRemoteConfigsReady() {
    return S().initialized;
}

std::string GameStats::GetRemoteConfigsValueAsString(const std::string& key,
                                                     const std::string& def) {
    const nlohmann::json& r = S().remote;
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) return def;
    // dump would put quotes around a string, so strings are returned directly; a stored 5 comes
    // back as the text 5 and true as the text true.
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

int64_t GameStats::eventCount() {
    return S().seq;
}

void GameStats::Reset() {
    State& s = S();
    s.initialized = false;
    s.remote = nlohmann::json::object();
}

}  // namespace platform::sdk
