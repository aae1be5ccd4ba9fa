#pragma once
// Registers editor-set upgrades with the upgrade manager when it wakes, optionally one of them
// as the offline-earnings upgrade with its reward buttons' settings, and configures the
// manager. Nothing in the game registers upgrades; a scene that wants them holds one of these.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "screens/Upgrades/UpgradeData.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class UpgradeRegistrar : public Engine::Behaviour {
public:
    struct Entry {
        static void Reflect(Engine::FieldList& f);
        std::string name;
        UpgradeData data;
        std::int32_t defaultLevel = 0;
    };
    /// The reward buttons' settings as a scene writes them (times as the settings group has
    /// them: the video delay in milliseconds, the collect delay in seconds).
    struct Buttons {
        static void Reflect(Engine::FieldList& f);
        std::string adLocationDouble;
        std::string adLocationTriple;
        std::string earningsType;
        std::int32_t ignoreDoubleTargetShowTriple = 0;
        std::int64_t collectButtonDelayTime = 0;
        std::int64_t doubleTripleButtonDelayTime = 0;
        bool resetDoubleIgnoreCount = false;
    };

    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    /// Moves the saved offline time stamp `seconds` into the past and checks for earnings, as
    /// a resume after that long away would.
    void SimulateTimeAway(std::int32_t seconds);

    std::vector<Entry> m_upgrades;
    /// The entry that earns while away; empty: none.
    std::string m_offlineEarnings;
    bool m_offlineButtons = false;
    Buttons m_buttons;
    std::int64_t m_minTimeAwayMs = 60000;
    std::int64_t m_maxTimeAwayMs = 7200000;
    bool m_useLocalisedStrings = false;
};

}  // namespace TNGameplay
