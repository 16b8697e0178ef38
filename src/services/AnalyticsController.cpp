#include "services/AnalyticsController.h"

#include <string>

#include "foundation/GameManager.h"

BREAKIN_REGISTER_COMPONENT(Common::Analytics::AnalyticsController)

namespace Common::Analytics {
namespace {

// The start-up code below this layer reaches the dispatcher through its link.
[[maybe_unused]] const bool linked = [] {
    auto& link = Common::GameManager::Analytics();
    link.activate = [] { AnalyticsController::Activate(); };
    link.setUserProperty = [](const std::string& name, const std::string& value) {
        AnalyticsController::SetUserProperty(name, value);
    };
    return true;
}();

}  // namespace

bool AnalyticsController::IsEnable() {
    return Common::GameManager::IsDevice();
}

void AnalyticsController::SetUserProperty(std::string_view property, std::string_view n) {
    std::string line = "SetUserProperty:";
    line.append(property);
    line += " to: ";
    line.append(n);
    DLog(line);
}

void AnalyticsController::SetUserProperty(std::string_view property, int64_t n) {
    SetUserProperty(property, std::to_string(n));
}

void AnalyticsController::Awake() {
    EnsureOneCopy(true);
}

}  // namespace Common::Analytics
