#pragma once
// Helpers of the settings tests: JSON text to tables and the sample documents of data/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/JSON.h"
#include "settings/GameSettings.h"
#include "support/SourcePaths.h"

namespace SettingsTest {

inline TNCore::Utils::JsonTable Table(std::string_view json) {
    bool ok = false;
    TNCore::Utils::JsonValue value = JSON::JsonDecode(json, ok);
    EXPECT_TRUE(ok && value.IsTable()) << json;
    return value.IsTable() ? *value.GetTable() : TNCore::Utils::JsonTable();
}

inline std::string ReadData(const std::string& name) {
    const auto path = TestSupport::SourceRoot() / "tests" / "settings" / "data" / name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A settings document parsed from JSON text; the parse must succeed.
inline std::shared_ptr<TNGameSettings::GameSettings> Parse(std::string_view json) {
    auto settings = std::make_shared<TNGameSettings::GameSettings>();
    const TNServer::RecordResult result = settings->ParseResponse(Table(json), true);
    EXPECT_TRUE(result) << result.Describe();
    return settings;
}

}  // namespace SettingsTest
