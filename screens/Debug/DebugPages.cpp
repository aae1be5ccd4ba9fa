/*
 * Fills the debug menu's pages with buttons, texts and input fields whose callbacks act on the
 * running game. TarnelDebugPage::Config calls the Add... methods while it builds a page: most
 * entries are queued in the page's lists and turned into widgets afterwards, while the "Debug
 * Menu" page creates its widgets directly. The callbacks look up the camera, canvas or manager
 * when pressed and do nothing if it is absent. The project page also rewrites its texts by
 * position whenever it is enabled, so the order in which they are added matters. The two creators
 * at the end add the pages to the TarnelDebugMenu on their own object.
 */
#include "screens/Debug/DebugPages.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/Keys/KeySpawner.h"
#include "gameplay/Levels/Level.h"
#include "gameplay/MultiShot/MultiShotManager.h"
#include "platform/IMemoryInfo.h"
#include "platform/Services.h"
#include "screens/Cosmetics/CosmeticManager.h"
#include "screens/PrizeBox/PrizeManager.h"

namespace TNDebug::DebugMenu {

namespace {

using Button = TarnelDebugMenu::DebugButtonConfig;
using Text = TarnelDebugMenu::DebugTextConfig;
// Shared by the button faces, the camera background buttons and the colour names in
// ParseHtmlColour, so changing one changes all three uses.
constexpr Engine::Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr Engine::Color kBlue{0.f, 0.f, 1.f, 1.f};

// Looks up the main camera on each call, because the scene and its camera may have changed since
// the page was built.
void SetCameraBackground(const Engine::Color& colour) {
    if (Engine::Camera* camera = Engine::Camera::main()) camera->SetBackgroundColor(colour);
}

}  // namespace

void PeltoDebugPage::AddTextStringsToList() {
    m_debugText.push_back({"Pelto debug: Example text", Engine::Color::Black(), 14});
}

void AdsDebugPage::AddFunctionButtonsToList() {
    m_debugButtons.push_back({"ShowBanner (Normal)", [] { Tarnel::EnableBannerAds(true); },
                              Engine::Color::Black(), kGreen});
    // No callbacks are passed, so the page itself gets no report of how the ad ended.
    m_debugButtons.push_back({"ShowInterstitial (Normal)",
                              [] { Tarnel::ShowInterstitialAd(TEST_LOCATION, nullptr); },
                              Engine::Color::Black(), kGreen});
    m_debugButtons.push_back({"ShowReward (Normal)",
                              [] { Tarnel::ShowRewardAd(TEST_LOCATION, nullptr, nullptr); },
                              Engine::Color::Black(), kGreen});
}

// Names are tried first, then the hex forms, both without regard to case. `out` is written only on
// success, so a caller's colour survives text that cannot be read.
bool DebugMenuDebugPage::ParseHtmlColour(const std::string& text, Engine::Color& out) {
    struct Named {
        const char* name;
        Engine::Color colour;
    };
    static const Named names[] = {
        {"red", kRed},
        {"green", kGreen},
        {"blue", kBlue},
        {"white", Engine::Color::White()},
        {"black", Engine::Color::Black()},
        {"yellow", {1.f, 0.92f, 0.016f, 1.f}},
        {"cyan", {0.f, 1.f, 1.f, 1.f}},
        {"magenta", {1.f, 0.f, 1.f, 1.f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.f}},
        {"clear", Engine::Color::Clear()},
    };
    std::string lower;
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char, which bytes outside ASCII can be.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : names) {
        if (lower == n.name) {
            out = n.colour;
            return true;
        }
    }
    // Empty text and a lone "#" stop here, so `hex` below has at least one character.
    if (lower.size() < 2 || lower[0] != '#') return false;
    const std::string hex = lower.substr(1);
    // With the digits checked here, from_chars in `channel` cannot fail and its result needs no
    // test.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Reads `width` hex digits from `at` and scales them to 0..1. A single digit stands for itself
    // doubled, which is what times 17 does: 8 becomes 136, the same as 88, and f becomes 255.
    auto channel = [&](std::size_t at, std::size_t width) {
        unsigned value = 0;
        std::from_chars(hex.data() + at, hex.data() + at + width, value, 16);
        return width == 1 ? static_cast<float>(value * 17) / 255.f
                          : static_cast<float>(value) / 255.f;
    };
    // The digit count picks the form: 3 or 4 for one digit a channel, 6 or 8 for two, where the
    // longer of each pair carries alpha and the shorter is opaque. "#0f8" gives 0, 1, 0.533 and
    // alpha 1; five digits are refused.
    switch (hex.size()) {
        case 3:
        case 4:
            out = {channel(0, 1), channel(1, 1), channel(2, 1),
                   hex.size() == 4 ? channel(3, 1) : 1.f};
            return true;
        case 6:
        case 8:
            out = {channel(0, 2), channel(2, 2), channel(4, 2),
                   hex.size() == 8 ? channel(6, 2) : 1.f};
            return true;
        default:
            return false;
    }
}

