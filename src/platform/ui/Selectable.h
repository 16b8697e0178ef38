#pragma once
// Base of the interactive elements (buttons, sliders, scrollbars): the
// interactable switch, hover and press tracking, and the colour tint of the
// target graphic per state, faded on real time so a paused game still
// answers. A press can also shrink the element a little while held
// (pressedScale; drawing only, the layout and hit area stay).
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace platform::ui {

enum class Transition { None, ColorTint };

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::Transition> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"ColorTint", 1}};
    }
};

namespace platform::ui {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    float pressedScale = 1;  // drawn scale while held; 1 = none

    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return hovered_; }
    bool isPointerDown() const { return pressed_; }
    // The scale the canvas draws this element (and what is below it) with.
    float visualScale() const { return visualScale_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    template <class T>
    static void AddSelectableFields(FieldTable<T>& t) {
        t.Add("interactable", &Selectable::interactable)
            .Add("transition", &Selectable::transition)
            .Add("targetGraphic", &Selectable::targetGraphic)
            .Add("normalColor", &Selectable::normalColor)
            .Add("highlightedColor", &Selectable::highlightedColor)
            .Add("pressedColor", &Selectable::pressedColor)
            .Add("disabledColor", &Selectable::disabledColor)
            .Add("colorMultiplier", &Selectable::colorMultiplier)
            .Add("fadeDuration", &Selectable::fadeDuration)
            .Add("pressedScale", &Selectable::pressedScale);
    }
    // Moves the tint towards the current state's colour (at once if instant).
    void RefreshTint(bool instant);

    bool hovered_ = false;
    bool pressed_ = false;

private:
    Color StateColor(State s) const;
    State shown_ = State::Normal;
    Color fadeFrom_, fadeTo_;
    float fadeTime_ = 0;
    bool fading_ = false;
    float visualScale_ = 1;
};

}  // namespace platform::ui
