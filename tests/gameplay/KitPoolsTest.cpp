// The gameplay kit's pool, saved list accessor, list helpers, preference helpers and canvas
// conversions.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Tarnel.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Kit/CanvasPositioningExtensions.h"
#include "gameplay/Kit/ListExtensions.h"
#include "gameplay/Kit/Pools/Accessor.h"
#include "gameplay/Kit/Pools/Pool.h"
#include "gameplay/Kit/PreferencesExtension.h"
#include "gameplay/Kit/SceneObjectExtensions.h"
#include "support/TestContext.h"

namespace {

// Exercises the gameplay kit's pool, its list accessor with a saved index, and its helpers for
// lists, preferences, canvas positions and the scene tree. The tests that need a world or storage
// build on the gameplay fixture, which supplies the stepping, the save store and the preferences;
// the plain list helpers run without it. Many tests are tables of cases looped over with a label
// in the failure message, so a new edge case is usually one more row. The accessor tests go
// through a single switch that decides whether the index lives in the save store or in the plain
// preferences.
class KitPoolsTest : public GameplayTest::GameplayFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, and then the data folder is pointed at the fixture's own
        // directory, so that files written during a test land there.
        GameplayFixture::SetUp();
        TestSupport::UseDataFolder(m_dir.Path());
    }
};

// A marker component to pool.
class PooledThing : public Engine::Behaviour {};

// A fixed pool makes all its copies up front, inactive, under the idle parent and with the
// original's own name. The original is a template only and is never handed out. Once three are
// out, a further request gives null instead of a new copy.
TEST_F(KitPoolsTest, AFixedPoolRunsDryAndHandsOutAReturnedElementAgain) {
    Engine::GameObject* idle = Engine::GameObject::Create("Idle");
    Engine::GameObject* user = Engine::GameObject::Create("User");
    auto* original = Engine::GameObject::Create("Bullet")->AddComponent<PooledThing>();
    TNGameplay::Pool pool(false, original, 3, idle->transform());
    ASSERT_EQ(idle->transform()->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(idle->transform()->GetChild(i)->gameObject()->name(), "Bullet");
        EXPECT_FALSE(idle->transform()->GetChild(i)->gameObject()->activeSelf());
    }

    // A set keeps one entry for each distinct pointer, so a size of 3 proves that no element was
    // handed out twice.
    std::set<PooledThing*> given;
    for (int i = 0; i < 3; ++i) {
        PooledThing* element = pool.GetElement<PooledThing>(user->transform(), false);
        ASSERT_NE(element, nullptr);
        EXPECT_NE(element, original);
        EXPECT_TRUE(element->gameObject()->activeSelf());
        EXPECT_EQ(element->transform()->parent(), user->transform());
        given.insert(element);
    }
    EXPECT_EQ(given.size(), 3u);
    EXPECT_EQ(pool.GetElement<PooledThing>(), nullptr);

    PooledThing* back = *given.begin();
    pool.ReturnElement(back);
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_EQ(back->transform()->parent(), idle->transform());
    // Only one element is waiting, so the pool has to give back this very one, and the request
    // after it finds the pool dry again.
    EXPECT_EQ(pool.GetElement<PooledThing>(), back);
    EXPECT_EQ(pool.GetElement<PooledThing>(), nullptr);
}

// With one copy made at the start, the second request finds nothing waiting and the pool makes
// another, which carries the same name and sits under the idle parent because no other parent was
// asked for.
TEST_F(KitPoolsTest, ADynamicPoolGrowsWhenEmptyAndClearLeavesHandedOutElements) {
    Engine::GameObject* idle = Engine::GameObject::Create("Idle");
    auto* original = Engine::GameObject::Create("Piece")->AddComponent<PooledThing>();
    TNGameplay::Pool pool(true, original, 1, idle->transform());
    PooledThing* first = pool.GetElement<PooledThing>();
    PooledThing* grown = pool.GetElement<PooledThing>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(first, grown);
    EXPECT_EQ(grown->gameObject()->name(), "Piece");
    EXPECT_EQ(grown->transform()->parent(), idle->transform());

    pool.ReturnElement(first);
    // References are used because a raw pointer cannot tell whether its object has been destroyed.
    // One element is waiting and one is out, so after Clear and a step the first must read as null
    // while the second lives on with its user.
    Engine::Ref<PooledThing> waiting = first;
    Engine::Ref<PooledThing> out = grown;
    pool.Clear();
    Step();
    EXPECT_EQ(waiting.Get(), nullptr);
    EXPECT_NE(out.Get(), nullptr);
    EXPECT_EQ(pool.WaitingCount(), 0);
}

