/*
 * Builds the objects the physics tests use and records the contacts they receive. ContactRecorder
 * turns callbacks into lines of text in the shared EngineTest journal, in the order they arrive,
 * and Entries picks lines out again by prefix. CreateTrigger attaches a recorder itself; the other
 * builders leave that to the test.
 */
#include "PhysicsTestSupport.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace PhysicsTest {

namespace {
// A line reads receiver, event, other, such as "Volume:Enter:Box". A null collider gets a
// placeholder instead of being dereferenced.
void Note(Component* self, const std::string& what, Collider* other) {
    EngineTest::Journal().push_back(self->name() + ":" + what + ":" +
                                    (other ? other->name() : "<none>"));
}
}  // namespace

void ContactRecorder::OnTriggerEnter(Collider* other) {
    Note(this, "Enter", other);
}
void ContactRecorder::OnTriggerStay(Collider* other) {
    // Stay lines are opt-in, so by default the journal holds only enter, exit and collision lines.
    if (m_recordStay) Note(this, "Stay", other);
}
void ContactRecorder::OnTriggerExit(Collider* other) {
    Note(this, "Exit", other);
}
void ContactRecorder::OnCollisionEnter(const Collision& collision) {
    // Kept whole for tests to inspect, since the journal line holds only names.
    m_lastCollision = collision;
    Note(this, "Collision", collision.collider.Get());
}

GameObject* PhysicsFixture::CreateFloor(float top, const glm::vec3& size) {
    GameObject* go = GameObject::Create("Floor");
    // Places the upper face at top: with top 0 and height 1 the centre goes to y -0.5.
    go->transform()->SetPosition(glm::vec3(0.f, top - size.y * 0.5f, 0.f));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

GameObject* PhysicsFixture::CreateBox(const std::string& name, const glm::vec3& position,
                                      const glm::vec3& size, bool body) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    // Without a Rigidbody the box is a static collider.
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

GameObject* PhysicsFixture::CreateSphere(const std::string& name, const glm::vec3& position,
                                         float radius, bool body) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

GameObject* PhysicsFixture::CreateTrigger(const std::string& name, const glm::vec3& position,
                                          const glm::vec3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    go->AddComponent<ContactRecorder>();
    return go;
}

std::vector<std::string> PhysicsFixture::Entries(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& e : EngineTest::Journal()) {
        // Searching backwards from position 0 can match only at the start. "Volume" would also
        // match "Volume2:Enter:Box", so include the colon to select one object.
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

}  // namespace PhysicsTest
