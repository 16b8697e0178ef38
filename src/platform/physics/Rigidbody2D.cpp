/*
 * Registers the component by name; the class adds no code of its own.
 */
#include "platform/physics/Rigidbody2D.h"

BREAKIN_REGISTER_COMPONENT(platform::Rigidbody2D)
