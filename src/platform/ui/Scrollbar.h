#pragma once
// A handle of relative length `size` sliding along its parent rectangle;
// value 0 to 1 is the handle's place. Dragging the handle keeps the point
// where it was grabbed under the pointer; pressing beside the handle moves
// its centre there.
#include <functional>
#include <vector>

#include "platform/core/EventHook.h"
#include "platform/ui/Direction.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform::ui {

class Scrollbar : public Selectable, public IDragHandler {
    BREAKIN_COMPONENT(Scrollbar)
public:
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0;  // 0 or 1: continuous
    EventHook onValueChanged;

    static void Fields(FieldTable<Scrollbar>& t) {
        AddSelectableFields(t);
        t.Add("handleRect", &Scrollbar::handleRect)
            .Add("direction", &Scrollbar::direction)
            .Add("value", &Scrollbar::value)
            .Add("size", &Scrollbar::size)
            .Add("numberOfSteps", &Scrollbar::numberOfSteps)
            .Add("onValueChanged", &Scrollbar::onValueChanged);
    }
    static void Methods(MethodTable<Scrollbar>& m) { m.Add("SetValue", &Scrollbar::SetValue); }

    float GetValue() const { return Clamp(value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    void AddListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void UpdateVisuals();

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamp(float v) const;
    // Handle centre position along the axis for a pointer, in the handle's
    // parent rectangle.
    void MoveTo(float along);
    float grabOffset_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform::ui
