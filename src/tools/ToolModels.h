#pragma once
// The tool holder as the game scene uses it, built in code from the
// project's own meshes: the four tools with every skin, the components that
// drive them, and the collider that sets traps off.
//
//   ToolHolder            ToolControl, ToolSwitcher, ToolsManager, SkinManager,
//   |                     kinematic Rigidbody
//   +- AlarmDetector      trigger on the "AlarmDetector" layer
//   +- Tools              ToolSwitcher.ToolsGO: one child per tool kind
//      +- Grinder         GrinderSkin0..1   (disc spins, sparks on contact)
//      +- Laser           LaserSkin0..2     (beam while dragged)
//      +- Hammer          HammerPivot / HammerSkin0..2 (one striking collider per level)
//      +- Cutters         CuttersSkin0..1   (blades close on a cut)
//
// Heads are kinematic bodies of their own; the laser's beam tip is another,
// so its contacts reach the laser once, through TriggerHelper. The holder
// stands at the work surface: a head at local z 0 presses on it, at -1 it is
// lifted towards the viewer.
#include "level/Tools.h"
#include "platform/core/GameObject.h"

class SkinManager;

namespace Gameplay::Tools {

class ToolControl;
class ToolSwitcher;
class ToolsManager;

struct ToolRig {
    platform::GameObject* holder = nullptr;
    platform::GameObject* tools = nullptr;  // ToolSwitcher.ToolsGO
    platform::GameObject* alarmDetector = nullptr;
    ToolControl* control = nullptr;
    ToolSwitcher* switcher = nullptr;
    ToolsManager* manager = nullptr;
    SkinManager* skins = nullptr;
};

class ToolModels {
public:
    // Skins of each tool kind (the rewards grant grinder and laser skin 1
    // and hammer skin 2; a scripted demo hands out laser skin 2).
    static int SkinCount(Gameplay::Tools::Tools tool);

    // The holder built outside the world with every field set; nothing has
    // been created yet. Attach it (Engine::Attach) to bring it to life.
    static platform::GameObject* BuildDetached();
    // Built and attached under parent (a root when null).
    static ToolRig Build(platform::Transform* parent = nullptr);
    // The plane the drag rays hit, a child of the camera (layer
    // "InputPlane"); the drag moves it to the tool's depth.
    static platform::GameObject* BuildInputPlane(platform::Transform& camera, float depth = 10);
};

}  // namespace Gameplay::Tools
