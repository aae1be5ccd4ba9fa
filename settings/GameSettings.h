#pragma once
// The remote settings document (settings/GameSettingsClass.h, which describes it) with its nested
// groups, each defined in its own header.

#include "settings/GDPR.h"
#include "settings/GameSettingsClass.h"
#include "settings/GameplaySettings.h"
#include "settings/UpgradeSettings.h"
#include "settings/VideoRewardButtonSettings.h"
