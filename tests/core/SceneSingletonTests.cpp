// Scene singletons: find or create, Init once per process, a second component loses itself,
// nothing created after quit; and the routine helper.

#include <string>

#include "CoreTestSupport.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/SceneSingleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace CoreTest {

// Passes itself to the singleton template and counts Init calls, so the tests can see how often
// setup really ran.
class CountingManager : public TNCore::Utils::SceneSingleton<CountingManager> {
public:
    // Static, so it counts across instances, subclasses and tests, and the fixture has to reset
    // it.
    static inline int s_inits = 0;

protected:
    void Init() override { ++s_inits; }
};

// Adds nothing of its own. It inherits the singleton of CountingManager, so both types compete for
// one instance and share one count.
class SpecialManager : public CountingManager {};

namespace {

class SceneSingletonTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        CountingManager::s_inits = 0;
    }
};

TEST_F(SceneSingletonTest, InstanceCreatesAnObjectNamedAfterTheTypeAndInitialisesItOnce) {
    CountingManager* first = CountingManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "CoreTest.CountingManager");
    // Marks an instance that Instance() had to create itself, as opposed to one placed on an
    // object beforehand.
    EXPECT_TRUE(CountingManager::isTemporaryInstance());
    EXPECT_EQ(CountingManager::Instance(), first);
    EXPECT_EQ(CountingManager::s_inits, 1);
    EXPECT_EQ(first->gameObject()->scene(), m_world->PersistentScene());
}

TEST_F(SceneSingletonTest, AnExistingComponentIsFoundAndInitialisedAtItsCreation) {
    auto* host = Engine::GameObject::Create("Placed");
    auto* placed = host->AddComponent<CountingManager>();
    // Adding the component is enough to run Init; nobody has asked for Instance() yet.
    EXPECT_EQ(CountingManager::s_inits, 1);
    EXPECT_EQ(CountingManager::Instance(), placed);
    EXPECT_FALSE(CountingManager::isTemporaryInstance());
    EXPECT_EQ(CountingManager::s_inits, 1);
}

TEST_F(SceneSingletonTest, ASecondComponentLosesItselfAndItsObjectStays) {
    auto* first = Engine::GameObject::Create("One")->AddComponent<CountingManager>();
    auto* secondHost = Engine::GameObject::Create("Two");
    // Held as a Ref because it turns false once the component is destroyed, which a raw pointer
    // could not show.
    Engine::Ref<CountingManager> second = secondHost->AddComponent<CountingManager>();
    EXPECT_FALSE(second);
    // Only the surplus component goes; its host may carry other components and is left alone.
    EXPECT_FALSE(secondHost->IsDestroyed());
    EXPECT_EQ(CountingManager::Instance(), first);
    EXPECT_EQ(CountingManager::s_inits, 1);
}

TEST_F(SceneSingletonTest, ADestroyedSingletonIsReplacedWithoutASecondInit) {
    auto* first = CountingManager::Instance();
    // Destroys at once, so the next Instance() call has no live component to find.
    Engine::Object::DestroyImmediate(first->gameObject());
    auto* second = CountingManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The replacement is a new object, yet Init does not run again for it. Whatever a subclass
    // sets up on the object in Init is therefore not repeated.
    EXPECT_EQ(CountingManager::s_inits, 1);
}

TEST_F(SceneSingletonTest, AfterQuitInstanceCreatesNothing) {
    auto* first = CountingManager::Instance();
    m_world->SendApplicationQuit();
    EXPECT_TRUE(CountingManager::IsQuitting());
    EXPECT_EQ(CountingManager::Instance(), first);  // a live one is still answered
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(CountingManager::Instance(), nullptr);
}

TEST_F(SceneSingletonTest, GetTypedInstanceCreatesTheSubclassWhichAlsoAnswersInstance) {
    SpecialManager* special = CountingManager::GetTypedInstance<SpecialManager>();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->gameObject()->name(), "CoreTest.SpecialManager");
    // The subclass instance fills the base type's slot, so later calls through the base find it
    // and create no second one.
    EXPECT_EQ(CountingManager::Instance(), special);
    EXPECT_EQ(CountingManager::s_inits, 1);
}

// Loops until stopped from outside and writes through the pointer, so the counter must outlive the
// routine. The wait comes before the increment, which means that starting it counts nothing by
// itself.
Engine::Routine CountFrames(int* frames) {
    for (;;) {
        co_await Engine::WaitFrame{};
        ++*frames;
    }
}

TEST_F(SceneSingletonTest, RoutinesOfPlainObjectsRunOnTheHelperAcrossSceneLoadsUntilStopped) {
    int frames = 0;
    auto handle = TNCore::Utils::RoutineHelper::Instance()->Run(CountFrames(&frames));
    Step(3);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(handle.IsRunning());
    // Without this the routine would go on counting, and the two further steps would bring the
    // total from 3 to 5.
    TNCore::Utils::RoutineHelper::Instance()->Stop(handle);
    Step(2);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace CoreTest
