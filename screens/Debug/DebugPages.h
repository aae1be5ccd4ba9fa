#pragma once
// The debug menu's pages: the framework's "Pelto", "Ads" and "Debug Menu" pages (the base class
// is the "Core" page), the game's "Vantro 3D" page, and the two creators that add them to a menu
// on the same object when first enabled.

#include <string>

#include "screens/Debug/TarnelDebugMenu.h"

namespace TNDebug::DebugMenu {

class PeltoDebugPage : public TarnelDebugPage {
public:
    void AddTextStringsToList() override;
};

/// Banners, interstitials and rewarded videos through the ads access object. (The "Direct"
/// buttons, which reach the ads manager's provider itself, wait for the ads manager.)
class AdsDebugPage : public TarnelDebugPage {
public:
    static constexpr const char* TEST_LOCATION = "TestLocation";
    void AddTextStringsToList() override {}
    void AddFunctionButtonsToList() override;
};

class DebugMenuDebugPage : public TarnelDebugPage {
public:
    static bool IsButtonVisible() { return s_buttonVisible; }
    static void ResetForTesting() { s_buttonVisible = true; }
    /// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name; false when the text is none of them.
    static bool ParseHtmlColour(const std::string& text, Engine::Color& out);

    void AddTextStringsToList() override {}
    void AddFunctionButtonsToList() override;
    void AddInputFieldsToList() override;

private:
    static inline bool s_buttonVisible = true;
};

/// The game's page: crash, skins, multi-shot, keys and the prize box, the level and memory texts
/// (refreshed each time the page is enabled) and the level field.
class ProjectDebugPage : public TarnelDebugPage {
public:
    void OnEnable() override;
    void AddFunctionButtonsToList() override;
    void AddTextStringsToList() override;
    void AddInputFieldsToList() override;

private:
    void RefreshTexts();
};

class DebugPageCreator : public Engine::Behaviour {
public:
    void OnEnable() override;

private:
    bool m_done = false;
};

class ProjectDebugPageCreator : public Engine::Behaviour {
public:
    void OnEnable() override;

private:
    bool m_done = false;
};

}  // namespace TNDebug::DebugMenu
