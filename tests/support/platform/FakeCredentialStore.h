/*
 * Backs the three credential calls with one map that a test can also fill or read directly. Each
 * call is recorded before its outcome is decided, so refused writes appear in the list too.
 */
#pragma once
// Credentials in memory; calls are recorded by name only, like the product never logs values.

#include <map>
#include <optional>

#include "platform/ICredentialStore.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeCredentialStore : public Platform::ICredentialStore, public RecordingFake {
public:
    std::map<std::string, std::string> values;
    // Makes Set and Delete return false and leave the map as it was; Get still answers.
    bool failWrites = false;

    bool Set(const std::string& name, const std::string& value) override {
        Record("Set(" + name + ")");
        if (failWrites) return false;
        values[name] = value;
        return true;
    }
    std::optional<std::string> Get(const std::string& name) override {
        Record("Get(" + name + ")");
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Delete(const std::string& name) override {
        Record("Delete(" + name + ")");
        if (failWrites) return false;
        // erase ignores a missing name, so deleting an unknown credential also returns true.
        values.erase(name);
        return true;
    }
};

}  // namespace PlatformFakes
