#pragma once
// Palettes: editor-set assets of named colours, one per level in turn. The manager holds them in
// order; the palette of a level is the one at the level index modulo their count, so they repeat
// through the level sequence. The scene names the palettes by resource path
// ("Palettes/Palette1" -> assets/Resources/Palettes/Palette1.json); they are loaded once, when the
// manager initialises. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

/// Base of the palette assets; it has no fields of its own.
class SimplePaletteScriptable {
public:
    virtual ~SimplePaletteScriptable() = default;
};

class SimplePaletteManager : public TNCore::Utils::SceneSingleton<SimplePaletteManager> {
public:
    static void Reflect(Engine::FieldList& f);

    /// The palette of `levelIndex` (the remainder of its division by the count, taken
    /// non-negative so a negative index still names a palette); none without palettes.
    std::shared_ptr<SimplePaletteScriptable> GetPaletteForLevel(std::int32_t levelIndex) const;
    int PaletteCount() const { return static_cast<int>(m_loaded.size()); }

    /// Resource paths of the palettes, in order.
    std::vector<std::string> m_palettes;

protected:
    /// Loads the listed palettes; one that cannot be loaded is logged and left out.
    void Init() override;
    /// Loads one palette asset; none (with the reason logged) when it cannot.
    virtual std::shared_ptr<SimplePaletteScriptable> LoadPalette(const std::string& resourcePath);

private:
    std::vector<std::shared_ptr<SimplePaletteScriptable>> m_loaded;
};

}  // namespace TNGameplay