void DebugMenuDebugPage::AddFunctionButtonsToList() {
    // Created at once, so the visibility button can relabel itself.
    TarnelDebugButton* visible =
        CreateButton({s_buttonVisible ? "Button visible" : "Button invisible", nullptr,
                      Engine::Color::White(), Engine::Color::Black()});
    // CreateButton returns null when the page has no button template or no grid.
    if (visible) {
        visible->m_config.m_buttonDesc = "Button is visible";
        // Setting the callback after creation works because the click handler made in Configure
        // reads m_config at the moment of the press. The captured pointer is to the button that
        // holds this very callback. Flipping the flag hides nothing by itself;
        // TarnelDebugMenu::OnTogglePressed applies it on the next toggle.
        visible->m_config.m_callBack = [visible] {
            s_buttonVisible = !s_buttonVisible;
            if (Engine::Text* label = visible->m_buttonDesc.Get())
                label->SetText(s_buttonVisible ? "Button visible" : "Button invisible");
        };
        if (Engine::Text* label = visible->m_buttonDesc.Get()) label->SetText("Button is visible");
    }
    CreateButton({"Toggle All UI",
                  [] {
                      auto* core = TNCore::Revovavo::Instance().Core();
                      Engine::Canvas* canvas = core ? core->GetCanvas() : nullptr;
                      if (!canvas) return;
                      auto* group = canvas->gameObject()->GetComponent<Engine::CanvasGroup>();
                      // The group is added on the first press and found again on later ones.
                      if (!group) group = canvas->gameObject()->AddComponent<Engine::CanvasGroup>();
                      // Anything other than full alpha goes to 1, so a canvas caught half faded at
                      // 0.5 is shown first and hidden by the next press.
                      group->SetAlpha(group->alpha() == 1.f ? 0.f : 1.f);
                  },
                  Engine::Color::White(), Engine::Color::Black()});
    CreateButton(
        {"Camera Back Red", [] { SetCameraBackground(kRed); }, Engine::Color::Black(), kRed});
    CreateButton(
        {"Camera Back Green", [] { SetCameraBackground(kGreen); }, Engine::Color::Black(), kGreen});
    CreateButton(
        {"Camera Back Blue", [] { SetCameraBackground(kBlue); }, Engine::Color::Black(), kBlue});
}

void DebugMenuDebugPage::AddInputFieldsToList() {
    CreateInputField({"Camera Custom Colour", Engine::InputField::ContentType::Standard,
                      [](const std::string& text) {
                          Engine::Color colour;
                          // Text that is no colour leaves the background unchanged.
                          if (ParseHtmlColour(text, colour)) SetCameraBackground(colour);
                      }});
}

void ProjectDebugPage::AddFunctionButtonsToList() {
    const Engine::Color black = Engine::Color::Black();
    const Engine::Color white = Engine::Color::White();
    // std::abort ends the process without running destructors or exit handlers, so nothing gets a
    // last chance to save.
    m_debugButtons.push_back({"Force Crash", [] { std::abort(); }, kRed, white});
    m_debugButtons.push_back({"UNLOCK ALL SKINS",
                              [] {
                                  if (auto* cosmetics = TNGameplay::CosmeticManager::Instance())
                                      cosmetics->DebugUnlockAllCosmetics();
                              },
                              kGreen, white});
    m_debugButtons.push_back({"Give MultiShot",
                              [] {
                                  // Found, never created: a menu press must not start a game loop.
                                  if (auto* m = Engine::FindObjectOfType<::MultiShotManager>())
                                      m->DebugGiveMultiShot();
                              },
                              kGreen, white});
    m_debugButtons.push_back({"Give Keys",
                              [] {
                                  for (int i = 0; i < 3; ++i)
                                      TNGameplay::PrizeManager::DebugGiveKey();
                              },
                              kBlue, black});
    m_debugButtons.push_back({"Show Prize Pop Up",
                              [] {
                                  if (auto* prizes = TNGameplay::PrizeManager::Instance())
                                      prizes->TryDoUnlockFlow(nullptr);
                              },
                              kBlue, black});
}

