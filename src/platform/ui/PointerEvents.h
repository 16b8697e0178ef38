#pragma once
// Pointer events of the interface. A component receives an event kind by
// deriving from its handler interface. The event system sends:
// - enter/exit to every object from the element under the pointer up to its
//   canvas as the pointer comes onto or leaves it;
// - down to the nearest object at or above the element that handles down
//   (or, if none does, the nearest that handles click): the pressed object;
// - up to the pressed object when the pointer is released, wherever it is;
// - click to the pressed object's click handler when the release is over an
//   element whose nearest click handler is that same object;
// - begin-drag/drag/end-drag to the nearest drag handler once the pointer
//   has moved a few pixels with the button held.
#include "platform/core/GameObject.h"

namespace platform::ui {

struct PointerEventData {
    Vec2 position{0};         // window pixels, (0,0) bottom-left
    Vec2 delta{0};            // since the previous frame
    Vec2 pressPosition{0};    // where it went down
    Ref<GameObject> hovered;  // the element under the pointer
    Ref<GameObject> pressed;  // the object that took the press
    bool dragging = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Every enter, exit, down, up and click at once.
class IPointerHandler : public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {};

}  // namespace platform::ui
