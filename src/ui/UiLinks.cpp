/*
 * Keeps one shared link table, built on first use; Reset empties it in place, so references from
 * Get stay valid.
 */
#include "ui/UiLinks.h"

namespace Gameplay::GUI {

UiLinks& UiLinks::Get() {
    static UiLinks links;
    return links;
}

void UiLinks::Reset() {
    Get() = UiLinks{};
}

}  // namespace Gameplay::GUI