void ProjectDebugPage::AddTextStringsToList() {
    // These three lines take positions 0 to 2 and the five below take 3 to 7. RefreshTexts writes
    // by those numbers, so a text added, removed or moved here needs the same change there.
    AddCoreTexts();
    m_debugText.push_back({"Level Name: ", Engine::Color::Black(), 16});
    m_debugText.push_back({"Cosmetic: ", Engine::Color::Black(), 14});
    m_debugText.push_back({"Video Memory: ", Engine::Color::Black(), 14});
    m_debugText.push_back({"Memory: ", Engine::Color::Black(), 14});
    m_debugText.push_back({"Is Key Spawner In Level: ", Engine::Color::Black(), 20});
}

void ProjectDebugPage::AddInputFieldsToList() {
    m_inputFields.push_back(
        {"Level:", Engine::InputField::ContentType::Standard, [](const std::string& text) {
             int level = 0;
             const char* end = text.data() + text.size();
             const auto [ptr, ec] = std::from_chars(text.data(), end, level);
             // The whole text must be one number that fits an int. "12" passes; "12a" leaves `ptr`
             // short of the end, and empty or overflowing text sets `ec`. Leading spaces are
             // refused too, but a minus sign is accepted.
             if (ec != std::errc{} || ptr != end) return;
             if (auto* game = Engine::FindObjectOfType<::GameManager>()) game->CleanScenario(level);
         }});
}

void ProjectDebugPage::OnEnable() {
    // The page can be enabled before Config has created its texts; RefreshTexts then returns
    // without doing anything.
    RefreshTexts();
}

void ProjectDebugPage::RefreshTexts() {
    const std::vector<TarnelDebugText*>& texts = CreatedTexts();
    // The Core texts come first, then level name, cosmetic, video memory, memory and key spawner.
    if (texts.size() < 8) return;
    // `at` is not checked here; the size test above covers the positions used below.
    auto set = [&](std::size_t at, const std::string& line) {
        if (Engine::Text* t = texts[at]->m_text.Get()) t->SetText(line);
    };
    // Without a game or a cosmetic manager in the scene, the label is shown with nothing after it.
    auto* game = Engine::FindObjectOfType<::GameManager>();
    set(3, "Level Name: " + (game ? game->GetLevelName() : std::string()));
    auto* cosmetics = Engine::FindObjectOfType<TNGameplay::CosmeticManager>();
    set(4, "Cosmetic: " + (cosmetics ? cosmetics->GetClientIDOfCurrentCosmetic() : std::string()));
    // The size is shown in units of 1024 * 1024 bytes, so 8589934592 bytes reads as 8192.
    Platform::MemorySizes sizes;
    if (auto memory = Platform::Services::Get<Platform::IMemoryInfo>()) sizes = memory->Query();
    // The desktop reports no graphics memory.
    set(5, "Video Memory: 0");
    set(6, "Memory: " + std::to_string(sizes.systemTotalBytes / (1024 * 1024)));
    ::Level* level = game ? game->CurrentLevel() : nullptr;
    // With no game or no current level this is false, and the text reports no key spawner.
    const bool spawner = level && level->gameObject()->GetComponentInChildren<KeySpawner>(true);
    set(7, spawner ? "Key Spawner In Level" : "No Key Spawner In This Level");
}

void DebugPageCreator::OnEnable() {
    if (m_done) return;
    // Set before the menu is looked for, so pages are not added twice when the object is enabled
    // again. It also means that an object without a menu is not tried a second time.
    m_done = true;
    auto* menu = gameObject()->GetComponent<TarnelDebugMenu>();
    if (!menu) return;
    // The order of these calls is the order in which the next and previous buttons step through
    // the pages.
    menu->AddPage<TarnelDebugPage>("Core");
    menu->AddPage<PeltoDebugPage>("Pelto");
    menu->AddPage<AdsDebugPage>("Ads");
    menu->AddPage<DebugMenuDebugPage>("Debug Menu");
}

void ProjectDebugPageCreator::OnEnable() {
    if (m_done) return;
    // Has its own flag, so it works independently of DebugPageCreator; whichever is enabled first
    // puts its pages first.
    m_done = true;
    if (auto* menu = gameObject()->GetComponent<TarnelDebugMenu>())
        menu->AddPage<ProjectDebugPage>("Vantro 3D");
}

// The registered names are plain strings, independent of the C++ scope: the second has no
// namespace although its class is in this one.
ENGINE_REGISTER_COMPONENT(DebugPageCreator, "TNDebug.DebugMenu.DebugPageCreator");
ENGINE_REGISTER_COMPONENT(ProjectDebugPageCreator, "ProjectDebugPageCreator");

}  // namespace TNDebug::DebugMenu
