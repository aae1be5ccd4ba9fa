#pragma once
// The game's save-data scene object: adds the game's two buckets to the save store.

#include "core/Interface/SaveDataInterface.h"

class ProjectSaveDataInterface : public TNCore::Interface::SaveDataInterface {
public:
    /// Appends BucketGameplaySubmodule, then BucketGameplay.
    void CreateProjectBuckets(
        std::vector<std::unique_ptr<TNCore::SaveData::BucketBase>>& buckets) override;
};
