/*
 * Runs the developer menu: a set of pages of which one is shown at a time, each a grid of widgets
 * cloned from templates inside the page. A page object comes from CreatePageObject, and FinishPage
 * has it build itself through Config before it joins the list. Config finds the templates, lets
 * the subclass queue its entries, clones a widget for each and hides the templates. Button presses
 * reach the menu as named animation events, and settings updates through a subscription held from
 * Awake to OnDestroy. In this build OnEnable destroys the menu's object.
 */
#include "screens/Debug/TarnelDebugMenu.h"

#include <cstdio>

#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "screens/Debug/DebugPages.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace TNDebug::DebugMenu {

namespace {

// Runs during static initialisation, so the handlers are in place before a menu is used. The
// strings are the names by which events find the methods; renaming a method needs no change to
// them, but changing a string breaks the events that use it. The event's own data is ignored.
const bool s_registered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<TarnelDebugMenu>(
        "OnTogglePressed", [](TarnelDebugMenu& m, E) { m.OnTogglePressed(); });
    Engine::AnimationEvents::Register<TarnelDebugMenu>(
        "OnPrevPagePressed", [](TarnelDebugMenu& m, E) { m.OnPrevPagePressed(); });
    Engine::AnimationEvents::Register<TarnelDebugMenu>(
        "OnNextPagePressed", [](TarnelDebugMenu& m, E) { m.OnNextPagePressed(); });
    return true;
}();

}  // namespace

// Ties each serialised field name to its member. The names have to match those in the stored
// templates, or the reference stays unset; the code below tests each reference before using it.
void TarnelDebugMenu::Reflect(Engine::FieldList& f) {
    f.Field("m_menuContainer", &TarnelDebugMenu::m_menuContainer);
    f.Field("m_pageContainerTransform", &TarnelDebugMenu::m_pageContainerTransform);
    f.Field("m_menuButtonImage", &TarnelDebugMenu::m_menuButtonImage);
    f.Field("m_menuButtonText", &TarnelDebugMenu::m_menuButtonText);
    f.Field("m_menuButtonVisual", &TarnelDebugMenu::m_menuButtonVisual);
    f.Field("m_pageTemplate", &TarnelDebugMenu::m_pageTemplate);
    f.Field("m_fpsText", &TarnelDebugMenu::m_fpsText);
}

void TarnelDebugMenu::Awake() {
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    m_canvas = gameObject()->GetComponent<Engine::Canvas>();
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(
        this, &TarnelDebugMenu::OnSettingsUpdated);
    // Lets OnDestroy tell whether there is a subscription to remove.
    m_subscribed = true;
}

void TarnelDebugMenu::OnEnable() {
    // This build ships without the developer menu: it goes as soon as it would first show.
    Engine::Object::Destroy(gameObject());
}

void TarnelDebugMenu::OnDestroy() {
    // The event is static and outlives the menu, so a handler left behind would be called on a
    // destroyed object.
    if (m_subscribed)
        TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(
            this, &TarnelDebugMenu::OnSettingsUpdated);
    m_subscribed = false;
}

void TarnelDebugMenu::OnSettingsUpdated() {
    // Green shows that an update has arrived, and is set even when no settings object can be
    // fetched.
    if (Engine::Image* image = m_menuButtonImage.Get()) image->SetColor({0.f, 1.f, 0.f, 1.f});
    std::shared_ptr<TNGameSettings::GameSettings> settings = Tarnel::GetGameSettings();
    if (Engine::Text* text = m_menuButtonText.Get(); text && settings)
        text->SetText(settings->abGroup.value_or(std::string()));
}

void TarnelDebugMenu::Update() {
    Engine::Text* fps = m_fpsText.Get();
    if (!fps) return;
    // A running average that moves a tenth of the way towards each new frame, so the figure does
    // not flicker. With the average at 0.020 s, a frame of 0.010 s gives 0.019 s, shown as "19.0
    // ms (53 fps)". Unscaled time keeps slow motion or a pause from distorting it.
    m_deltaTime += (Engine::Time::UnscaledDeltaTime() - m_deltaTime) * 0.1f;
    char buffer[64];
    // Avoids dividing by zero while the average is still zero.
    const float rate = m_deltaTime > 0.f ? 1.f / m_deltaTime : 0.f;
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", m_deltaTime * 1000.f, rate);
    fps->SetText(buffer);
}

Engine::GameObject* TarnelDebugMenu::CreatePageObject() {
    Engine::GameObject* pageTemplate = m_pageTemplate.Get();
    Engine::Transform* container = m_pageContainerTransform.Get();
    if (!pageTemplate || !container) return nullptr;
    Engine::GameObject* page = Engine::Instantiate(pageTemplate, container);
    // The template may be stored inactive, so the copy is switched on explicitly.
    if (page) page->SetActive(true);
    return page;
}

