#include "tools/ToolSkin.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::ToolSkin)

namespace Gameplay::Tools {

void ToolSkin::Init(const std::vector<platform::MaterialPtr>&, platform::GameObject*) {
    // The chosen skin decides the look; a level leaves it alone.
}

}  // namespace Gameplay::Tools
