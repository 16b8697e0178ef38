#include "tools/ToolSkinEx.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::Tools::ToolSkinEx)

namespace Gameplay::Tools {

void ToolSkinEx::Init(const std::vector<platform::MaterialPtr>&, platform::GameObject*) {
    // As ToolSkin: the chosen skin decides the look.
}

}  // namespace Gameplay::Tools
