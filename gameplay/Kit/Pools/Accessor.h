#pragma once
// A list held by a scene singleton together with a saved "current" index: the index lives in the
// save store (a bucketed value) or in the plain preferences, under keys the deriving class gives.
// Reads past the end loop over the whole list or over its last X items, or clamp to the last one.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Tarnel.h"
#include "core/Utils/SceneSingleton.h"
#include "engine/io/Preferences.h"
#include "gameplay/Kit/ListExtensions.h"

namespace TNGameplay {

template <class T, class D>
class Accessor : public TNCore::Utils::SceneSingleton<D> {
public:
    void SetList(std::vector<T> list) { m_list = std::move(list); }
    void Add(const T& item) { m_list.push_back(item); }
    void Add(const std::vector<T>& items) {
        m_list.insert(m_list.end(), items.begin(), items.end());
    }
    /// Removes the first equal item.
    void Remove(const T& item) {
        auto found = std::find(m_list.begin(), m_list.end(), item);
        if (found != m_list.end()) m_list.erase(found);
    }
    void Remove(const std::vector<T>& items) {
        for (const T& item : items) Remove(item);
    }
    const std::vector<T>& GetList() const { return m_list; }
    std::optional<T> GetRandom() const { return ListExtensions::GetRandom(m_list); }

    std::int32_t GetIndex(std::int32_t defaultValue) const {
        if (m_useBuckets) return Tarnel::GetInt(m_saveKey, defaultValue, m_saveSubKey);
        return Engine::Preferences::Default().GetInt(m_saveKey + m_saveSubKey, defaultValue);
    }
    void SetIndex(std::int32_t value) {
        if (m_useBuckets) {
            Tarnel::SetInt(m_saveKey, value, m_saveSubKey);
        } else {
            Engine::Preferences::Default().SetInt(m_saveKey + m_saveSubKey, value);
        }
    }
    void IncrementIndex(std::int32_t increment) { SetIndex(GetIndex(0) + increment); }

    /// The item for `index` after looping or clamping; none for an empty list or, without
    /// looping, for an index outside the list.
    std::optional<T> Get(std::int32_t index) const {
        const int count = static_cast<int>(m_list.size());
        if (count == 0) return std::nullopt;
        if (m_loop) {
            // A step below 1 would never bring the index back into the list: loop over all of it.
            if (m_loopLastX >= 1) {
                // Steps back by whole multiples of m_loopLastX in one go.
                if (index > count - 1) {
                    const std::int64_t over = std::int64_t{index} - (count - 1);
                    const std::int64_t steps = (over + m_loopLastX - 1) / m_loopLastX;
                    index = static_cast<std::int32_t>(std::int64_t{index} - steps * m_loopLastX);
                }
            } else {
                index %= count;
            }
            index = std::clamp(index, 0, count - 1);
        } else if (m_clamp) {
            index = std::min(index, count - 1);
        }
        if (index < 0 || index >= count) return std::nullopt;
        return m_list[static_cast<std::size_t>(index)];
    }
    std::optional<T> GetCurrent() const { return Get(GetIndex(0)); }

    // Editor-set fields.
    std::vector<T> m_list;
    bool m_clamp = false;
    bool m_loop = true;
    std::int32_t m_loopLastX = -1;

protected:
    void Init() override {
        m_saveKey = SetIndexSaveKey();
        m_saveSubKey = SetIndexSaveSubKey();
        m_useBuckets = UseBuckets();
    }
    virtual std::string SetIndexSaveKey() { return {}; }
    virtual std::string SetIndexSaveSubKey() { return {}; }
    virtual bool UseBuckets() { return false; }

    std::string m_saveKey;
    std::string m_saveSubKey;
    bool m_useBuckets = false;
};

}  // namespace TNGameplay
