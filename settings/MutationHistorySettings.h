#pragma once
// Settings group "mutationHistorySettings": batching of the economy's transaction journal.

#include <algorithm>
#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct MutationHistorySettings : TNServer::ServerObjectBase {
    /// Longest time a journal batch stays open, milliseconds.
    std::int32_t defaultTimeOut = 10;
    /// Largest number of positive changes in one batch.
    std::int32_t defaultPositiveMutationsCount = 10;

    static constexpr std::int32_t MIN_TIME_OUT = 10000;
    static constexpr std::int32_t MIN_POSITIVE_MUTATIONS = 10;
    /// What the journal applies: never less than 10000 ms and 10 changes.
    std::int32_t GetEffectiveTimeOut() const { return std::max(defaultTimeOut, MIN_TIME_OUT); }
    std::int32_t GetEffectivePositiveMutationsCount() const {
        return std::max(defaultPositiveMutationsCount, MIN_POSITIVE_MUTATIONS);
    }

    void AddMappings() override {
        AddMapping("defaultTimeOut", &MutationHistorySettings::defaultTimeOut);
        AddMapping("defaultPositiveMutationsCount",
                   &MutationHistorySettings::defaultPositiveMutationsCount);
    }
};

}  // namespace TNGameSettings
