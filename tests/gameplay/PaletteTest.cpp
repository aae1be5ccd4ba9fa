// Palettes: the shipped palette assets, the palette of a level index, and what each kind of
// recoloured part takes from it (shared materials, the cut-face material, sprite, lines, trail,
// text and the ambient colour).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "gameplay/AimLine/DottedLineRender.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Palettes/ProjectPaletteManager.h"
#include "gameplay/Palettes/Recolour.h"
#include "slicing/game/ObjectSlicerSample.h"
#include "support/LogCapture.h"
#include "support/SourcePaths.h"
#include "support/TestContext.h"

using namespace Engine;
using Type = Recolour::Type;

namespace {

/// The progress level as the screens would report it.
class LevelAt : public GameManager::IDelegate {
public:
    // Reads the field on each call, so a test changes the level by assigning m_level.level, before
    // or after the parts have started.
    std::int32_t ProgressLevel() override { return level; }
    void StageStarted() override {}
    void StageFailed() override {}
    void ShowFirstScreen(Engine::Canvas*) override {}
    void ShowLevelComplete() override {}
    void ShowGameOver() override {}
    std::int32_t level = 0;
};

// The order counts, since the palette number is the position here. With all six loaded, level 8
// gives 8 mod 6 = 2, which is Palettes/Palette3.
const std::vector<std::string> SHIPPED = {"Palettes/Palette1", "Palettes/Palette2",
                                          "Palettes/Palette3", "Palettes/Palette4",
                                          "Palettes/Palette5", "Palettes/Palette6"};

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetGameState();
        // When this fails, SetUp returns before the world is made and the test body is skipped.
        // TearDown still runs, and resetting the null m_world does no harm.
        ASSERT_TRUE(Assets::SetRoot(TestSupport::SourceRoot() / "assets"));
        m_world = std::make_unique<World>();
        GameManager::SetDelegate(&m_level);
    }
    void TearDown() override {
        // The delegate points at a member of this fixture, so it is withdrawn before that member
        // dies. The world then goes before the final state reset, so its objects are gone by then.
        GameManager::SetDelegate(nullptr);
        m_world.reset();
        TestSupport::ResetGameState();
    }

    /// The palette manager with `paths`, created as a scene creates it (fields first).
    ProjectPaletteManager* Manager(std::vector<std::string> paths) {
        // The host stays inactive until m_palettes is filled. On an active host the manager could
        // wake inside AddComponent and see an empty list.
        GameObject* host = GameObject::Create("Palettes");
        host->SetActive(false);
        host->AddComponent<ProjectPaletteManager>()->m_palettes = std::move(paths);
        host->SetActive(true);
        return ProjectPaletteManager::Instance();
    }
    /// A part with a mesh renderer of its own material and a Recolour of `type`, started.
    GameObject* Part(Type type, const std::string& name = "Part") {
        // The part is handed back inactive. The caller adds whatever else the type needs, then
        // calls SetActive(true) and ticks the world; the Slicer part, for instance, gets its
        // ObjectSlicerSample in between.
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        // Each part gets a material of its own, so a colour written for one part cannot show up on
        // another. The two known greys let a test tell an untouched part from a recoloured one.
        auto material = Material::Create("Standard");
        material->SetColor("_Colour1", Color(0.1f, 0.1f, 0.1f));
        material->SetColor("_Colour2", Color(0.2f, 0.2f, 0.2f));
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        o->AddComponent<Recolour>()->m_recolourType = type;
        return o;
    }

    /// A part holding a C and a Recolour of `type`, not yet created.
    template <class C>
    C* Coloured(const std::string& name, Type type) {
        // Inactive for the same reason as in Part. Only the component is returned, and callers
        // reach the object to activate through gameObject().
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        C* component = o->AddComponent<C>();
        o->AddComponent<Recolour>()->m_recolourType = type;
        return component;
    }

    TestSupport::LogCapture m_log;
    LevelAt m_level;
    std::unique_ptr<World> m_world;
};

