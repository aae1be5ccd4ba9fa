/*
 * Gives every object its number and shared life cell, and passes destruction to the current World;
 * without a World, both destroy calls do nothing.
 */
#include "engine/scene/Object.h"

#include "engine/scene/World.h"

namespace Engine {
namespace {
int s_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<Object*>(this)), m_instanceId(s_nextInstanceId++) {}

Object::~Object() {
    *m_life = nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (World* w = World::Current()) w->ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (World* w = World::Current()) w->DestroyNow(object);
}

}  // namespace Engine
