/*
 * Holds the one shared link table, built on first use.
 */
#include "level/LevelFlowLinks.h"

#include "platform/ui/UI.h"

namespace Gameplay {

LevelFlowLinks& LevelFlowLinks::Get() {
    static LevelFlowLinks links;
    return links;
}

void LevelFlowLinks::Reset() {
    // Assigns in place, so references from Get() stay valid but see emptied entries.
    Get() = LevelFlowLinks{};
}

bool LevelFlowLinks::PointerOverInterface() {
    if (auto& over = Get().isOverInterface) return over();
    return platform::ui::UI::IsPointerOverUI();
}

}  // namespace Gameplay
