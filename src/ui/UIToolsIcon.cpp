/*
 * Registers the component; its behaviour is written inline in the header.
 */
#include "ui/UIToolsIcon.h"

BREAKIN_REGISTER_COMPONENT(Gameplay::GUI::UIToolsIcon)
