#pragma once
// Save bucket "Audio": the audio manager's music and sound-effect switches.

#include "core/SaveData/BucketBase.h"

namespace TNCore::SaveData {

class BucketAudio : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "Audio";
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";  // bool
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";      // bool

    std::string GetBucketKey() const override { return BUCKET_KEY; }

    void AddKeys(ValueKeyMap& keys) override {
        BucketBase::AddKeys(keys);
        keys.Add(MUSIC_ENABLED, this);
        keys.Add(SFX_ENABLED, this);
    }
};

}  // namespace TNCore::SaveData