void TarnelDebugMenu::FinishPage(TarnelDebugPage* page, const std::string& title) {
    // Config comes first so that the page is fully built when it joins the list.
    // ShowOnlyCurrentPage then hides it again unless its index is the current one.
    page->Config(title);
    m_pages.push_back(page);
    ShowOnlyCurrentPage();
}

void TarnelDebugMenu::ShowOnlyCurrentPage() {
    // Each page is set on every call, so a page added active or left active by an earlier step is
    // corrected here.
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->gameObject()->SetActive(static_cast<int>(i) == m_currentPage);
}

void TarnelDebugMenu::OnTogglePressed() {
    if (Engine::GameObject* container = m_menuContainer.Get())
        container->SetActive(!container->activeSelf());
    // This is where the flag flipped on the "Debug Menu" page takes effect, on opening as well as
    // on closing.
    SetMenuButtonVisible(DebugMenuDebugPage::IsButtonVisible());
}

void TarnelDebugMenu::OnNextPagePressed() {
    // With no pages the wrap below would have nothing to land on. With five, stepping on from
    // index 4 gives 5 and wraps to 0.
    if (m_pages.empty()) return;
    ++m_currentPage;
    if (m_currentPage >= static_cast<int>(m_pages.size())) m_currentPage = 0;
    ShowOnlyCurrentPage();
}

void TarnelDebugMenu::OnPrevPagePressed() {
    if (m_pages.empty()) return;
    --m_currentPage;
    // With five pages, stepping back from index 0 gives -1 and wraps to 4.
    if (m_currentPage < 0) m_currentPage = static_cast<int>(m_pages.size()) - 1;
    ShowOnlyCurrentPage();
}

void TarnelDebugMenu::SetMenuButtonVisible(bool visible) {
    if (Engine::GameObject* visual = m_menuButtonVisual.Get()) visual->SetActive(visible);
}

// Widgets.

void TarnelDebugButton::Reflect(Engine::FieldList& f) {
    f.Field("m_buttonDesc", &TarnelDebugButton::m_buttonDesc);
    f.Field("m_button", &TarnelDebugButton::m_button);
    f.Field("m_buttonImage", &TarnelDebugButton::m_buttonImage);
}

void TarnelDebugButton::Configure(const TarnelDebugMenu::DebugButtonConfig& config) {
    // The button keeps its own copy, since the page clears its list of configs once the widgets
    // are made.
    m_config = config;
    if (Engine::Text* label = m_buttonDesc.Get()) {
        label->SetText(config.m_buttonDesc);
        label->SetColor(config.m_textColour);
    }
    if (Engine::Image* image = m_buttonImage.Get()) image->SetColor(config.m_buttonColour);
    if (Engine::Button* button = m_button.Get()) {
        // The handler goes through m_config instead of capturing the callback, so a callback
        // assigned later is the one that runs. A button configured without one ignores the press.
        button->onClick.Add(Engine::HandlerKey(this), [this] {
            if (m_config.m_callBack) m_config.m_callBack();
        });
    }
}

void TarnelDebugText::Reflect(Engine::FieldList& f) {
    f.Field("m_text", &TarnelDebugText::m_text);
}

void TarnelDebugText::Configure(const TarnelDebugMenu::DebugTextConfig& config) {
    Engine::Text* text = m_text.Get();
    if (!text) return;
    text->SetText(config.m_textString);
    text->SetColor(config.m_colour);
    text->SetFontSize(config.m_fontSize);
    text->SetAlignment(config.m_alignment);
}

void TarnelDebugInputField::Reflect(Engine::FieldList& f) {
    f.Field("m_inputField", &TarnelDebugInputField::m_inputField);
}

void TarnelDebugInputField::Configure(const TarnelDebugMenu::DebugInputFieldConfig& config) {
    // Copied before the field is looked up, because the handler below reads the callback from
    // here.
    m_config = config;
    Engine::InputField* field = m_inputField.Get();
    if (!field) return;
    // The default text is put in without raising the field's change notification.
    field->SetTextWithoutNotify(config.m_defaultText);
    field->SetContentType(config.m_contentType);
    field->onEndEdit.Add(Engine::HandlerKey(this), [this](const std::string& text) {
        if (m_config.m_onEndEdit) m_config.m_onEndEdit(text);
    });
}

// Pages.

