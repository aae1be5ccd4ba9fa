#pragma once
// Marks the advert icon of a button in the screen templates (the rewarded-video badge); it has
// no behaviour of its own.

#include "core/Utils/BaseBehaviour.h"

class AndroidAdIcon : public TNCore::Utils::BaseBehaviour {
public:
    void Awake() override {}
};
