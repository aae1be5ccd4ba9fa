/*
 * Creates the save buckets as fresh objects, passes their ownership to the caller's list, and
 * registers the component under its plain, unqualified name.
 */
#include "screens/ProjectSaveDataInterface.h"

#include "engine/scene/Reflection.h"
#include "gameplay/BucketGameplay.h"
#include "screens/BucketGameplaySubmodule.h"

void ProjectSaveDataInterface::CreateProjectBuckets(
    std::vector<std::unique_ptr<TNCore::SaveData::BucketBase>>& buckets) {
    buckets.push_back(std::make_unique<BucketGameplaySubmodule>());
    buckets.push_back(std::make_unique<BucketGameplay>());
}

ENGINE_REGISTER_COMPONENT(ProjectSaveDataInterface, "ProjectSaveDataInterface");
