/*
 * Registers the icon component by name, with no fields reflected.
 */
#include "screens/Ads/AndroidAdIcon.h"

#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(AndroidAdIcon, "AndroidAdIcon");
