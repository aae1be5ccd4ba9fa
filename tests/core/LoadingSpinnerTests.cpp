// The loading spinner: hidden when created, shown with its listed objects while requests are
// pending, hidden when the last one ends, never counting below zero.

#include "CoreTestSupport.h"
#include "core/UI/LoadingSpinnerWidget.h"
#include "engine/scene/GameObject.h"

namespace CoreTest {
namespace {

using TNCore::UI::LoadingSpinnerWidget;

TEST_F(CoreFixture, TheSpinnerShowsWhileRequestsArePendingAndNeverCountsBelowZero) {
    Engine::GameObject* label = Engine::GameObject::Create("Label");
    Engine::GameObject* object = Engine::GameObject::Create("Spinner");
    object->SetActive(false);
    auto* spinner = object->AddComponent<LoadingSpinnerWidget>();
    spinner->m_turnOnObjects.push_back(label);
    object->SetActive(true);  // wakes: hides itself and its objects
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(label->activeSelf());

    spinner->AddRequest();
    spinner->AddRequest();
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(label->activeSelf());
    spinner->RemoveRequest();
    EXPECT_TRUE(object->activeSelf()) << "one request is still pending";
    spinner->RemoveRequest();
    spinner->RemoveRequest();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(spinner->NumPendingRequests(), 0);
    spinner->AddRequest();
    EXPECT_TRUE(object->activeSelf()) << "the extra removal left no debt";
    spinner->Clear();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(spinner->NumPendingRequests(), 0);
}

}  // namespace
}  // namespace CoreTest
