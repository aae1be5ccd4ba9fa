// Costs of one UI frame: the layout pass with the draw list, a pointer raycast, and laying out a
// paragraph of text, over a screen of list rows (an image, a label and a button each).

#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// A portrait UI with the given number of rows, alive as long as its World. The world member is
// constructed before the constructor body runs, so the objects created there have a World to
// belong to.
struct Screen {
    explicit Screen(int rows) {
        // The Engine:: prefix is needed: inside this struct, plain Screen means the struct itself.
        Engine::Screen::SetSize(720, 1280);
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        auto* list = Engine::GameObject::Create("List", canvas->transform())
                         ->AddComponent<Engine::RectTransform>();
        list->Stretch();
        auto* group = list->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
        // The rows keep the height of 60 set below. Twenty of them with 19 gaps of 4 come to 1276,
        // just within the screen height of 1280.
        group->m_childControlHeight = false;
        group->m_spacing = 4;
        for (int i = 0; i < rows; ++i) {
            auto* row = Engine::GameObject::Create("Row", list->transform())
                            ->AddComponent<Engine::RectTransform>();
            row->SetSizeDelta({0, 60});
            row->gameObject()->AddComponent<Engine::Image>();
            row->gameObject()->AddComponent<Engine::Button>();
            auto* label = Engine::GameObject::Create("Label", row->transform())
                              ->AddComponent<Engine::RectTransform>();
            label->Stretch();
            auto* text = label->gameObject()->AddComponent<Engine::Text>();
            text->SetText("Row " + std::to_string(i) + ": upgrade the cannon");
            text->SetFontSize(24);
        }
    }
    Engine::World world;
};

// Times layout and draw list together for the row count in range(0). The draw list outlives the
// loop so that its quad count can be reported afterwards.
void BM_LayoutAndDrawList(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    Engine::UISystem* ui = Engine::UISystem::Current();
    Engine::UIDrawList list;
    for (auto _ : state) {
        ui->UpdateLayout();
        ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_LayoutAndDrawList)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    Engine::UISystem* ui = Engine::UISystem::Current();
    // One layout pass before the timed loop gives the rows their rectangles, so the loop measures
    // the raycast alone. The point (360, 640) is the centre of the 720 by 1280 screen.
    ui->UpdateLayout();
    for (auto _ : state) benchmark::DoNotOptimize(ui->RaycastAll({360, 640}));
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// Screen(0) supplies the World and canvas without rows. The text sits on an object of its own and
// is laid out by a direct call, so no UI system pass is timed.
void BM_TextParagraph(benchmark::State& state) {
    Screen screen(0);
    auto* rt = Engine::GameObject::Create("Body")->AddComponent<Engine::RectTransform>();
    auto* text = rt->gameObject()->AddComponent<Engine::Text>();
    std::string s;
    for (int i = 0; i < 20; ++i) s += "The projectile bounces off the walls and slices the boxes. ";
    text->SetText(s);
    text->SetFontSize(26);
    float width = 600.f;
    for (auto _ : state) {
        // The first pass uses 601, the next 600, and so on. Both values are exact as floats, so
        // the equality test is reliable.
        width = width == 600.f ? 601.f : 600.f;  // a new box each time: no cached layout
        benchmark::DoNotOptimize(text->Layout({width, 2000}).lines.size());
    }
}
BENCHMARK(BM_TextParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
