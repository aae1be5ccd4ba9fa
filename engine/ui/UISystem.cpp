#include "engine/ui/UISystem.h"

#include <algorithm>
#include <tuple>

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

std::vector<Canvas*> UISystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    if (!m_world) return out;
    for (Canvas* c : m_world->FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->SortingCanvas() != c) continue;
        // A canvas below a disabled canvas is hidden with it.
        bool hidden = false;
        for (const GameObject* o = c->gameObject()->ParentObject(); o && !hidden;
             o = o->ParentObject()) {
            if (auto* p = o->GetComponent<Canvas>(); p && !p->enabled()) hidden = true;
        }
        if (!hidden) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return std::make_tuple(SortingLayersRank(a), a->sortingOrder(), a->creationIndex()) <
               std::make_tuple(SortingLayersRank(b), b->sortingOrder(), b->creationIndex());
    });
    return out;
}

namespace {

void LayoutSubtree(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>()) {
        if (f->enabled()) f->Fit();
    }
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (g->enabled()) g->SetLayout();
    }
    for (int i = 0, n = go->ChildCount(); i < n; ++i) LayoutSubtree(go->ChildAt(i));
}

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
            const glm::vec2 hi = glm::max(lo, glm::min(clip.max(), r.max()));
            clip = UIRect{lo, hi - lo};
        }
    }
    return clip;
}

}  // namespace

void UISystem::UpdateLayout() {
    if (!m_world) return;
    for (Canvas* c : m_world->FindObjectsOfType<Canvas>()) {
        if (c->isRootCanvas()) LayoutSubtree(c->gameObject());
    }
}

std::vector<Graphic*> UISystem::DrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases()) CollectGraphics(c->gameObject(), c, out);
    return out;
}

std::vector<RaycastResult> UISystem::RaycastAll(const glm::vec2& point) const {
    std::vector<RaycastResult> out;
    const auto order = DrawOrder();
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
        const std::size_t first = list.quads.size();
        g->Populate(list, rt->ComputeFrame(), Canvas::ScaleFactorOf(rt->RootCanvas()), alpha);
        bool clipped = false;
        const UIRect clip = MaskClip(g->gameObject(), clipped);
        if (!clipped) continue;
        for (std::size_t k = first; k < list.quads.size(); ++k) {
            list.quads[k].clip = {clip.min.x, clip.min.y, clip.size.x, clip.size.y};
        }
    }
}

}  // namespace Engine
