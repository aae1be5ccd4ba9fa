/*
 * Answers colour queries by level index, as optionals that are empty when there is no usable
 * palette. Each getter passes a small selector to one shared helper, which looks up the palette,
 * handles its absence and returns the selected colours by value. No state is kept here; the lookup
 * itself belongs to the base class.
 */
#include "gameplay/Palettes/ProjectPaletteManager.h"

#include "engine/scene/Reflection.h"

ENGINE_REGISTER_COMPONENT(ProjectPaletteManager, "ProjectPaletteManager");

namespace {

// The return type follows from the selector: one that yields an array of two colours makes this an
// optional of that array. The local shared pointer keeps the palette alive while the selector
// reads it, and the selectors return copies, so the result does not depend on the palette
// afterwards.
template <class F>
auto Read(const ProjectPaletteManager& manager, std::int32_t level, F pick)
    -> std::optional<decltype(pick(std::declval<const ProjectPalette&>()))> {
    const std::shared_ptr<ProjectPalette> palette = manager.GetPalette(level);
    if (!palette) return std::nullopt;
    return pick(*palette);
}

}  // namespace

std::shared_ptr<ProjectPalette> ProjectPaletteManager::GetPalette(std::int32_t levelIndex) const {
    // The base class deals in the general palette type; a palette of another kind becomes null in
    // the cast and is treated like no palette.
    return std::dynamic_pointer_cast<ProjectPalette>(GetPaletteForLevel(levelIndex));
}

std::optional<std::array<Engine::Color, 2>> ProjectPaletteManager::GetWallColours(
    std::int32_t level) const {
    return Read(*this, level, [](const ProjectPalette& p) {
        return std::array<Engine::Color, 2>{p.WallColour1, p.WallColour2};
    });
}

std::optional<std::array<Engine::Color, 2>> ProjectPaletteManager::GetSliceableColours(
    std::int32_t level) const {
    return Read(*this, level, [](const ProjectPalette& p) {
        return std::array<Engine::Color, 2>{p.Sliceable1, p.Sliceable2};
    });
}

std::optional<std::array<Engine::Color, 2>> ProjectPaletteManager::GetSliceableInsideColours(
    std::int32_t level) const {
    return Read(*this, level, [](const ProjectPalette& p) {
        return std::array<Engine::Color, 2>{p.SliceableInside1, p.SliceableInside2};
    });
}

std::optional<std::array<Engine::Color, 3>> ProjectPaletteManager::GetCannonColours(
    std::int32_t level) const {
    return Read(*this, level, [](const ProjectPalette& p) {
        return std::array<Engine::Color, 3>{p.Cannon1, p.Cannon2, p.Cannon3};
    });
}

// Defines a getter for a single colour; Field is the name of a ProjectPalette member, pasted into
// the selector.
#define PALETTE_GETTER(Name, Field)                                                      \
    std::optional<Engine::Color> ProjectPaletteManager::Name(std::int32_t level) const { \
        return Read(*this, level, [](const ProjectPalette& p) { return p.Field; });      \
    }

PALETTE_GETTER(GetFloorColour, Floor)
PALETTE_GETTER(GetCannonArrowColour, CannonArrow)
PALETTE_GETTER(GetCannonCurveLineColour, CannonCurveLine)
PALETTE_GETTER(GetCannonDottedLineColour, CannonDottedLine)
PALETTE_GETTER(GetBulletCountColour, BulletCount)
PALETTE_GETTER(GetBulletTrailColour, BulletTrail)
PALETTE_GETTER(GetAmbientLightColour, AmbientLight)
PALETTE_GETTER(GetBulletColour, Bullet)

#undef PALETTE_GETTER
