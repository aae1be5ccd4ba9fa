/*
 * Turns the live canvases of a world into one draw list per frame and answers pointer hit tests
 * from the same drawing order. Attach hooks it into the World, and both rendering entry points
 * meet in PrepareFrame, which lays out, builds the list and then calls the presenter.
 * SortedCanvases orders the canvases, DrawOrder expands each into its graphics, and BuildDrawList
 * and RaycastAll both start from that. Canvas order and layout steps are cached against a
 * StructureKey, so a change they depend on goes unnoticed unless it moves a value compared there.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SortingLayers.h"

namespace Engine {

namespace {
// Looks the rank up by layer name at each comparison; a changed layer list reaches the cached
// order through the `layers` field of StructureKey.
int SortingLayersRank(const Canvas* c) {
    return SortingLayers::Rank(c->sortingLayerName());
}
}  // namespace

UISystem* UISystem::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    UISystem& ui = w->System<UISystem>();
    ui.Attach(*w);
    return &ui;
}

void UISystem::Attach(World& world) {
    // Current calls this on every lookup, so without the early return each lookup would add
    // another set of hooks.
    if (m_world == &world) return;
    m_world = &world;
    // Hooks live as long as the World and are dropped before its systems, so `this` outlives them.
    world.AddHook(FramePhase::Input, [this](float) { OnInput(); });
    world.AddHook(FramePhase::Render, [this](float) { OnRender(); });
    world.System<RenderSystem>().AddOverlay(
        [this](RenderBackend& backend, const glm::ivec2& target) {
            PrepareFrame();
            m_drawCalls = m_renderer.Draw(m_drawList, backend, target);
        });
}

void UISystem::PrepareFrame() {
    // The Render hook and the overlay both come here, and the second call in a frame returns at
    // once. The number is stored before the work starts, so a call made from inside the layout or
    // the presenter returns too instead of recursing.
    if (m_preparedFrame == Time::FrameCount()) return;
    m_preparedFrame = Time::FrameCount();
    UpdateLayout();
    BuildDrawList(m_drawList);
    if (m_presenter) m_presenter(m_drawList);
}

void UISystem::OnInput() {
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UISystem::OnRender() {
    PrepareFrame();
}

UISystem::StructureKey UISystem::CurrentStructure() const {
    StructureKey key;
    if (!m_world) return key;
    key.hierarchy = m_world->HierarchyVersion();
    key.canvases = m_world->LiveVersion<Canvas>();
    key.fitters = m_world->LiveVersion<ContentSizeFitter>();
    key.groups = m_world->LiveVersion<LayoutGroup>();
    key.layers = SortingLayers::Version();
    key.width = Screen::Width();
    key.height = Screen::Height();
    return key;
}

long UISystem::CanvasOrderVersion() const {
    SortedCanvases();  // refreshes the version when the order may have changed
    return m_sortedVersion;
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
    if (!m_world) return {};
    // The order depends on which canvases are live, the hierarchy above them, the layer list
    // and each canvas's own sorting fields (public, so they are compared rather than tracked).
    StructureKey structure = CurrentStructure();
    // Screen size does not affect the order, so it is blanked to keep a resize from bumping the
    // version. Zero also differs from the -1 of a default key, so the first call with a world
    // rebuilds.
    structure.width = structure.height = 0;
    std::vector<CanvasSortKey> keys;
    const auto& live = m_world->LiveComponents<Canvas>();
    keys.reserve(live.size());
    for (Component* component : live) {
        const auto* c = static_cast<const Canvas*>(component);
        keys.push_back(CanvasSortKey{c, c->enabled(), c->m_overrideSorting, c->m_sortingOrder,
                                     c->creationIndex(), c->m_sortingLayerName});
    }
    if (structure == m_sortedStructure && keys == m_sortedKeys) return m_sorted;
    m_sortedStructure = structure;
    m_sortedKeys = std::move(keys);
    ++m_sortedVersion;

    std::vector<Canvas*> out;
    for (Canvas* c : m_world->FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        // A nested canvas that does not sort itself is left out here; CollectGraphics reaches its
        // graphics while walking the canvas it belongs to.
        if (c->SortingCanvas() != c) continue;
        // A canvas below a disabled canvas is hidden with it.
        bool hidden = false;
        for (const GameObject* o = c->gameObject()->ParentObject(); o && !hidden;
             o = o->ParentObject()) {
            if (auto* p = o->GetComponent<Canvas>(); p && !p->enabled()) hidden = true;
        }
        if (!hidden) out.push_back(c);
    }
    // Compares layer rank first, then sorting order, then creation index: rank 0 with order 5 is
    // drawn before rank 1 with order -3, and equal orders put the older index underneath.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return std::make_tuple(SortingLayersRank(a), a->sortingOrder(), a->creationIndex()) <
               std::make_tuple(SortingLayersRank(b), b->sortingOrder(), b->creationIndex());
    });
    m_sorted = out;
    return out;
}

namespace {

int ChildIndex(const GameObject* parent, const GameObject* child) {
    const auto& children = parent->transform()->children();
    auto it = std::find(children.begin(), children.end(), child->transform());
    return static_cast<int>(it - children.begin());
}

int ComponentIndex(const GameObject* go, const Component* c) {
    const auto& comps = go->components();
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    return static_cast<int>(it - comps.begin());
}

// Appends an object's own graphics before its children's, and siblings in index order, so children
// are drawn over their parent and later siblings over earlier ones.
void CollectGraphics(GameObject* go, const Canvas* sorting, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != sorting) {
        // Nested canvases: hidden when disabled, drawn on their own when they sort themselves.
        if (!c->enabled() || c->overrideSorting()) return;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->enabled()) out.push_back(g);
    }
    for (int i = 0, n = go->ChildCount(); i < n; ++i) CollectGraphics(go->ChildAt(i), sorting, out);
}

/// Screen rectangle the masks above `go` leave visible; `clipped` false when there is none.
UIRect MaskClip(const GameObject* go, bool& clipped) {
    clipped = false;
    UIRect clip;
    // Starts at the object itself, so a mask also clips the graphics on its own object.
    for (const GameObject* o = go; o; o = o->ParentObject()) {
        auto* m = o->GetComponent<RectMask2D>();
        auto* rt = o->GetComponent<RectTransform>();
        if (!m || !m->enabled() || !rt) continue;
        const UIRect r = rt->ScreenRect();
        if (!clipped) {
            clip = r;
            clipped = true;
        } else {
            const glm::vec2 lo = glm::max(clip.min, r.min);
            // Raising `hi` to at least `lo` turns masks that do not overlap into an empty
            // rectangle instead of a negative size: spans 0..100 and 150..200 give lo 150, hi 150,
            // size 0.
            const glm::vec2 hi = glm::max(lo, glm::min(clip.max(), r.max()));
            clip = UIRect{lo, hi - lo};
        }
    }
    return clip;
}

}  // namespace

const std::vector<UISystem::LayoutStep>& UISystem::LayoutSteps() {
    StructureKey structure = CurrentStructure();
    structure.width = structure.height = 0;
    if (structure == m_layoutStructure) return m_layoutSteps;
    m_layoutStructure = structure;
    m_layoutSteps.clear();
    // The order of a walk over each root canvas's tree (root canvases in creation order, objects
    // depth first, on one object the fitters before the groups), found from the live fitters
    // and groups instead of walking every tree each pass. Inactive objects are not live.
    struct Entry {
        int root;
        std::vector<int> path;  // child indices from the root canvas's object down
        int kind, index;
        LayoutStep step;
    };
    std::vector<Entry> entries;
    const auto& canvases = m_world->LiveComponents<Canvas>();
    auto add = [&](Component* component, bool fitter) {
        GameObject* go = component->gameObject();
        const GameObject* rootObject = nullptr;
        const Canvas* rootCanvas = nullptr;
        // Walks to the top without stopping, so the last canvas met, the outermost one, becomes
        // the root.
        for (const GameObject* o = go; o; o = o->ParentObject()) {
            if (const auto* c = o->GetComponent<Canvas>()) {
                rootObject = o;
                rootCanvas = c;
            }
        }
        if (!rootCanvas) return;  // not under a canvas: never laid out
        Entry e;
        e.root = static_cast<int>(std::find(canvases.begin(), canvases.end(), rootCanvas) -
                                  canvases.begin());
        for (const GameObject* o = go; o != rootObject; o = o->ParentObject())
            e.path.push_back(ChildIndex(o->ParentObject(), o));
        std::reverse(e.path.begin(), e.path.end());
        e.kind = fitter ? 0 : 1;
        e.index = ComponentIndex(go, component);
        e.step = LayoutStep{static_cast<Behaviour*>(component), fitter};
        entries.push_back(std::move(e));
    };
    for (Component* c : m_world->LiveComponents<ContentSizeFitter>()) add(c, true);
    for (Component* c : m_world->LiveComponents<LayoutGroup>()) add(c, false);
    // Paths compare element by element and a prefix sorts first, so {0} comes before {0, 2}, which
    // comes before {1}. That puts a parent's steps before those of its children.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.root, a.path, a.kind, a.index) <
               std::tie(b.root, b.path, b.kind, b.index);
    });
    for (const Entry& e : entries) m_layoutSteps.push_back(e.step);
    return m_layoutSteps;
}

void UISystem::UpdateLayout() {
    if (!m_world) return;
    // Copied: the list is rebuilt when a step changes the structure.
    const std::vector<LayoutStep> steps = LayoutSteps();
    for (const LayoutStep& step : steps) {
        // LayoutSteps does not look at the enabled flag when it gathers components, so the flag is
        // read here on each pass.
        if (!step.component->enabled()) continue;
        if (step.fitter)
            static_cast<ContentSizeFitter*>(step.component)->Fit();
        else
            static_cast<LayoutGroup*>(step.component)->SetLayout();
    }
    // Taken after the steps have run, so structure changes they made themselves do not trigger
    // another pass. Unlike the cache keys, this one keeps the screen size.
    m_laidOutStructure = CurrentStructure();
}

void UISystem::UpdateLayoutIfStructureChanged() {
    // Editing a plain field such as a group's spacing does not alter the key; it takes effect at
    // the next full UpdateLayout.
    if (!(CurrentStructure() == m_laidOutStructure)) UpdateLayout();
}

std::vector<Graphic*> UISystem::DrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases()) CollectGraphics(c->gameObject(), c, out);
    return out;
}

std::vector<RaycastResult> UISystem::RaycastAll(const glm::vec2& point) const {
    std::vector<RaycastResult> out;
    const auto order = DrawOrder();
    // Walks the drawing order backwards with a signed index, so an empty order starts at -1 and
    // ends at once. The depth is the position in the whole order: with five graphics the top one
    // has depth 4, and skipped graphics leave gaps.
    for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i) {
        Graphic* g = order[static_cast<std::size_t>(i)];
        if (!g->raycastTarget()) continue;
        if (!CanvasGroup::Combined(g->gameObject()).blocksRaycasts) continue;
        bool clipped = false;
        const UIRect clip = MaskClip(g->gameObject(), clipped);
        if (clipped && !clip.Contains(point)) continue;
        if (!g->Raycast(point)) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.depth = i;
        out.push_back(std::move(r));
    }
    return out;
}

void UISystem::BuildDrawList(UIDrawList& list) const {
    list.Clear();
    for (Graphic* g : DrawOrder()) {
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const float alpha = CanvasGroup::Combined(g->gameObject()).alpha;
        if (alpha <= 0.f) continue;
        // Remembers where this graphic's quads begin, because the mask is known per graphic and
        // must be stamped only on the quads Populate appends, not on those of earlier graphics.
        const std::size_t first = list.quads.size();
        g->Populate(list, rt->ComputeFrame(), Canvas::ScaleFactorOf(rt->RootCanvas()), alpha);
        bool clipped = false;
        const UIRect clip = MaskClip(g->gameObject(), clipped);
        if (!clipped) continue;
        for (std::size_t k = first; k < list.quads.size(); ++k) {
            // Stored as x, y, width, height, not as two corners.
            list.quads[k].clip = {clip.min.x, clip.min.y, clip.size.x, clip.size.y};
        }
    }
}

}  // namespace Engine
