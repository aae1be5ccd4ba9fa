#pragma once
// Named 64-bit resource counters (coins, gems, ...), each kept in the preferences store as
// decimal text under "Resource_" + id and announced on every change. A resource must be
// registered before use; an id that never was reads as 0, and changing it registers it (logged).
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Event.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class ResourcesManager : public TNCore::Utils::SceneSingleton<ResourcesManager> {
public:
    static constexpr const char* PREFS_RESOURCE = "Resource_";
    using ValueChanged = Engine::Event<const std::string&, std::int64_t>;

    static ValueChanged& ResourceValueChanged();
    static void SendResourceValueChanged(const std::string& id, std::int64_t amount);

    static void Reflect(Engine::FieldList& f);
    /// Registers the ids of m_registerOnInit (none unless a scene lists them).
    void Init() override;
    /// Loads the stored amount (0 when none, or when the stored text is not a number: logged)
    /// and announces it. A second registration of an id is ignored and logged.
    void RegisterResource(const std::string& id);
    std::int64_t GetResource(const std::string& id) const;
    bool CanAfford(const std::string& id, std::int64_t cost) const {
        return GetResource(id) >= cost;
    }
    void Add(const std::string& id, std::int64_t value);
    void OverrideValue(const std::string& id, std::int64_t amount);
    /// False and nothing changes when the amount is below the cost.
    bool Purchase(const std::string& id, std::int64_t cost);

    /// Resource ids registered when the manager initialises (editor-set).
    std::vector<std::string> m_registerOnInit;

private:
    void Store(const std::string& id, std::int64_t amount);
    void CheckRegistered(const std::string& id) const;

    std::map<std::string, std::int64_t> m_resourcesValues;
};

}  // namespace TNGameplay
