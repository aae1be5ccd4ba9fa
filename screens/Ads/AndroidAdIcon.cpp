#include "screens/Ads/AndroidAdIcon.h"

#include "engine/Reflection.h"

ENGINE_REGISTER_COMPONENT(AndroidAdIcon, "AndroidAdIcon");