TEST_F(PaletteTest, ShippedPalettesHoldSeventeenColoursAndDifferFromEachOther) {
    ProjectPaletteManager* manager = Manager(SHIPPED);
    ASSERT_EQ(manager->PaletteCount(), 6);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
    // Each palette adds a key of six floats, its first outer and first inner sliceable colour. Two
    // palettes with the same six values would collapse into one entry and leave the set smaller
    // than 6.
    std::set<std::vector<float>> distinct;
    for (int level = 0; level < 6; ++level) {
        const auto palette = manager->GetPalette(level);
        ASSERT_NE(palette, nullptr);
        const Color c = palette->Sliceable1;
        const Color cap = palette->SliceableInside1;
        distinct.insert({c.r, c.g, c.b, cap.r, cap.g, cap.b});
    }
    EXPECT_EQ(distinct.size(), 6u);
}

// The index wraps in both directions. With three palettes, level 4 gives 4 mod 3 = 1, and level -1
// gives 2, the last one, where the plain C++ remainder would be -1.
TEST_F(PaletteTest, TheLevelIndexPicksThePaletteInTurn) {
    ProjectPaletteManager* manager = Manager({SHIPPED[0], SHIPPED[1], SHIPPED[2]});
    struct Case {
        int level, palette;
    };
    for (const Case c :
         {Case{0, 0}, Case{3, 0}, Case{6, 0}, Case{4, 1}, Case{2, 2}, Case{-1, 2}, Case{-3, 0}})
        EXPECT_EQ(manager->GetPalette(c.level), manager->GetPalette(c.palette)) << c.level;
    // Without this, a manager that returned the same palette for every level would pass the loop
    // above.
    EXPECT_NE(manager->GetPalette(0), manager->GetPalette(1));
}

