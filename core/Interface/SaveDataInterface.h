#pragma once
// Scene object through which the save store asks the game for its own buckets. The game derives
// from it and fills the list; the start-up sequence hands it to SaveDataManager::Initialise.

#include <memory>
#include <vector>

#include "core/SaveData/SaveDataManager.h"
#include "engine/scene/Component.h"

namespace TNCore::Interface {

class SaveDataInterface : public Engine::Behaviour, public SaveData::SaveDataManager::IDelegate {
public:
    /// Appends the game's buckets, in the order they are created, loaded and saved.
    void CreateProjectBuckets(
        std::vector<std::unique_ptr<SaveData::BucketBase>>& buckets) override = 0;
};

}  // namespace TNCore::Interface
