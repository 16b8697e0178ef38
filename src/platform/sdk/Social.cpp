/*
 * Keeps the social service's state in one process-wide record and appends app events to a log
 * file. Init and CoverGame answer through SdkEvents, so their callbacks wait for Deliver, while
 * LogAppEvent writes at once. Until initialisation has succeeded, ActivateApp and LogAppEvent do
 * nothing.
 */
#include "platform/sdk/Social.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/sdk/SdkFiles.h"

namespace platform::sdk {

namespace {
struct State {
    bool initialized = false;
    bool activated = false;
    bool failInit = false;
    Social::HideGame hideGame;
    int64_t seq = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Social::IsInitialized() {
    return S().initialized;
}

void Social::Init(InitComplete onInitComplete, HideGame onHideGame) {
    // Stored at once, before initialisation completes, and replaces the callback of an earlier
    // Init.
    S().hideGame = std::move(onHideGame);
    SdkEvents::Post([done = std::move(onInitComplete)] {
        State& s = S();
        // The flag is read at delivery, so a change made after Init still counts. The completion
        // callback runs on failure too; the caller tells the outcomes apart with IsInitialized.
        s.initialized = !s.failInit;
        if (s.failInit) Log::Warning("Social: initialisation failed (as the SDK settings ask)");
        if (done) done();
    });
}

void Social::ActivateApp() {
    if (!S().initialized) return;
    S().activated = true;
}

bool Social::IsActivated() {
    return S().activated;
}

void Social::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                         const nlohmann::json& parameters) {
    State& s = S();
    if (!s.initialized) return;
    const double t = Engine::Exists() ? Engine::Get().clock().UtcSeconds() : SystemUtcNow();
    // The sequence number is used up even if the append fails, so a lost line leaves a gap. The
    // cast drops the fraction: 1700.9 is written as 1700.
    nlohmann::json line = {{"seq", ++s.seq}, {"t", static_cast<int64_t>(t)}, {"event", name}};
    if (valueToSum) line["valueToSum"] = *valueToSum;
    line["parameters"] = parameters.is_null() ? nlohmann::json::object() : parameters;
    SdkFiles::AppendLine(kEventsFile, line.dump());
}

void Social::CoverGame(bool covered) {
    SdkEvents::Post([covered] {
        // The callback is looked up at delivery, so a change posted before Reset and delivered
        // after it does nothing.
        if (S().hideGame) S().hideGame(!covered);
    });
}

void Social::LoadSettings() {
    nlohmann::json doc;
    std::string error;
    if (!SdkFiles::ReadObject("sdk.json", doc, error)) {
        if (!error.empty()) Log::Error("Social: settings ignored: " + error);
        return;
    }
    auto it = doc.find("social");
    if (it == doc.end()) return;
    // The type is tested first because value() throws on a failInit that is present but not a
    // boolean. A missing failInit passes and reads as false, clearing an earlier true.
    if (!it->is_object() || (it->contains("failInit") && !(*it)["failInit"].is_boolean())) {
        Log::Error(
            "Social: settings ignored: sdk.json: /social: expected {\"failInit\": true|false}");
        return;
    }
    S().failInit = it->value("failInit", false);
}

void Social::SetFailInit(bool fail) {
    S().failInit = fail;
}

void Social::Reset() {
    State& s = S();
    s.initialized = false;
    s.activated = false;
    s.hideGame = nullptr;
}

}  // namespace platform::sdk
