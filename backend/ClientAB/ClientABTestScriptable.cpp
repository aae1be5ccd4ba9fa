/*
 * Turns a JSON text into the list of client A/B tests that the assignment code draws from. Load
 * fetches the text and logs any failure, while FromText does the parsing and hands its reason back
 * through the error string. Parsing is all or nothing: the first malformed test or group drops the
 * whole asset, so a caller gets either a complete list or a null pointer. A key that is left out
 * is not malformed and keeps the struct's default.
 */
#include "backend/ClientAB/ClientABTestScriptable.h"

#include <cmath>

#include "core/JSON.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace TNServer::ClientAB {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

// Returns null both when the resource is missing and when its text is refused, with a different
// log message for each. An empty test list is a valid result and logs nothing.
std::shared_ptr<ClientABTestScriptable> ClientABTestScriptable::Load(
    const std::string& resourcePath) {
    const std::optional<std::string> text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Log::Error(
            "client A/B tests '" + resourcePath +
            "' not found: add it under assets/Resources or fix the path set on ServerInterface; "
            "no install is put into a test");
        return nullptr;
    }
    std::string error;
    auto asset = FromText(*text, error);
    if (!asset) Engine::Log::Error("client A/B tests '" + resourcePath + "' not used: " + error);
    return asset;
}

std::shared_ptr<ClientABTestScriptable> ClientABTestScriptable::FromText(std::string_view text,
                                                                         std::string& error) {
    bool parsed = false;
    const JsonValue value = JSON::JsonDecode(text, parsed);
    // The parse flag is tested before the table is asked for, so broken text and valid JSON of
    // another kind, such as a top-level list, end in the same error.
    const JsonTable* root = parsed ? value.GetTable() : nullptr;
    if (!root) {
        error = "the text is not a JSON object";
        return nullptr;
    }
    auto asset = std::make_shared<ClientABTestScriptable>();
    const JsonValue* tests = root->Find("clientABTests");
    // A root object without tests gives an empty asset rather than a failure, so {} is accepted.
    if (!tests || tests->IsAbsent()) return asset;
    if (!tests->GetList()) {
        error = "\"clientABTests\" is not a list";
        return nullptr;
    }
    for (std::size_t i = 0; i < tests->GetList()->size(); ++i) {
        // The index in the messages counts from 0, so "test 1" is the second entry of the list.
        const std::string where = "test " + std::to_string(i);
        const JsonTable* t = (*tests->GetList())[i].GetTable();
        if (!t) {
            error = where + " is not an object";
            return nullptr;
        }
        // Starts from the struct defaults: a test that leaves out "assignPlayers" still has
        // installs assigned, and one that leaves out "testID" keeps an empty id, which
        // AssignGroups skips.
        ClientABTest test;
        if (const JsonValue* v = t->Find("assignPlayers"); v && !v->IsAbsent()) {
            if (!v->GetBool()) {
                error = where + ": \"assignPlayers\" is not true or false";
                return nullptr;
            }
            test.assignPlayers = *v->GetBool();
        }
        if (const JsonValue* v = t->Find("testID"); v && !v->IsAbsent()) {
            if (!v->GetString()) {
                error = where + ": \"testID\" is not text";
                return nullptr;
            }
            test.testID = *v->GetString();
        }
        if (const JsonValue* groups = t->Find("groups"); groups && !groups->IsAbsent()) {
            if (!groups->GetList()) {
                error = where + ": \"groups\" is not a list";
                return nullptr;
            }
            for (const JsonValue& g : *groups->GetList()) {
                const JsonTable* group = g.GetTable();
                if (!group) {
                    error = where + ": a group is not an object";
                    return nullptr;
                }
                ClientABTestGroup out;
                if (const JsonValue* id = group->Find("clientID"); id && id->GetString())
                    out.clientID = *id->GetString();
                // A group without a weight keeps 0 and can therefore never be drawn.
                double weight = 0;
                if (const JsonValue* w = group->Find("weight"); w && !w->IsAbsent()) {
                    // The finite check has to stand beside the sign check because NaN < 0 is
                    // false. One NaN or infinite weight would spoil the sum that
                    // SelectGroupForTest scales its draw by.
                    if (!w->TryGetNumber(weight) || !std::isfinite(weight) || weight < 0) {
                        error = where + ": a group weight is not a number of 0 or more";
                        return nullptr;
                    }
                }
                out.weight = static_cast<float>(weight);
                test.groups.push_back(std::move(out));
            }
        }
        asset->clientABTests.push_back(std::move(test));
    }
    return asset;
}

}  // namespace TNServer::ClientAB