// Accessor over ints whose index lives in a value of the save store.
class SavedLevelAccessor : public TNGameplay::Accessor<int, SavedLevelAccessor> {
public:
    // Static because the accessor is reached through Instance(), which takes no arguments. True
    // keeps the index in the save store under key and sub-key; false keeps it in the preferences
    // under the two joined together, "progress_manager_levelkit".
    static bool useBuckets;

protected:
    std::string SetIndexSaveKey() override { return "progress_manager_level"; }
    std::string SetIndexSaveSubKey() override { return "kit"; }
    bool UseBuckets() override { return useBuckets; }
};
bool SavedLevelAccessor::useBuckets = true;

class AccessorTest : public KitPoolsTest {
protected:
    // The switch is set before the instance is fetched, so the accessor never sees the value of an
    // earlier test. Item i is 100 + i, which lets a test read the index straight off the item.
    // Setting the list on each call gives the same ten items whatever was there before.
    SavedLevelAccessor* Make(bool buckets) {
        SavedLevelAccessor::useBuckets = buckets;
        SavedLevelAccessor* accessor = SavedLevelAccessor::Instance();
        std::vector<int> items;
        for (int i = 0; i < 10; ++i) items.push_back(100 + i);
        accessor->SetList(items);
        return accessor;
    }
};

