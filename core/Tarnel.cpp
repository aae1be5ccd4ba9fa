#include "core/Tarnel.h"

using TNCore::Revovavo;

void Tarnel::ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText) {
    if (auto* core = Revovavo::Instance().Core())
        core->ShowPopUpInfo(std::move(onClosed), overrideBodyText);
}

bool Tarnel::CheckCanPlay(std::function<void()> onClosed) {
    auto* core = Revovavo::Instance().Core();
    // As the access object: no gate, nothing to block on.
    return core ? core->CheckForConnectionToPlay(std::move(onClosed)) : true;
}

bool Tarnel::IsInAirplaneMode() {
    auto* core = Revovavo::Instance().Core();
    return core && core->IsAirplaneMode();
}

TNGameSettings::GameSettings* Tarnel::GetGameSettings() {
    auto* settings = Revovavo::Instance().GameSettings();
    return settings ? settings->GetGameSettings() : nullptr;
}

std::string Tarnel::GetLocalisedText(const std::string& key) {
    auto* localisation = Revovavo::Instance().Localisation();
    return localisation ? localisation->GetLocalisedString(key) : std::string();
}

std::string Tarnel::GetLocalisedText(const std::string& key,
                                     const std::vector<std::string>& arguments) {
    return FormatComposite(GetLocalisedText(key), arguments);
}

std::string Tarnel::FormatComposite(const std::string& pattern,
                                    const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            // {index} or {index,alignment} / {index:format}: only the index is honoured.
            std::size_t j = i + 1;
            std::size_t index = 0;
            bool digits = false;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && index < 100000) {
                index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                digits = true;
                ++j;
            }
            std::size_t close = pattern.find('}', j);
            const bool wellFormed = digits && close != std::string::npos &&
                                    (close == j || pattern[j] == ',' || pattern[j] == ':');
            if (wellFormed && index < arguments.size()) {
                out += arguments[index];
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

void Tarnel::SendEvent(const std::string& eventName) {
    if (auto* analytics = Revovavo::Instance().Analytics()) analytics->SendEvent(eventName);
}

void Tarnel::SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                                  ProgressState state, std::int32_t score) {
    if (auto* analytics = Revovavo::Instance().Analytics())
        analytics->SendProgressionEvent(level, stage, phase, state, score);
}

void Tarnel::PlaySFX(const TNAudio::AudioClipReference& clip, std::uint64_t delayMs, bool force,
                     bool looping, std::function<void()> onFinished, int channel, float pitch) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlaySFX(clip, delayMs, force, looping, std::move(onFinished), channel, pitch);
}

void Tarnel::PlayMusic(const TNAudio::AudioClipReference& clip, std::uint64_t delayMs, bool force,
                       bool looping, std::function<void()> onFinished, int channel, float pitch) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlayMusic(clip, delayMs, force, looping, std::move(onFinished), channel, pitch);
}

void Tarnel::PlayOneShotSFX(const TNAudio::AudioClipReference& clip, float volume, int channel,
                            float pitch) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->PlayOneShotSFX(clip, volume, channel, pitch);
}

void Tarnel::StopSFX(int channel) {
    if (auto* audio = Revovavo::Instance().Audio()) audio->Stop(channel);
}

void Tarnel::SetChannelVolume(int channel, float volume) {
    if (auto* audio = Revovavo::Instance().Audio()) audio->SetChannelVolume(channel, volume);
}

void Tarnel::SetChannelVolumeInTime(int channel, float volume, float seconds) {
    if (auto* audio = Revovavo::Instance().Audio())
        audio->SetChannelVolumeInTime(channel, volume, seconds);
}

void Tarnel::TriggerHaptics(HapticType type) {
    if (auto* haptics = Revovavo::Instance().Haptics()) haptics->Trigger(type);
}

void Tarnel::EnableBannerAds(bool enabled) {
    if (auto* ads = Revovavo::Instance().Ads()) ads->SetBannerAdsEnabled(enabled);
}

void Tarnel::ShowInterstitialAd(const std::string& location, std::function<void()> onFinished) {
    if (auto* ads = Revovavo::Instance().Ads())
        ads->ShowInterstitialAd(location, std::move(onFinished));
}

void Tarnel::ShowRateUs() {
    if (auto* rating = Revovavo::Instance().Rating()) rating->TryShowRatingPopUp();
}

void Tarnel::TryToShowSpecialOfferAtLocation(const std::string& location) {
    if (auto* market = Revovavo::Instance().Market())
        market->TryToShowSpecialOfferAtLocation(location, true);
}