void TarnelDebugPage::Config(const std::string& title) {
    Engine::Transform* own = gameObject()->transform();
    // Only direct children are looked at, and the loop does not stop at the first match, so each
    // child with the title name gets the title.
    for (int i = 0; i < own->childCount(); ++i) {
        Engine::GameObject* child = own->GetChild(i)->gameObject();
        if (child->name() != TITLE_NAME) continue;
        if (auto* text = child->GetComponent<Engine::Text>()) text->SetText(title);
    }
    // The templates have to be found before the Add... methods run, because DebugMenuDebugPage
    // calls CreateButton and CreateInputField from inside them. Searching later could also pick up
    // a clone as the template.
    m_debugButton = GetComponentInChildren<TarnelDebugButton>(true);
    m_textObject = GetComponentInChildren<TarnelDebugText>(true);
    m_inputField = GetComponentInChildren<TarnelDebugInputField>(true);
    m_scrollView = GetComponentInChildren<Engine::ScrollRect>(true);
    m_grid = GetComponentInChildren<Engine::GridLayoutGroup>(true);

    AddFunctionButtonsToList();
    AddInputFieldsToList();
    AddTextStringsToList();
    // Queued widgets are created as buttons, then fields, then texts, whatever order the Add...
    // methods queued them in. Those a subclass creates directly come before all of them.
    for (const auto& config : m_debugButtons) CreateButton(config);
    for (const auto& config : m_inputFields) CreateInputField(config);
    for (const auto& config : m_debugText) CreateText(config);
    gameObject()->SetName(title);
    CleanUp();
}

void TarnelDebugPage::CleanUp() {
    // Only the templates are hidden; the clones were activated one by one in CloneWidget.
    if (TarnelDebugButton* b = m_debugButton.Get()) b->gameObject()->SetActive(false);
    if (TarnelDebugText* t = m_textObject.Get()) t->gameObject()->SetActive(false);
    if (TarnelDebugInputField* i = m_inputField.Get()) i->gameObject()->SetActive(false);
    // The entries are no longer needed: each button holds a copy of its config, and the texts have
    // been written to their labels.
    m_debugButtons.clear();
    m_debugText.clear();
}

void TarnelDebugPage::AddCoreTexts() {
    auto* server = TNCore::Revovavo::Instance().Server();
    // Without a server the line is kept with an empty id, so the number of lines stays at three,
    // which the positions in ProjectDebugPage::RefreshTexts depend on.
    const std::string playerId = server ? server->GetPlayerID() : std::string();
    for (const std::string& line : {std::string("Version:") + VERSION, "PlayerID: " + playerId,
                                    std::string("Editor Version: ") + VERSION})
        m_debugText.push_back({line, Engine::Color::Black(), 14});
}

void TarnelDebugPage::AddTextStringsToList() {
    AddCoreTexts();
}

namespace {

template <class W>
W* CloneWidget(W* widgetTemplate, Engine::GridLayoutGroup* grid) {
    // A page may lack a template or the grid; the Create... methods then pass the null on and the
    // entry is left out.
    if (!widgetTemplate || !grid) return nullptr;
    // Parenting the copy to the grid's transform is what hands its placement to the layout group.
    W* widget = Engine::Instantiate(widgetTemplate, grid->gameObject()->transform());
    if (widget) widget->gameObject()->SetActive(true);
    return widget;
}

}  // namespace

TarnelDebugButton* TarnelDebugPage::CreateButton(const TarnelDebugMenu::DebugButtonConfig& config) {
    TarnelDebugButton* button = CloneWidget(m_debugButton.Get(), m_grid.Get());
    if (!button) return nullptr;
    button->Configure(config);
    m_createdButtons.push_back(button);
    return button;
}

TarnelDebugText* TarnelDebugPage::CreateText(const TarnelDebugMenu::DebugTextConfig& config) {
    TarnelDebugText* text = CloneWidget(m_textObject.Get(), m_grid.Get());
    if (!text) return nullptr;
    text->Configure(config);
    // Kept in order of creation, because ProjectDebugPage finds its texts by index. A text that
    // could not be cloned is not listed.
    m_createdTexts.push_back(text);
    return text;
}

TarnelDebugInputField* TarnelDebugPage::CreateInputField(
    const TarnelDebugMenu::DebugInputFieldConfig& config) {
    TarnelDebugInputField* field = CloneWidget(m_inputField.Get(), m_grid.Get());
    if (!field) return nullptr;
    field->Configure(config);
    m_createdInputFields.push_back(field);
    return field;
}

ENGINE_REGISTER_COMPONENT(TarnelDebugMenu, "TNDebug.DebugMenu.TarnelDebugMenu");
ENGINE_REGISTER_COMPONENT(TarnelDebugButton, "TNDebug.DebugMenu.TarnelDebugButton");
ENGINE_REGISTER_COMPONENT(TarnelDebugText, "TNDebug.DebugMenu.TarnelDebugText");
ENGINE_REGISTER_COMPONENT(TarnelDebugInputField, "TNDebug.DebugMenu.TarnelDebugInputField");
ENGINE_REGISTER_COMPONENT(TarnelDebugPage, "TNDebug.DebugMenu.TarnelDebugPage");

}  // namespace TNDebug::DebugMenu