TEST_F(AccessorTest, IndexesLoopOverTheWholeListOrItsLastItemsOrClamp) {
    SavedLevelAccessor* accessor = Make(true);
    struct Case {
        bool loop;
        bool clamp;
        int loopLastX;
        int index;
        std::optional<int> item;
    };
    // With loopLastX = 4, indexes past the end go round items 6 to 9: 12 is 2 past the count and
    // gives position 8, while 23 is 13 past, 13 % 4 = 1, and gives position 7. With -1 the whole
    // list repeats, so 12 gives position 2. A negative index gives the first item when looping,
    // but no item when clamping, which limits only the upper end. 2147483647 is the largest 32-bit
    // int, so adding to the index before reducing it would overflow.
    const Case cases[] = {
        {true, false, 4, 12, 108},
        {true, false, 4, 9, 109},
        {true, false, 4, 23, 107},
        {true, false, -1, 12, 102},
        {true, false, -1, -3, 100},
        {true, false, -1, 2000000000, 100},
        {true, false, 1, 2147483647, 109},
        // A step of 0 would never end: it loops over the whole list instead.
        {true, false, 0, 13, 103},
        {false, true, -1, 15, 109},
        {false, true, -1, 4, 104},
        // Without looping or clamping an index outside the list has no item.
        {false, false, -1, 10, std::nullopt},
        {false, true, -1, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        accessor->m_loop = c.loop;
        accessor->m_clamp = c.clamp;
        accessor->m_loopLastX = c.loopLastX;
        EXPECT_EQ(accessor->Get(c.index), c.item)
            << "loop " << c.loop << " clamp " << c.clamp << " lastX " << c.loopLastX << " index "
            << c.index;
    }
    // An empty list has no item even for index 0, and clamping, left on by the last case, must not
    // turn that into a read.
    accessor->SetList({});
    EXPECT_EQ(accessor->Get(0), std::nullopt);
}

TEST_F(AccessorTest, TheBucketedIndexRoundTripsThroughTheSaveStore) {
    SavedLevelAccessor* accessor = Make(true);
    // Nothing is saved yet, so the default passed in comes back. It is returned by this read only;
    // the steps below start from 3 and add 4.
    EXPECT_EQ(accessor->GetIndex(5), 5);
    accessor->SetIndex(3);
    accessor->IncrementIndex(4);
    EXPECT_EQ(accessor->GetCurrent(), std::optional<int>(107));
    // The default comes before the sub-key here, whereas the manager's own GetInt further down
    // takes the sub-key before the default.
    EXPECT_EQ(Tarnel::GetInt("progress_manager_level", 0, "kit"), 7);
    // Nothing went to the plain preferences.
    EXPECT_FALSE(Engine::Preferences::Default().HasKey("progress_manager_levelkit"));

    m_store->Save();
    // A second manager over the same preferences has none of the first one's memory, so finding 7
    // there proves that Save really wrote the index out.
    TNCore::SaveData::SaveDataManager reopened("1.0.0", m_prefs.get());
    reopened.Initialise(&m_saveInterface);
    EXPECT_EQ(reopened.GetInt("progress_manager_level", "kit", 0), 7);
}

TEST_F(AccessorTest, AMalformedBucketedIndexReadsAsTheDefault) {
    SavedLevelAccessor* accessor = Make(true);
    Tarnel::SetString("progress_manager_level", "not a number", "kit");
    EXPECT_EQ(accessor->GetIndex(6), 6);
    // GetCurrent falls back to index 0 when the stored text is not a number, hence item 100.
    EXPECT_EQ(accessor->GetCurrent(), std::optional<int>(100));
}

TEST_F(AccessorTest, ThePlainIndexLivesInThePreferencesUnderKeyAndSubKey) {
    SavedLevelAccessor* accessor = Make(false);
    accessor->SetIndex(2);
    EXPECT_EQ(Engine::Preferences::Default().GetInt("progress_manager_levelkit", -1), 2);
    // -1 is the default passed in, so the save store holds nothing under this key: the two places
    // are never written together.
    EXPECT_EQ(Tarnel::GetInt("progress_manager_level", -1, "kit"), -1);
    Engine::Preferences::Default().SetString("progress_manager_levelkit", "junk");
    EXPECT_EQ(accessor->GetIndex(4), 4);
}

TEST_F(AccessorTest, AddAndRemoveTakeTheFirstEqualItem) {
    SavedLevelAccessor* accessor = Make(true);
    accessor->SetList({1, 2, 1, 3});
    // Only the first 1 goes, and the later one stays. In the list form below, the 2 at the front
    // is removed while the one just added at the end survives, and the 9, which is not in the
    // list, is ignored.
    accessor->Remove(1);
    EXPECT_EQ(accessor->GetList(), (std::vector<int>{2, 1, 3}));
    accessor->Add(std::vector<int>{4, 2});
    accessor->Remove(std::vector<int>{2, 9});
    EXPECT_EQ(accessor->GetList(), (std::vector<int>{1, 3, 4, 2}));
}

TEST(KitListExtensions, EditingHelpers) {
    using V = std::vector<int>;
    struct Case {
        const char* name;
        V input;
        // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
        // they need has to be written inside them.
        void (*apply)(V&);
        V expected;
    };
    // Fill takes the value, then the first and last position, both included: positions 1 to 2 of
    // {1, 2, 3, 4} give {1, 0, 0, 4}. A range that does not fit is refused as a whole, not cut to
    // size. Push and Unshift return the new count. Joining a list to itself reads from the vector
    // that is growing, where a reallocation would invalidate iterators into it.
    const Case cases[] = {
        {"fill all", {1, 2, 3}, [](V& v) { ListExtensions::Fill(v, 7); }, {7, 7, 7}},
        {"fill range", {1, 2, 3, 4}, [](V& v) { ListExtensions::Fill(v, 0, 1, 2); }, {1, 0, 0, 4}},
        {"fill to last", {1, 2, 3}, [](V& v) { ListExtensions::Fill(v, 0, 1, 2); }, {1, 0, 0}},
        // An end at the count would write past the list: nothing changes.
        {"fill past end", {1, 2, 3}, [](V& v) { ListExtensions::Fill(v, 0, 1, 3); }, {1, 2, 3}},
        {"fill negative", {1, 2, 3}, [](V& v) { ListExtensions::Fill(v, 0, -1, 1); }, {1, 2, 3}},
        {"dedupe", {3, 1, 3, 2, 1}, [](V& v) { ListExtensions::RemoveDuplicates(v); }, {3, 1, 2}},
        {"concat",
         {1},
         [](V& v) {
             V more{2, 3};
             ListExtensions::Concatenate(&v, &more);
         },
         {1, 2, 3}},
        {"concat self", {1, 2}, [](V& v) { ListExtensions::Concatenate(&v, &v); }, {1, 2, 1, 2}},
        {"concat missing", {1}, [](V& v) { ListExtensions::Concatenate<int>(&v, nullptr); }, {1}},
        {"push", {1}, [](V& v) { EXPECT_EQ(ListExtensions::Push(&v, 5), 2); }, {1, 5}},
        {"unshift", {1}, [](V& v) { EXPECT_EQ(ListExtensions::Unshift(&v, 5), 2); }, {5, 1}},
        // Pop takes the last position even when an equal item comes earlier.
        {"pop", {4, 1, 4, 2, 4}, [](V& v) { EXPECT_EQ(ListExtensions::Pop(&v), 4); }, {4, 1, 4, 2}},
        {"pop empty", {}, [](V& v) { EXPECT_EQ(ListExtensions::Pop(&v), std::nullopt); }, {}},
    };
    for (const Case& c : cases) {
        // The cases are const, so each helper edits a copy.
        V list = c.input;
        c.apply(list);
        EXPECT_EQ(list, c.expected) << c.name;
    }
    V from{1, 2}, into{0};
    ListExtensions::ConcatAndClear(&into, &from);
    EXPECT_EQ(into, (V{0, 1, 2}));
    EXPECT_TRUE(from.empty());
    // Null lists are accepted: Push reports a count of 0 and Pop has no item. The type is spelled
    // out because nullptr gives the compiler nothing to deduce it from.
    EXPECT_EQ(ListExtensions::Push<int>(nullptr, 1), 0);
    EXPECT_EQ(ListExtensions::Pop<int>(nullptr), std::nullopt);
}

TEST(KitListExtensions, IndexAndRangeHelpers) {
    const std::vector<int> list{10, 11, 12, 13};
    struct Case {
        int start;
        int end;
        std::vector<int> split;
    };
    // The end is left out, unlike in Fill: 1..3 gives positions 1 and 2. A range that runs past
    // the list or starts below 0 gives an empty result, not the part that would fit.
    const Case splits[] = {{1, 3, {11, 12}}, {0, 4, {10, 11, 12, 13}},
                           {2, 2, {}},       {3, 1, {}},
                           {2, 5, {}},       {-1, 2, {}}};
    for (const Case& c : splits)
        EXPECT_EQ(ListExtensions::Split(list, c.start, c.end), c.split) << c.start << ".." << c.end;

    struct IndexCase {
        int index;
        int wrapped;
        int clamped;
        bool valid;
    };
    // Wrapping sends any index past the end to 0 and is not a remainder: 9 in a list of four gives
    // 0, not 1. Neither helper repairs a negative index, so -1 comes back unchanged and still
    // needs a validity check before use.
    const IndexCase indexes[] = {
        {0, 0, 0, true}, {3, 3, 3, true}, {4, 0, 3, false}, {9, 0, 3, false}, {-1, -1, -1, false}};
    for (const IndexCase& c : indexes) {
        EXPECT_EQ(ListExtensions::WrapIndex(&list, c.index), c.wrapped) << c.index;
        EXPECT_EQ(ListExtensions::ClampIndex(&list, c.index), c.clamped) << c.index;
        EXPECT_EQ(ListExtensions::IsValidIndex(&list, c.index), c.valid) << c.index;
    }
    EXPECT_EQ(ListExtensions::WrapIndex<int>(nullptr, 3), 0);
    EXPECT_FALSE(ListExtensions::IsValidIndex<int>(nullptr, 0));
    EXPECT_EQ(ListExtensions::LastItem(list), 13);
    EXPECT_EQ(ListExtensions::LastItem(std::vector<int>{}), std::nullopt);
}

TEST(KitListExtensions, RandomPicks) {
    // A fixed seed keeps the picks the same from run to run.
    Engine::Random::InitState(42);
    const std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<int>{}), std::nullopt);
    // A single item that is itself excluded gives no value, while the three-item list further
    // down, with everything excluded, gives one of the excluded items. A caller therefore cannot
    // take a returned value as proof that the exclusion held.
    EXPECT_EQ(ListExtensions::GetRandomExcluding(std::vector<int>{1}, 1), std::nullopt);
    // Repeated because one draw could avoid the excluded item by luck; an even pick that ignored
    // the exclusion would miss the 2 in all 50 rounds less than once in a hundred million runs.
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(ListExtensions::GetRandomExcluding(list, 2), 2);
        EXPECT_EQ(ListExtensions::GetRandomExcluding(list, std::vector<int>{1, 3}), 2);
        EXPECT_NE(ListExtensions::GetRandomExcludingIndex(list, 0), 1);
        EXPECT_EQ(ListExtensions::GetRandomWithWeights(list, {0.f, 1.f, 0.f}), 2);
    }
    // Every item excluded: the draws give up and answer an excluded item.
    const auto stuck = ListExtensions::GetRandomExcluding(list, list);
    ASSERT_TRUE(stuck.has_value());
    EXPECT_NE(std::find(list.begin(), list.end(), *stuck), list.end());
    // Position 3 lies outside the list, and the expected answer is then its first item.
    EXPECT_EQ(ListExtensions::GetRandomExcludingIndex(list, 3), 1);
    // Fewer weights than items: the unweighted ones never win.
    EXPECT_EQ(ListExtensions::GetRandomWithWeights(list, {1.f}), 1);
}

