#pragma once
// Scrolls the main texture of a renderer's material in steps (conveyor
// belts, water, screens). Each step adds _offset x the frame time of the
// frame it happens in, so the scroll speed follows the frame rate.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RendererComponent.h"

class UVAnimation : public platform::Component {
    BREAKIN_COMPONENT(UVAnimation)
public:
    float updateDelay = 0.05f;
    float nextUpdateTime = 0;
    platform::Ref<platform::RendererComponent> Renderer;
    // Renderers carry one material: 0 is the only index that scrolls.
    int materialIndex = 0;
    platform::Vec2 _offset{0, 1};
    platform::Vec2 _uvOffset{0, 0};

    static void Fields(platform::FieldTable<UVAnimation>& t) {
        t.Add("updateDelay", &UVAnimation::updateDelay)
            .Add("Renderer", &UVAnimation::Renderer)
            .Add("materialIndex", &UVAnimation::materialIndex)
            .Add("_offset", &UVAnimation::_offset);
    }

    void Update() override;

private:
    bool warned_ = false;
};
