/*
 * Feeds the upgrades written in a scene to the upgrade manager when the component wakes. Awake
 * sends plain entries through Register and the one named by m_offlineEarnings through
 * RegisterOfflineEarnings, then sets the localisation mode. The Reflect functions bind the scene's
 * field names to the members Awake reads, so those members have to be filled before it runs. Two
 * actions are also registered by name for buttons: one moves the saved away time back and asks the
 * manager for an offer, the other adds coins to the bank.
 */
#include "screens/Upgrades/UpgradeRegistrar.h"

#include <memory>

#include "core/Tarnel.h"
#include "core/Utils/TimeUtils.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Reflection.h"
#include "screens/Bank/SimpleBank.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Upgrades/UpgradeManager.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls").
const bool s_registered = [] {
    using E = const Engine::AnimationEvent&;
    // The event's integer is the time away in seconds, so a button carrying 3600 simulates one
    // hour.
    Engine::AnimationEvents::Register<UpgradeRegistrar>(
        "SimulateTimeAway", [](UpgradeRegistrar& r, E e) { r.SimulateTimeAway(e.intParameter); });
    // The registrar is only the target the call is found on; the coins go to the bank, and without
    // a bank the press does nothing.
    Engine::AnimationEvents::Register<UpgradeRegistrar>("AddCoins", [](UpgradeRegistrar&, E e) {
        if (SimpleBank* bank = SimpleBank::Instance()) bank->AddMoney(e.intParameter);
    });
    // The value is unimportant: initialising this constant is what runs the lambda and registers
    // both names.
    return true;
}();

}  // namespace

void UpgradeRegistrar::Entry::Reflect(Engine::FieldList& f) {
    f.Field("name", &Entry::name)
        .Field("data", &Entry::data)
        .Field("defaultLevel", &Entry::defaultLevel);
}

void UpgradeRegistrar::Buttons::Reflect(Engine::FieldList& f) {
    f.Field("adLocationDouble", &Buttons::adLocationDouble)
        .Field("adLocationTriple", &Buttons::adLocationTriple)
        .Field("earningsType", &Buttons::earningsType)
        .Field("ignoreDoubleTargetShowTriple", &Buttons::ignoreDoubleTargetShowTriple)
        .Field("collectButtonDelayTime", &Buttons::collectButtonDelayTime)
        .Field("doubleTripleButtonDelayTime", &Buttons::doubleTripleButtonDelayTime)
        .Field("resetDoubleIgnoreCount", &Buttons::resetDoubleIgnoreCount);
}

void UpgradeRegistrar::Reflect(Engine::FieldList& f) {
    f.Field("m_upgrades", &UpgradeRegistrar::m_upgrades)
        .Field("m_offlineEarnings", &UpgradeRegistrar::m_offlineEarnings)
        .Field("m_offlineButtons", &UpgradeRegistrar::m_offlineButtons)
        .Field("m_buttons", &UpgradeRegistrar::m_buttons)
        .Field("m_minTimeAwayMs", &UpgradeRegistrar::m_minTimeAwayMs)
        .Field("m_maxTimeAwayMs", &UpgradeRegistrar::m_maxTimeAwayMs)
        .Field("m_useLocalisedStrings", &UpgradeRegistrar::m_useLocalisedStrings);
}

// Without a manager nothing is registered or configured, and Awake does not try again later.
void UpgradeRegistrar::Awake() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return;
    for (const Entry& entry : m_upgrades) {
        // The offline entry is picked by name, so m_offlineEarnings has to match an entry's name
        // exactly; otherwise every entry is registered as a plain upgrade.
        if (entry.name != m_offlineEarnings) {
            manager->Register(entry.name, entry.data, entry.defaultLevel);
        } else if (!m_offlineButtons) {
            manager->RegisterOfflineEarnings(entry.name, entry.data, entry.defaultLevel);
        } else {
            // The settings-group form: its times and button settings come with it.
            UpgradeManager::UpgradeSettings settings;
            // Both limits are in milliseconds: the default 60000 is one minute and 7200000 is two
            // hours.
            settings.minTimeAway = m_minTimeAwayMs;
            settings.maxTimeAway = m_maxTimeAwayMs;
            // Cost and value stay default-built here, because UpdateUpgradeData below puts the
            // entry's own data in their place.
            settings.cost = std::make_shared<UpgradeManager::UpgradeSettings::Cost>();
            settings.value = std::make_shared<UpgradeManager::UpgradeSettings::Value>();
            // A separate shared copy, so the settings do not depend on this component's lifetime
            // and later changes to m_buttons do not reach them.
            auto buttons = std::make_shared<UpgradeManager::ButtonSettings>();
            buttons->adLocationDouble = m_buttons.adLocationDouble;
            buttons->adLocationTriple = m_buttons.adLocationTriple;
            buttons->earningsType = m_buttons.earningsType;
            buttons->ignoreDoubleTargetShowTriple = m_buttons.ignoreDoubleTargetShowTriple;
            buttons->collectButtonDelayTime = m_buttons.collectButtonDelayTime;
            buttons->doubleTripleButtonDelayTime = m_buttons.doubleTripleButtonDelayTime;
            buttons->resetDoubleIgnoreCount = m_buttons.resetDoubleIgnoreCount;
            // Has to come before UpdateUpgradeData, which replaces the data of a name already
            // registered and keeps its level.
            manager->RegisterOfflineEarnings(entry.name, settings, buttons, entry.defaultLevel);
            // The curves are the entry's own (a settings group has no manual tables).
            manager->UpdateUpgradeData(entry.name, entry.data);
        }
    }
    manager->Configure(m_useLocalisedStrings);
}

// With a current time of 1000000 and 3600 seconds, the stamp becomes 996400. The manager still
// applies its own limits, so a short time may bring no offer and a long one is capped.
void UpgradeRegistrar::SimulateTimeAway(std::int32_t seconds) {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return;
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeSeconds();
    Tarnel::SetInt(BucketGameplaySubmodule::WHILE_AWAY_TIME_STAMP,
                   static_cast<std::int32_t>(now - seconds));
    // The stamp has to be written first, since the check measures the time away from it.
    manager->CheckOfflineEarnings();
}

ENGINE_REGISTER_COMPONENT(UpgradeRegistrar, "TNGameplay.UpgradeRegistrar");

}  // namespace TNGameplay
