/*
 * Decides whether a rating prompt may appear and remembers the outcome. RequestDialog checks the
 * stored flag, counter and time against the rules, then marks the dialog as showing until Close
 * receives an answer. Lasting values go to the key-value store, while the rules, the showing flag
 * and the request count live in a State that ends with the process.
 */
#include "platform/sdk/RateDialog.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform::sdk {

namespace {

constexpr const char* kCounterKey = "sdk_rate_counter";
constexpr const char* kLastShownKey = "sdk_rate_last_shown";  // UTC Unix seconds
constexpr const char* kShownCountKey = "sdk_rate_shown_count";
constexpr const char* kFinishedKey = "sdk_rate_finished";  // rated or "never"

struct State {
    RateDialog::Rules rules;
    bool showing = false;
    int requests = 0;
};

State& S() {
    static State s;
    return s;
}

double NowUtc() {
    return Engine::Exists() ? Engine::Get().clock().UtcSeconds() : SystemUtcNow();
}

// Logs a warning when there is no store; the plain getters ask KeyValueStore directly, so reading
// a count stays silent.
KeyValueStore* Store() {
    KeyValueStore* store = KeyValueStore::Current();
    if (!store) Log::Warning("RateDialog: no key-value store, nothing is kept");
    return store;
}

}  // namespace

void RateDialog::SetRules(const Rules& rules) {
    S().rules = rules;
}
const RateDialog::Rules& RateDialog::rules() {
    return S().rules;
}

void RateDialog::IncreaseCustomCounter(int by) {
    if (KeyValueStore* store = Store()) store->SetInt(kCounterKey, store->GetInt(kCounterKey) + by);
}

int RateDialog::customCounter() {
    KeyValueStore* store = KeyValueStore::Current();
    return store ? store->GetInt(kCounterKey) : 0;
}

bool RateDialog::RequestDialog() {
    State& s = S();
    // Counted before the checks, so refused requests are included.
    ++s.requests;
    KeyValueStore* store = Store();
    if (!store || s.showing) return false;
    if (store->GetInt(kFinishedKey) > 0) return false;
    if (store->GetInt(kCounterKey) < s.rules.counterThreshold) return false;
    const double now = NowUtc();
    // Without a stored time the dialog has not been shown before, so the waiting period is
    // skipped.
    if (store->HasKey(kLastShownKey)) {
        const double last = static_cast<double>(store->GetLong(kLastShownKey));
        // The default 3 days are 259200 seconds. If the clock was set back, the difference is
        // negative and the request is refused until time catches up.
        if (now - last < s.rules.daysBetweenPrompts * 86400.0) return false;
    }
    // Saved on showing rather than on closing, so quitting with the dialog open still starts the
    // waiting period.
    store->SetLong(kLastShownKey, static_cast<int64_t>(now));
    store->SetInt(kShownCountKey, store->GetInt(kShownCountKey) + 1);
    s.showing = true;
    Log::Info(fmt::format("RateDialog: shown (counter {})", store->GetInt(kCounterKey)));
    return true;
}

bool RateDialog::IsShowing() {
    return S().showing;
}

void RateDialog::Close(Answer answer) {
    State& s = S();
    // An answer with no dialog up is ignored, so a repeated call cannot store anything.
    if (!s.showing) return;
    s.showing = false;
    // Later stores nothing, leaving the waiting period from the last showing as the limit on the
    // next prompt.
    if (answer != Answer::Later)
        if (KeyValueStore* store = Store()) store->SetInt(kFinishedKey, 1);
    Log::Info(fmt::format("RateDialog: closed ({})", answer == Answer::Rate    ? "rate"
                                                     : answer == Answer::Never ? "never"
                                                                               : "later"));
}

int RateDialog::requestCount() {
    return S().requests;
}

int RateDialog::shownCount() {
    KeyValueStore* store = KeyValueStore::Current();
    return store ? store->GetInt(kShownCountKey) : 0;
}

// The rules also stay as set; a dialog that was up is dropped without an answer being stored.
void RateDialog::ResetSession() {
    S().showing = false;
    S().requests = 0;
}

}  // namespace platform::sdk
