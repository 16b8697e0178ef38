/*
 * Registers the mask as a component, which carries no behaviour itself.
 */
#include "platform/ui/RectMask2D.h"

BREAKIN_REGISTER_COMPONENT(platform::ui::RectMask2D)
