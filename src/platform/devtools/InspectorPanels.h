#pragma once
// The engine's inspector panels, drawn with Dear ImGui inside a frame of
// ImGuiLayer: the scene tree, the selected object with its components and
// their fields (edited live through FieldEditor), the key-value store and
// the frame-time graph.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace platform {
class Engine;
class KeyValueStore;
}  // namespace platform

namespace platform::devtools {

class FrameProfiler;

class InspectorPanels {
public:
    // Every root with its children: name, active flag, layer. A click
    // selects; `reveal` opens the branch down to the selection once.
    static void SceneTree(const Engine& engine, Ref<GameObject>& selected, bool& reveal);
    // The selected object: active flag, layer, local placement, then each
    // component with its fields. Edits apply at once.
    static void Selection(Ref<GameObject>& selected);
    // One field's widget; true when the value changed.
    static bool Field(const FieldDesc& field, void* address, const std::string& id);
    static void Store(const KeyValueStore* store);
    static void Profiler(const FrameProfiler& profiler);
};

}  // namespace platform::devtools
