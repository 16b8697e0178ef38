#pragma once
// The interface's frame: after input is latched, lay out every canvas, find
// the element under the pointer and send the pointer events; at the end of
// the frame, build the draw list the renderer lays over the 3D view.
//
// Hit testing goes from the top: canvases by sorting order, then within a
// canvas the last drawn first (children over parents, later siblings over
// earlier ones). Only enabled graphics with raycastTarget on active objects
// count, and not below a canvas group that stops raycasts or outside a
// RectMask2D above them.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/DrawList2D.h"

namespace platform {
class Engine;
}

namespace platform::ui {

class UI {
public:
    // Latches input (Input::Attach) and runs the interface every frame;
    // again on the same engine does no harm.
    static void Attach(Engine& engine);
    // Forgets hover and press state and stops offering a draw list.
    static void Reset();

    // One frame of pointer events (the frame hook calls it).
    static void ProcessEvents();
    // Lays out every active element of every canvas.
    static void UpdateLayout();

    // The interface covers the pointer (tools ignore presses there).
    static bool IsPointerOverUI();
    static bool IsScreenPointOverUI(Vec2 screen);
    // The topmost element under the pointer, or null.
    static GameObject* ElementUnderPointer();
    static GameObject* Raycast(Vec2 screen);
    // Every element under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vec2 screen);

    // Draws every canvas, bottom first, into `out` (cleared first).
    static void BuildDrawList(DrawList2D& out);
    // The list built each frame by the hook, and offered to the renderer.
    static DrawList2D& drawList();

    // How far (pixels) the pointer moves, held, before a drag begins.
    static inline float dragThreshold = 5.f;
};

}  // namespace platform::ui
