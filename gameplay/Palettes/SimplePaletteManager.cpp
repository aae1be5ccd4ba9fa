/*
 * Builds the list of loaded palettes once from the resource paths and wraps level indexes round
 * it. A path that yields no palette leaves no gap, so later palettes move up one place.
 */
#include "gameplay/Palettes/SimplePaletteManager.h"

#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"

namespace TNGameplay {

void SimplePaletteManager::Reflect(Engine::FieldList& f) {
    f.Field("m_palettes", &SimplePaletteManager::m_palettes);
}

void SimplePaletteManager::Init() {
    m_loaded.clear();
    for (const std::string& path : m_palettes)
        if (auto palette = LoadPalette(path)) m_loaded.push_back(std::move(palette));
    if (m_loaded.empty())
        Engine::Log::Warning(
            "the palette manager has no palette: levels keep the colours of their scenes (list "
            "palette assets in its m_palettes)");
}

std::shared_ptr<SimplePaletteScriptable> SimplePaletteManager::LoadPalette(const std::string&) {
    return nullptr;
}

std::shared_ptr<SimplePaletteScriptable> SimplePaletteManager::GetPaletteForLevel(
    std::int32_t levelIndex) const {
    const auto count = static_cast<std::int64_t>(m_loaded.size());
    if (count == 0) return nullptr;
    // C++ gives a negative remainder for a negative index, so the count is added and the remainder
    // taken again: with 3 palettes, level 7 gives 1 and level -1 gives 2.
    const std::int64_t index = ((static_cast<std::int64_t>(levelIndex) % count) + count) % count;
    return m_loaded[static_cast<std::size_t>(index)];
}

}  // namespace TNGameplay
