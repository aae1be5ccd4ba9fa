#pragma once
// The developer menu: a toggle button showing the A/B group, a frame-time readout and a pager
// over debug pages built from small records (buttons, texts, input fields). In this build the
// menu removes its own object when it is first enabled, so it never shows; the pages are built
// all the same, for a build that keeps it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Engine {
class Button;
class Canvas;
class FieldList;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Transform;
}  // namespace Engine

namespace TNDebug::DebugMenu {

class TarnelDebugPage;

class TarnelDebugMenu : public Engine::Behaviour {
public:
    struct DebugButtonConfig {
        std::string m_buttonDesc;
        std::function<void()> m_callBack;
        Engine::Color m_buttonColour = Engine::Color::White();
        Engine::Color m_textColour = Engine::Color::Black();
    };
    struct DebugTextConfig {
        std::string m_textString;
        Engine::Color m_colour = Engine::Color::Black();
        int m_fontSize = 14;
        Engine::TextAnchor m_alignment = Engine::TextAnchor::MiddleCenter;
    };
    struct DebugInputFieldConfig {
        std::string m_defaultText;
        Engine::InputField::ContentType m_contentType = Engine::InputField::ContentType::Standard;
        std::function<void(const std::string&)> m_onEndEdit;
    };

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    /// Creates a page of type T from the page template under the page container.
    template <class T>
    T* AddPage(const std::string& title) {
        Engine::GameObject* page = CreatePageObject();
        if (!page) return nullptr;
        T* component = page->AddComponent<T>();
        FinishPage(component, title);
        return component;
    }

    void OnTogglePressed();
    void OnPrevPagePressed();
    void OnNextPagePressed();
    void SetMenuButtonVisible(bool visible);

    const std::vector<TarnelDebugPage*>& Pages() const { return m_pages; }
    int CurrentPage() const { return m_currentPage; }

    Engine::Ref<Engine::GameObject> m_menuContainer;
    Engine::Ref<Engine::Transform> m_pageContainerTransform;
    Engine::Ref<Engine::Image> m_menuButtonImage;
    Engine::Ref<Engine::Text> m_menuButtonText;
    Engine::Ref<Engine::GameObject> m_menuButtonVisual;
    Engine::Ref<Engine::GameObject> m_pageTemplate;
    Engine::Ref<Engine::Text> m_fpsText;

private:
    Engine::GameObject* CreatePageObject();
    void FinishPage(TarnelDebugPage* page, const std::string& title);
    void ShowOnlyCurrentPage();
    void OnSettingsUpdated();

    std::vector<TarnelDebugPage*> m_pages;
    int m_currentPage = 0;
    Engine::Ref<Engine::Canvas> m_canvas;
    float m_deltaTime = 0.f;
    bool m_subscribed = false;
};

class TarnelDebugButton : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Configure(const TarnelDebugMenu::DebugButtonConfig& config);

    Engine::Ref<Engine::Text> m_buttonDesc;
    Engine::Ref<Engine::Button> m_button;
    Engine::Ref<Engine::Image> m_buttonImage;
    TarnelDebugMenu::DebugButtonConfig m_config;
};

class TarnelDebugText : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Configure(const TarnelDebugMenu::DebugTextConfig& config);

    Engine::Ref<Engine::Text> m_text;
};

class TarnelDebugInputField : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Configure(const TarnelDebugMenu::DebugInputFieldConfig& config);

    Engine::Ref<Engine::InputField> m_inputField;
    TarnelDebugMenu::DebugInputFieldConfig m_config;
};

/// Base of every debug page ("Core"): the title, the template widgets among its children and
/// the records of the widgets it creates.
class TarnelDebugPage : public Engine::Behaviour {
public:
    static constexpr const char* TITLE_NAME = "TitleTextObject";
    static constexpr const char* FPSObject = "FPSTitle";
    static constexpr const char* VERSION = "1.2.1.1101";

    virtual void Config(const std::string& title);
    virtual void CleanUp();
    virtual void AddFunctionButtonsToList() {}
    virtual void AddTextStringsToList();
    virtual void AddInputFieldsToList() {}

    const std::vector<TarnelDebugButton*>& CreatedButtons() const { return m_createdButtons; }
    const std::vector<TarnelDebugText*>& CreatedTexts() const { return m_createdTexts; }
    const std::vector<TarnelDebugInputField*>& CreatedInputFields() const {
        return m_createdInputFields;
    }

protected:
    /// The texts of the "Core" page, which the game's page repeats.
    void AddCoreTexts();
    TarnelDebugButton* CreateButton(const TarnelDebugMenu::DebugButtonConfig& config);
    TarnelDebugText* CreateText(const TarnelDebugMenu::DebugTextConfig& config);
    TarnelDebugInputField* CreateInputField(const TarnelDebugMenu::DebugInputFieldConfig& config);

    Engine::Ref<TarnelDebugButton> m_debugButton;
    Engine::Ref<TarnelDebugText> m_textObject;
    Engine::Ref<TarnelDebugInputField> m_inputField;
    Engine::Ref<Engine::ScrollRect> m_scrollView;
    Engine::Ref<Engine::GridLayoutGroup> m_grid;
    std::vector<TarnelDebugMenu::DebugButtonConfig> m_debugButtons;
    std::vector<TarnelDebugMenu::DebugTextConfig> m_debugText;
    std::vector<TarnelDebugMenu::DebugInputFieldConfig> m_inputFields;

private:
    std::vector<TarnelDebugButton*> m_createdButtons;
    std::vector<TarnelDebugText*> m_createdTexts;
    std::vector<TarnelDebugInputField*> m_createdInputFields;
};

}  // namespace TNDebug::DebugMenu