// This shuffle leaves no item where it was, so a list of two can only come out swapped. An
// ordinary even shuffle would swap the pair for all twenty seeds about once in a million runs.
TEST(KitListExtensions, ShuffleMovesEveryItemAndRepeatsWithASeed) {
    for (int seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<int> two{1, 2};
        ListExtensions::Shuffle(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
        // Each item equals its own position, so comparing many[i] with i tells whether it moved.
        std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7};
        ListExtensions::Shuffle(many);
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(many[static_cast<std::size_t>(i)], i) << "seed " << seed;
    }
    Engine::Random::InitState(9);
    std::vector<int> a{0, 1, 2, 3, 4, 5};
    ListExtensions::Shuffle(a);
    // The seed is set again just before the second shuffle, since the first one has used up draws.
    Engine::Random::InitState(9);
    std::vector<int> b{0, 1, 2, 3, 4, 5};
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
}

TEST_F(KitPoolsTest, LongAndBoolPreferences) {
    using TNGameplay::PreferencesExtension;
    auto& prefs = Engine::Preferences::Default();
    struct Case {
        const char* stored;  // null: missing
        std::int64_t expected;
    };
    // Longs are kept as decimal text, which lets them exceed 32 bits. A missing key gives the
    // default of 77, but text that is not wholly a number gives 0: "12x" is neither 12 nor 77.
    const Case cases[] = {
        {nullptr, 77}, {"", 77}, {"abc", 0}, {"12x", 0}, {"-9000000000", -9000000000LL}, {"5", 5}};
    for (const Case& c : cases) {
        // Deleted first, so that the missing case does not find the value left by another one.
        prefs.DeleteKey("long_key");
        if (c.stored) prefs.SetString("long_key", c.stored);
        EXPECT_EQ(PreferencesExtension::GetLong("long_key", 77), c.expected)
            << (c.stored ? c.stored : "missing");
    }
    PreferencesExtension::SetLong("long_key", 1234567890123LL);
    EXPECT_EQ(prefs.GetString("long_key"), "1234567890123");
    EXPECT_EQ(PreferencesExtension::GetLong("long_key", 0), 1234567890123LL);

    EXPECT_TRUE(PreferencesExtension::GetBool("bool_key", true));
    EXPECT_FALSE(PreferencesExtension::GetBool("bool_key", false));
    PreferencesExtension::SetBool("bool_key", true);
    EXPECT_EQ(prefs.GetInt("bool_key"), 1);
    EXPECT_TRUE(PreferencesExtension::GetBool("bool_key", false));
    // Only a stored 1 reads as true. A 2 reads as false even with a default of true, because the
    // default applies only when the key is missing.
    prefs.SetInt("bool_key", 2);
    EXPECT_FALSE(PreferencesExtension::GetBool("bool_key", true));
}

