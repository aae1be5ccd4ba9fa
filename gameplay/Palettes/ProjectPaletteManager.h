#pragma once
// The game's palette manager: the colours of a level's palette by use. Every getter takes the
// level index; without any palette it gives none (the caller keeps its colours).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math/Color.h"
#include "gameplay/Palettes/ProjectPalette.h"
#include "gameplay/Palettes/SimplePaletteManager.h"

class ProjectPaletteManager : public TNGameplay::SimplePaletteManager {
public:
    /// The palette singleton as the game's manager (made on first use; none once quitting or when
    /// the singleton is another kind of manager).
    static ProjectPaletteManager* Instance() {
        return SimplePaletteManager::GetTypedInstance<ProjectPaletteManager>();
    }

    /// The level's palette; none without palettes.
    std::shared_ptr<ProjectPalette> GetPalette(std::int32_t levelIndex) const;
    std::optional<std::array<Engine::Color, 2>> GetWallColours(std::int32_t levelIndex) const;
    std::optional<std::array<Engine::Color, 2>> GetSliceableColours(std::int32_t levelIndex) const;
    std::optional<std::array<Engine::Color, 2>> GetSliceableInsideColours(
        std::int32_t levelIndex) const;
    std::optional<std::array<Engine::Color, 3>> GetCannonColours(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetFloorColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetCannonArrowColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetCannonCurveLineColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetCannonDottedLineColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetBulletCountColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetBulletTrailColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetAmbientLightColour(std::int32_t levelIndex) const;
    std::optional<Engine::Color> GetBulletColour(std::int32_t levelIndex) const;

protected:
    std::shared_ptr<TNGameplay::SimplePaletteScriptable> LoadPalette(
        const std::string& resourcePath) override {
        return ProjectPalette::Load(resourcePath);
    }
};
