/*
 * Turns each server answer into ad lists grouped by location name. The lists are emptied, every
 * usable hit is joined to its location record and appended in answer order, and the locations
 * named are initialised last. Locations are created on first mention and never removed, so a
 * pointer from GetLocationSettings holds for the manager's lifetime, even when a later answer
 * leaves that list empty.
 */
#include "monetisation/CrossPromotion/CrossPromotionManager.h"

#include <algorithm>

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "engine/io/Log.h"
#include "monetisation/CrossPromotion/CrossPromotionSettingsAccess.h"

namespace TNCrossPromotion {

using TNServer::Requests::CrossPromotionAd;
using TNServer::Requests::CrossPromotionLocationInfo;

CrossPromotionManager::~CrossPromotionManager() {
    // The handler captures this object, so it has to leave the shared event before the object is
    // gone.
    if (m_subscribed) TNServer::ServerEvents::NewPlayer.Remove(Engine::HandlerKey(this));
}

void CrossPromotionManager::Initialise() {
    // Videos past their age go before anything asks for them.
    m_cache.LoadListFromDisk();
    m_cache.CleanOutDates();
    // A repeated Initialise must not add the handler a second time.
    if (!m_subscribed) {
        TNServer::ServerEvents::NewPlayer.Add(
            Engine::HandlerKey(this),
            [this](const std::shared_ptr<TNServer::Requests::Player>& p) { HandleNewPlayer(p); });
        m_subscribed = true;
    }
    m_server = std::make_unique<TNServer::Requests::CrossPromotionServer>(this);
    // The request comes last because a cached answer is handled inside this call and already needs
    // the cache.
    m_server->GetCrossPromotion(0);
}

void CrossPromotionManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    if (m_server) m_server->GetCrossPromotion(0);
}

std::int64_t CrossPromotionManager::MaxWaitTime() {
    return CurrentCrossPromotionSettings()->GetMaxAdDownloadSeconds();
}

void CrossPromotionManager::GetCrossPromotionSuccess(
    const TNServer::ResponseObjectHandler& answer) {
    HandleCrossPromotionResponse(answer);
}

void CrossPromotionManager::GetCrossPromotionCache(const TNServer::ResponseObjectHandler& answer) {
    HandleCrossPromotionResponse(answer);
}

void CrossPromotionManager::HandleCrossPromotionResponse(
    const TNServer::ResponseObjectHandler& answer) {
    ClearLocationAds();
    std::vector<std::string> names;
    for (const std::string& id : answer.GetOrder()) {
        auto ad = answer.GetHit<CrossPromotionAd>(id);
        if (!ad) {
            Engine::Log::Warning("cross-promotion: hit '" + id + "' is not a house ad; skipped");
            continue;
        }
        auto record = ad->locationId
                          ? answer.GetHelperObject<CrossPromotionLocationInfo>(*ad->locationId)
                          : nullptr;
        if (!record || !record->name || record->name->empty()) {
            Engine::Log::Warning("cross-promotion: ad '" + id + "' names location '" +
                                 ad->locationId.value_or("") +
                                 "', which the answer does not hold; skipped");
            continue;
        }
        const std::string& name = *record->name;
        // Ads for places A, B, A leave A, B here, so Init runs once for each location.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        // The name refers into the record, so it must not be used after this call, which may drop
        // the last reference.
        AddLocation(name, std::move(record), std::move(ad));
    }
    m_cache.LoadListFromDisk();
    // Init judges whether the list has changed, so it waits until every ad is in; a half-filled
    // list would count as changed and restart the rotation at 0.
    for (const std::string& name : names) m_locationInfo.at(name)->Init();
}

CrossPromotionLocation* CrossPromotionManager::GetLocationSettings(const std::string& name) const {
    auto it = m_locationInfo.find(name);
    return it == m_locationInfo.end() ? nullptr : it->second.get();
}

bool CrossPromotionManager::CanShowCrossPromotionAtLocation(const std::string& name) const {
    const CrossPromotionLocation* location = GetLocationSettings(name);
    return location && location->CanShow();
}

void CrossPromotionManager::AddLocation(const std::string& name,
                                        std::shared_ptr<CrossPromotionLocationInfo> record,
                                        std::shared_ptr<CrossPromotionAd> ad) {
    if (auto* existing = GetLocationSettings(name)) {
        // For a known name the record passed in is let go, and only the ad is kept.
        existing->AddAd(std::move(ad));
        return;
    }
    std::vector<std::shared_ptr<CrossPromotionAd>> ads;
    ads.push_back(std::move(ad));
    m_locationInfo.emplace(name, std::make_unique<CrossPromotionLocation>(
                                     name, std::move(record), std::move(ads), &m_cache));
}

void CrossPromotionManager::ClearLocationAds() {
    for (auto& [name, location] : m_locationInfo) location->ClearAds();
}

}  // namespace TNCrossPromotion
