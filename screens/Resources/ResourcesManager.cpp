/*
 * Holds the resource amounts in a map that mirrors the preferences store. Registration loads an
 * amount into the map; Add, OverrideValue and Purchase all end in Store, which writes the
 * preferences, updates the map and raises the event. Keeping that single path is what keeps saved
 * value, map and listeners in step. Buttons reach Add and Purchase through operations registered
 * by name.
 */
#include "screens/Resources/ResourcesManager.h"

#include <limits>

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"
#include "gameplay/Kit/PreferencesExtension.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/Widgets/SavedNumbers.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls"): the string names the resource, the int the amount.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<ResourcesManager>(
        "AddResource", [](ResourcesManager& m, E e) { m.Add(e.stringParameter, e.intParameter); });
    Engine::AnimationEvents::Register<ResourcesManager>(
        "PurchaseResource",
        [](ResourcesManager& m, E e) { m.Purchase(e.stringParameter, e.intParameter); });
    return true;
}();

}  // namespace

void ResourcesManager::Reflect(Engine::FieldList& f) {
    f.Field("m_registerOnInit", &ResourcesManager::m_registerOnInit);
}

void ResourcesManager::Init() {
    for (const std::string& id : m_registerOnInit) RegisterResource(id);
}

ResourcesManager::ValueChanged& ResourcesManager::ResourceValueChanged() {
    static ValueChanged s_event;
    return s_event;
}

void ResourcesManager::SendResourceValueChanged(const std::string& id, std::int64_t amount) {
    ResourceValueChanged().Invoke(id, amount);
}

void ResourcesManager::RegisterResource(const std::string& id) {
    // Loading again would announce the same id twice, so a repeat stops here and the amount in the
    // map stands.
    if (m_resourcesValues.count(id)) {
        Engine::Log::Warning("resource \"" + id + "\" is already registered");
        return;
    }
    const std::int64_t amount = SavedNumbers::GetLong(PREFS_RESOURCE + id, 0);
    m_resourcesValues[id] = amount;
    SendResourceValueChanged(id, amount);
}

// Only logs; the caller carries on, and its Store then enters the id in the map.
void ResourcesManager::CheckRegistered(const std::string& id) const {
    if (!m_resourcesValues.count(id))
        Engine::Log::Warning("resource \"" + id + "\" is used before it was registered");
}

std::int64_t ResourcesManager::GetResource(const std::string& id) const {
    // Uses find rather than operator[], which would insert the id and make a mere read count as
    // registration.
    auto it = m_resourcesValues.find(id);
    return it == m_resourcesValues.end() ? 0 : it->second;
}

void ResourcesManager::Store(const std::string& id, std::int64_t amount) {
    PreferencesExtension::SetLong(PREFS_RESOURCE + id, amount);
    m_resourcesValues[id] = amount;
    // Announced last, so a listener that calls GetResource already sees the new amount.
    SendResourceValueChanged(id, amount);
}

void ResourcesManager::Add(const std::string& id, std::int64_t value) {
    CheckRegistered(id);
    Store(id, SimpleBank::SaturatingAdd(GetResource(id), value));
}

// Skips CheckRegistered, so an id that is not registered yet is entered without a warning.
void ResourcesManager::OverrideValue(const std::string& id, std::int64_t amount) {
    Store(id, amount);
}

bool ResourcesManager::Purchase(const std::string& id, std::int64_t cost) {
    CheckRegistered(id);
    const std::int64_t amount = GetResource(id);
    // A cost equal to the amount passes: 30 out of 30 leaves 0, while 31 is refused before
    // anything is stored.
    if (amount < cost) return false;
    // Spending is adding the negated cost: 100 with cost 30 becomes 70. The smallest 64-bit value
    // has no positive counterpart and negating it would overflow, so the largest value stands in
    // for it.
    Store(id, SimpleBank::SaturatingAdd(amount, cost == std::numeric_limits<std::int64_t>::min()
                                                    ? std::numeric_limits<std::int64_t>::max()
                                                    : -cost));
    return true;
}

ENGINE_REGISTER_COMPONENT(ResourcesManager, "TNGameplay.ResourcesManager");

}  // namespace TNGameplay
