#pragma once
// `JSON`: the name under which the backend client and the web-request wrapper use the framework's
// JSON reader and writer. Same implementation and behaviour as TNCore::Utils::JsonSerializer.

#include "core/Utils/JsonSerializer.h"

using JSON = TNCore::Utils::JsonSerializer;
