#pragma once
// The analytics dispatcher: one per process, made on first use and kept
// across scene loads. The consent step switches it on; user properties and
// events pass through it on their way to the analytics providers.
#include <cstdint>
#include <string_view>

#include "foundation/Singleton.h"

namespace Common::Analytics {

class AnalyticsController : public Common::Singleton::Singleton<AnalyticsController> {
    BREAKIN_COMPONENT(AnalyticsController)
public:
    // Analytics only count outside an editor.
    static bool IsEnable();

    // Writes "SetUserProperty:<property> to: <value>" to the debug log.
    static void SetUserProperty(std::string_view property, std::string_view n);
    static void SetUserProperty(std::string_view property, int64_t n);

    void Awake() override;
};

}  // namespace Common::Analytics
