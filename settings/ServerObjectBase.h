#pragma once
// The base of every record exchanged with the backend (settings/ServerObjectBaseClass.h, which
// describes it) with its member descriptors and the definition of AddMapping
// (settings/RecordField.h).

#include "settings/RecordField.h"
#include "settings/ServerObjectBaseClass.h"
