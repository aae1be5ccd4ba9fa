#pragma once
// The UI of one World: each frame it runs the layout pass, lets the event system deliver the
// pointer (in the Input phase, so UI hears it before any Update of world code), and builds the
// frame's draw list (in the Render phase), which the World's render back end draws over the
// cameras' picture. Canvases and event systems attach it when they wake.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

class World;
class Canvas;
class Graphic;
class GameObject;
class Behaviour;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    /// Position in the drawing order; higher is drawn later (on top).
    int depth = 0;
};

class UISystem {
public:
    /// The UI of the current World, attached to its frame on first use; null without a World.
    static UISystem* Current();
    /// Registers the frame hooks once.
    void Attach(World& world);

    /// Runs the layout groups and fitters of every canvas now (parents before children).
    void UpdateLayout();
    /// Runs the layout pass only when the UI's structure (objects, hierarchy, layout components,
    /// screen size) changed since the last pass: what the pointer needs before the frame's
    /// regular pass in the Render phase.
    void UpdateLayoutIfStructureChanged();
    /// Graphics of every enabled canvas in drawing order (bottom first).
    std::vector<Graphic*> DrawOrder() const;
    /// Raycast targets under a screen point, topmost first. Graphics under a canvas group that
    /// does not block raycasts, or outside a RectMask2D above them, are passed through.
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint) const;
    /// Builds the draw list of the current state (also done each frame in the Render phase).
    void BuildDrawList(UIDrawList& out) const;
    /// The list built in the last Render phase.
    const UIDrawList& drawList() const { return m_drawList; }
    /// Draw calls the UI made through the render back end in the last frame.
    int drawCalls() const { return m_drawCalls; }

    /// What draws the list each frame (set by the renderer); none leaves it undrawn.
    void SetPresenter(std::function<void(const UIDrawList&)> presenter) {
        m_presenter = std::move(presenter);
    }

    /// Every sorting canvas (root or overriding) that is enabled and active, in drawing order.
    /// Kept until the canvases, the hierarchy, the sorting layers or a canvas's sorting fields
    /// or enabled flag change.
    std::vector<Canvas*> SortedCanvases() const;
    /// Changes whenever the drawing order of the canvases (SortedCanvases) may have changed.
    long CanvasOrderVersion() const;

private:
    void OnInput();
    void OnRender();
    /// Lays out and builds the list once per frame, whichever of the render hooks asks first.
    void PrepareFrame();
    /// The structure the cached lists were made from.
    struct StructureKey {
        long hierarchy = -1, canvases = -1, fitters = -1, groups = -1, layers = -1;
        int width = -1, height = -1;
        bool operator==(const StructureKey&) const = default;
    };
    StructureKey CurrentStructure() const;
    struct LayoutStep {
        Behaviour* component;
        bool fitter;  // a ContentSizeFitter, else a LayoutGroup
    };
    /// Fitters and layout groups in the order the layout pass runs them.
    const std::vector<LayoutStep>& LayoutSteps();

    struct CanvasSortKey {
        const Canvas* canvas;
        bool enabled, overrideSorting;
        int sortingOrder;
        long creationIndex;
        std::string sortingLayer;
        bool operator==(const CanvasSortKey&) const = default;
    };
    mutable StructureKey m_sortedStructure;
    mutable std::vector<CanvasSortKey> m_sortedKeys;
    mutable std::vector<Canvas*> m_sorted;
    mutable long m_sortedVersion = 0;
    StructureKey m_layoutStructure;
    std::vector<LayoutStep> m_layoutSteps;
    StructureKey m_laidOutStructure;  // at the last layout pass

    World* m_world = nullptr;
    long m_preparedFrame = -1;
    int m_drawCalls = 0;
    UIRenderer m_renderer;
    UIDrawList m_drawList;
    std::function<void(const UIDrawList&)> m_presenter;
};

}  // namespace Engine
