/*
 * Builds a palette from JSON text, using one field table both as the list of required keys and as
 * the means to read them. Load fetches the text and hands it to FromText, which returns either a
 * complete palette or none with a reason. Load logs that reason, so its callers only need to test
 * the pointer.
 */
#include "gameplay/Palettes/ProjectPalette.h"

#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"

// The strings are the keys expected in the assets, so renaming one breaks existing palettes.
// Adding a field here makes its key mandatory, as FromText demands each entry.
void ProjectPalette::Reflect(Engine::FieldList& f) {
    f.Field("WallColour1", &ProjectPalette::WallColour1)
        .Field("WallColour2", &ProjectPalette::WallColour2)
        .Field("Sliceable1", &ProjectPalette::Sliceable1)
        .Field("Sliceable2", &ProjectPalette::Sliceable2)
        .Field("SliceableInside1", &ProjectPalette::SliceableInside1)
        .Field("SliceableInside2", &ProjectPalette::SliceableInside2)
        .Field("Floor", &ProjectPalette::Floor)
        .Field("Cannon1", &ProjectPalette::Cannon1)
        .Field("Cannon2", &ProjectPalette::Cannon2)
        .Field("Cannon3", &ProjectPalette::Cannon3)
        .Field("CannonArrow", &ProjectPalette::CannonArrow)
        .Field("CannonCurveLine", &ProjectPalette::CannonCurveLine)
        .Field("CannonDottedLine", &ProjectPalette::CannonDottedLine)
        .Field("BulletCount", &ProjectPalette::BulletCount)
        .Field("Bullet", &ProjectPalette::Bullet)
        .Field("BulletTrail", &ProjectPalette::BulletTrail)
        .Field("AmbientLight", &ProjectPalette::AmbientLight);
}

std::shared_ptr<ProjectPalette> ProjectPalette::FromText(std::string_view text,
                                                         std::string& error) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which the
    // next test rejects together with valid JSON of another kind, such as an array.
    const Engine::Json json = Engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    Engine::FieldList fields;
    Reflect(fields);
    auto palette = std::make_shared<ProjectPalette>();
    Engine::LoadContext ctx("palette");
    for (const Engine::FieldEntry& field : fields.entries()) {
        const auto it = json.find(field.name);
        // A missing key ends the loop at once, so it is reported even if an earlier colour was
        // malformed. Keys that match no field are ignored.
        if (it == json.end()) {
            error = "the colour " + field.name + " is missing";
            return nullptr;
        }
        field.read(palette.get(), *it, ctx, field.name);
    }
    // Malformed colours are gathered in the context while the loop goes on; only the first is
    // passed on, and the partly filled palette is dropped.
    if (!ctx.problems().empty()) {
        error = ctx.problems().front();
        return nullptr;
    }
    return palette;
}

std::shared_ptr<ProjectPalette> ProjectPalette::Load(const std::string& resourcePath) {
    const auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Log::Error("palette '" + resourcePath +
                           "' not found: add it under assets/Resources/ or drop it from the list");
        return nullptr;
    }
    std::string error;
    auto palette = FromText(*text, error);
    if (!palette)
        Engine::Log::Error("palette '" + resourcePath + "' cannot be read: " + error +
                           " (it needs all 17 colours)");
    return palette;
}
