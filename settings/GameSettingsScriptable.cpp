/*
 * Turns a JSON text resource into a default settings document, or into null with a reason. Load
 * fetches the text and logs failures, while FromText does the parsing and reports through its
 * error argument, so it can be used without a resource.
 */
#include "settings/GameSettingsScriptable.h"

#include "core/JSON.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace TNGameSettings {

std::shared_ptr<GameSettingsScriptable> GameSettingsScriptable::Load(
    const std::string& resourcePath) {
    const std::optional<std::string> text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Log::Error("default settings '" + resourcePath +
                           "' not found: add it under assets/Resources or fix the path set on "
                           "GameSettingsInterface; the class defaults apply");
        return nullptr;
    }
    std::string error;
    auto asset = FromText(*text, error);
    if (!asset) {
        Engine::Log::Error("default settings '" + resourcePath + "' not used: " + error +
                           "; the class defaults apply");
    }
    return asset;
}

std::shared_ptr<GameSettingsScriptable> GameSettingsScriptable::FromText(std::string_view text,
                                                                         std::string& error) {
    bool parsed = false;
    const TNCore::Utils::JsonValue value = JSON::JsonDecode(text, parsed);
    // Valid JSON is not enough: an array or a bare number decodes but has no keys to map.
    if (!parsed || !value.IsTable()) {
        error = "the text is not a JSON object";
        return nullptr;
    }
    // Parsing starts from a newly built document, so keys the text omits keep their class
    // defaults.
    auto document = std::make_shared<GameSettings>();
    const TNServer::RecordResult result = document->ParseResponse(*value.GetTable(), true);
    if (!result) {
        // A half-read default document would mix the file's values with class defaults unseen.
        error = "key " + result.Describe();
        return nullptr;
    }
    // The asset is made only after a full parse, which is why its gameSettings is never null.
    auto asset = std::make_shared<GameSettingsScriptable>();
    asset->gameSettings = std::move(document);
    return asset;
}

}  // namespace TNGameSettings