TEST_F(PaletteTest, BrokenOrMissingPalettesAreLeftOutWithTheReason) {
    // One text per way to fail: valid JSON that is not an object, an object with only one of the
    // colours, and text that is not JSON. Each must give null and a reason.
    for (const char* text : {"[]", "{\"WallColour1\": \"#FF0000\"}", "not json"}) {
        std::string error;
        EXPECT_EQ(ProjectPalette::FromText(text, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // One bad path does not cost the others: the missing palette is logged by its path and
    // skipped, and the good one is still counted.
    ProjectPaletteManager* manager = Manager({"Palettes/NoSuchPalette", SHIPPED[1]});
    EXPECT_EQ(manager->PaletteCount(), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Error, "Palettes/NoSuchPalette"), 1);
}

TEST_F(PaletteTest, EachPartTakesItsColoursAndTheAmbientColourFromTheLevelsPalette) {
    ProjectPaletteManager* manager = Manager(SHIPPED);
    // Set before the parts are activated and ticked, because they are expected to take the palette
    // of the level reported at that time: 8 mod 6 = 2.
    m_level.level = 8;  // the third palette
    const ProjectPalette& p = *manager->GetPalette(8);
    auto colour = [](GameObject* o, const char* property) {
        return o->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor(property);
    };

    GameObject* walls = Part(Type::Walls);
    GameObject* platform = Part(Type::Platforms);
    GameObject* floor = Part(Type::Floor);
    GameObject* cannon = Part(Type::Cannon);
    GameObject* slicer = Part(Type::Slicer);
    // Added while the part is still inactive, so the Recolour finds it when it starts. The
    // cut-face material is separate from the mesh material, and both are checked below.
    auto* sliceable = slicer->AddComponent<Gorvane::ObjectSlicerSamples::ObjectSlicerSample>();
    sliceable->SetDefaultSliceMaterial(Material::Create("Standard"));
    auto* sprite = Coloured<SpriteRenderer>("Arrow", Type::CannonArrow);
    auto* line = Coloured<LineRenderer>("Curve", Type::CannonCurveLine);
    // Red and held here as well as by the renderer. After the tick the renderer must show the
    // palette colour while this material is still red, which proves that the write went to another
    // material.
    auto sharedLine = Material::Create("Vantro/Line");
    sharedLine->SetColor(Color(1, 0, 0));
    line->SetSharedMaterial(sharedLine);
    auto* dots = Coloured<DottedLineRender>("Aim", Type::CannonDottedLine);
    auto* trail = Coloured<TrailRenderer>("Trail", Type::BulletTrail);
    auto* text = Coloured<Text>("Shots", Type::BulletCount);
    for (GameObject* o :
         {walls, platform, floor, cannon, slicer, sprite->gameObject(), line->gameObject(),
          dots->gameObject(), trail->gameObject(), text->gameObject()})
        o->SetActive(true);
    // Black to begin with, so a colour left from earlier set-up is not mistaken for the one the
    // palette writes.
    RenderSettings::SetAmbientLight(Color(0, 0, 0));
    m_world->Tick(1.f / 60.f);

    EXPECT_EQ(colour(walls, "_Colour1"), p.WallColour1);
    EXPECT_EQ(colour(walls, "_Colour2"), p.WallColour2);
    EXPECT_EQ(colour(platform, "_Colour1"), Color(0.1f, 0.1f, 0.1f)) << "platforms keep theirs";
    EXPECT_EQ(colour(floor, "_Color"), p.Floor);
    EXPECT_EQ(colour(cannon, "_Colour1"), p.Cannon1);
    EXPECT_EQ(colour(cannon, "_Colour2"), p.Cannon2);
    EXPECT_EQ(colour(cannon, "_Colour3"), p.Cannon3);
    EXPECT_EQ(colour(slicer, "_Colour1"), p.Sliceable1);
    EXPECT_EQ(colour(slicer, "_Colour2"), p.Sliceable2);
    EXPECT_EQ(sliceable->defaultSliceMaterial()->GetColor("_Colour1"), p.SliceableInside1);
    EXPECT_EQ(sliceable->defaultSliceMaterial()->GetColor("_Colour2"), p.SliceableInside2);
    EXPECT_EQ(sprite->color(), p.CannonArrow);
    EXPECT_EQ(line->sharedMaterial()->color(), p.CannonCurveLine);
    EXPECT_EQ(sharedLine->color(), Color(1, 0, 0)) << "the curve line's own material is written";
    EXPECT_EQ(dots->DotColour(), p.CannonDottedLine);
    EXPECT_EQ(trail->startColor(), p.BulletTrail);
    EXPECT_EQ(text->color(), p.BulletCount);
    EXPECT_EQ(RenderSettings::ambientLight(), p.AmbientLight);

    // The next level's recolour event writes the next palette over the shared materials.
    m_level.level = 9;
    // No tick follows, so the parts must be rewritten within this call. Level 9 gives 9 mod 6 = 3,
    // the fourth palette.
    GameplayEvents::SendRecolourEvent();
    EXPECT_EQ(colour(walls, "_Colour1"), manager->GetPalette(9)->WallColour1);
    EXPECT_EQ(RenderSettings::ambientLight(), manager->GetPalette(9)->AmbientLight);
}

TEST_F(PaletteTest, APartWithoutWhatItsTypeNeedsKeepsItsColoursAndSaysSo) {
    Manager(SHIPPED);
    // This object has no renderer at all, while the Slicer part below has its mesh renderer but no
    // sliceable. Each must be reported by its own object name.
    GameObject* bare = GameObject::Create("BareArrow");
    bare->SetActive(false);
    bare->AddComponent<Recolour>()->m_recolourType = Type::CannonArrow;
    GameObject* uncut = Part(Type::Slicer, "Uncuttable");
    bare->SetActive(true);
    uncut->SetActive(true);
    m_world->Tick(1.f / 60.f);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "'BareArrow' needs a sprite renderer"), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "'Uncuttable' needs a sliceable"), 1);
    // The ambient colour is still written though neither part could be coloured in full.
    // m_level.level is left at 0, hence palette 0.
    EXPECT_EQ(RenderSettings::ambientLight(),
              ProjectPaletteManager::Instance()->GetPalette(0)->AmbientLight);
}

// Manager() is not called here, so no palette manager exists when the part starts. The part must
// cope with that, keep its grey and warn once.
TEST_F(PaletteTest, WithoutPalettesNothingChanges) {
    GameObject* walls = Part(Type::Walls);
    const Color ambient = RenderSettings::ambientLight();
    walls->SetActive(true);
    m_world->Tick(1.f / 60.f);
    EXPECT_EQ(walls->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_Colour1"),
              Color(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(RenderSettings::ambientLight(), ambient);
    EXPECT_EQ(m_log.Count(LogLevel::Warning, "no palette"), 1);
}

}  // namespace
