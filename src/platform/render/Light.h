#pragma once
// Lights: one directional light (the first enabled, with shadows when asked)
// and up to eight point lights reach every lit surface.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class LightType { Directional = 0, Point = 1 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

template <>
struct EnumNames<LightType> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Directional", 0}, {"Point", 1}};
    }
};
template <>
struct EnumNames<LightShadows> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"Hard", 1}, {"Soft", 2}};
    }
};

class Light : public Component {
    BREAKIN_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;  // point lights reach this far
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;

    static void Fields(FieldTable<Light>& t) {
        // "type" names the component in scene files, so the kind goes by another key.
        t.Add("lightType", &Light::type);
        t.Add("color", &Light::color);
        t.Add("intensity", &Light::intensity);
        t.Add("range", &Light::range);
        t.Add("shadows", &Light::shadows);
        t.Add("shadowStrength", &Light::shadowStrength);
    }

    // The direction the light travels (its local +z), for directional lights.
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
