#pragma once
// The game's palette: 17 colours, read from a palette asset whose keys are the field names, each
// colour "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. Every key must be there.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "gameplay/Palettes/SimplePaletteManager.h"

namespace Engine {
class FieldList;
}

class ProjectPalette : public TNGameplay::SimplePaletteScriptable {
public:
    static void Reflect(Engine::FieldList& f);
    /// Number of colours a palette holds.
    static constexpr int COLOUR_COUNT = 17;

    /// The palette of a text resource; none (with the reason logged) when it is missing, is not
    /// a JSON object, lacks a colour or holds one that is not a colour.
    static std::shared_ptr<ProjectPalette> Load(const std::string& resourcePath);
    /// The same from the text; `error` gets the reason of a none.
    static std::shared_ptr<ProjectPalette> FromText(std::string_view text, std::string& error);

    Engine::Color WallColour1, WallColour2;
    Engine::Color Sliceable1, Sliceable2;
    Engine::Color SliceableInside1, SliceableInside2;
    Engine::Color Floor;
    Engine::Color Cannon1, Cannon2, Cannon3;
    Engine::Color CannonArrow;
    Engine::Color CannonCurveLine;
    Engine::Color CannonDottedLine;
    Engine::Color BulletCount;
    Engine::Color Bullet;
    Engine::Color BulletTrail;
    Engine::Color AmbientLight;
};
