#pragma once
// A value between minValue and maxValue shown by a fill rectangle growing
// from one side and a handle at the value's place; the pointer sets the
// value where it presses and drags (along the handle's parent rectangle, or
// the fill's when there is no handle).
#include <functional>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/ui/Direction.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Slider : public Selectable, public IDragHandler {
    BREAKIN_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;  // set through SetValue to notify; read through GetValue
    EventHook onValueChanged;

    static void Fields(FieldTable<Slider>& t) {
        AddSelectableFields(t);
        t.Add("fillRect", &Slider::fillRect)
            .Add("handleRect", &Slider::handleRect)
            .Add("direction", &Slider::direction)
            .Add("minValue", &Slider::minValue)
            .Add("maxValue", &Slider::maxValue)
            .Add("wholeNumbers", &Slider::wholeNumbers)
            .Add("value", &Slider::value)
            .Add("onValueChanged", &Slider::onValueChanged);
    }
    static void Methods(MethodTable<Slider>& m) { m.Add("SetValue", &Slider::SetValue); }

    // The value clamped to the range (and rounded with wholeNumbers).
    float GetValue() const { return Clamp(value); }
    // Clamps, shows, and notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void AddListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform::ui