TEST_F(KitPoolsTest, CanvasConversions) {
    // The screen points below are built with the same 800 and 600, so these have to change
    // together.
    Engine::Screen::SetSize(800, 600);
    Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->m_scaleMode = Engine::Canvas::ScaleMode::ConstantPixelSize;
    // The canvas gets its size during a step. The size is read back rather than assumed, and the
    // checks that it is above zero keep the comparisons from passing on an empty rectangle.
    Step();
    const glm::vec2 size = canvasObject->GetComponent<Engine::RectTransform>()->rect().size;
    ASSERT_GT(size.x, 0.f);
    ASSERT_GT(size.y, 0.f);

    struct Case {
        glm::vec3 viewport;
        glm::vec3 expected;
    };
    // Canvas positions count from the centre, so the result is (viewport - 0.5) x size: a viewport
    // y of 0.75 gives a quarter of the height. The z of 3 in the second case must be dropped.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.f}, {0.f, 0.f, 0.f}},
        {{0.f, 0.f, 3.f}, {-size.x / 2, -size.y / 2, 0.f}},
        {{1.f, 0.75f, 0.f}, {size.x / 2, size.y / 4, 0.f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got =
            CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, c.viewport);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_EQ(got.z, 0.f);
        // The same point expressed in pixels, for example 0.75 x 600 = 450, must land on the same
        // canvas position.
        const glm::vec3 screen(c.viewport.x * 800.f, c.viewport.y * 600.f, 0.f);
        const glm::vec3 fromScreen =
            CanvasPositioningExtensions::ScreenToCanvasPosition(canvas, screen);
        EXPECT_NEAR(fromScreen.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(fromScreen.y, c.expected.y, 1e-3f);
    }

    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->transform()->SetPosition(glm::vec3(1.f, 2.f, -10.f));
    Step();
    ASSERT_NE(Engine::Camera::main(), nullptr);
    // A point straight ahead of the camera sits at the canvas centre.
    const glm::vec3 centre =
        CanvasPositioningExtensions::WorldToCanvasPosition(canvas, glm::vec3(1.f, 2.f, 5.f));
    EXPECT_NEAR(centre.x, 0.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.f, 1e-3f);
    EXPECT_EQ(centre.z, 0.f);
    // Two units to the right of the camera's axis; only the sign is checked, which keeps the test
    // free of the field of view.
    EXPECT_GT(
        CanvasPositioningExtensions::WorldToCanvasPosition(canvas, glm::vec3(3.f, 2.f, 5.f)).x,
        0.f);
    EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(nullptr, glm::vec3(1.f)),
              glm::vec3(0.f));
    // The argument comes back as the world z of the point; x and y are random and are not checked
    // here.
    EXPECT_EQ(CanvasPositioningExtensions::GetRandomVisableWorldPoint(4.5f).z, 4.5f);
}

TEST_F(KitPoolsTest, SceneObjectHelpers) {
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    root->AddComponent<Engine::Canvas>();
    Engine::GameObject* middle = Engine::GameObject::Create("Middle", root->transform());
    Engine::GameObject* leaf = Engine::GameObject::Create("Leaf", middle->transform());
    // The search climbs from the leaf past the middle object, which has no canvas, to the root.
    // Once the leaf has a canvas of its own, that one wins over the root's.
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Engine::Canvas>(leaf),
              root->GetComponent<Engine::Canvas>());
    auto* own = leaf->AddComponent<Engine::Canvas>();
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Engine::Canvas>(leaf), own);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Engine::Camera>(leaf),
              nullptr);

    // A second direct child, so that a loop which skipped children while removing them would leave
    // one behind. The count is checked after a step, when the destruction has taken effect.
    Engine::GameObject::Create("Sibling", root->transform());
    TransformExtensions::DestroyAllChildren(root->transform());
    Step();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

}  // namespace
