#pragma once
// An engine with the interface attached, a 540x960 window, scripted input
// and helpers to build element trees in a few lines.
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaSettings.h"
#include "platform/ui/UI.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        platform::Input::Reset();
        platform::ui::UI::Reset();
        platform::ui::SafeAreaSettings::Clear();
        input = std::make_shared<platform::ScriptedInputSource>();
        platform::Input::SetSource(input);
        platform::ui::UI::Attach(engine());
    }
    void TearDown() override {
        platform::ui::UI::Reset();
        platform::Input::Reset();
        platform::ui::SafeAreaSettings::Clear();
        platform::Screen::SetSize(540, 960);
    }

    platform::ui::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* c = engine().CreateObject(name)->AddComponent<platform::ui::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A rectangle at an anchor point with a size (anchors equal) or
    // stretched between anchors (offsets as sizeDelta / anchoredPosition).
    platform::ui::RectTransform* MakeRect(const std::string& name, platform::GameObject* parent,
                                          platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                                          platform::Vec2 anchoredPosition, platform::Vec2 sizeDelta,
                                          platform::Vec2 pivot = platform::Vec2(0.5f)) {
        auto* go = engine().CreateObject(name, parent ? &parent->transform() : nullptr);
        auto* rt = go->AddComponent<platform::ui::RectTransform>();
        rt->SetPivot(pivot);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    // An image of a size centred at a point of its parent (from the
    // parent's lower-left corner).
    platform::ui::Image* MakeImage(const std::string& name, platform::GameObject* parent,
                                   platform::Vec2 centre, platform::Vec2 size) {
        auto* rt = MakeRect(name, parent, {0, 0}, {0, 0}, centre, size);
        return rt->gameObject().AddComponent<platform::ui::Image>();
    }

    // Pointer down in the next frame and up in the one after, with frames run.
    void Click(platform::Vec2 at) {
        input->Tap(input->frame(), at);
        Frames(2);
    }

    std::shared_ptr<platform::ScriptedInputSource> input;
};
