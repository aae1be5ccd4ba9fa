/*
 * Maps the level documents' fields to their backend keys and sends the request that fetches them.
 * LevelServer::GetLevels sets the options and cache searches, and LevelRequest builds the request
 * and queues it with three callbacks. Each callback goes through Deliver, which calls the delegate
 * only if it still exists. Fetched and cached answers take the same path, so a delegate must
 * accept more than one success.
 */
#include "gameplay/Levels/GameRequests.h"

#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"

// The strings are the backend's field names and must match its documents, whatever the members are
// called. The base class adds its own mappings first.
void GameRequests::Level::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("client_id", &Level::clientId);
    AddMapping("max_indicator_size", &Level::maxIndicatorSize);
    AddMapping("shot_count", &Level::shotCount);
    AddMapping("min_completion_percentage", &Level::minCompletionPercentage);
    AddMapping("indicator_sensitivity", &Level::indicatorSensitivity);
}

void GameRequests::LevelOrder::AddMappings() {
    ServerObjectDocument::AddMappings();
    AddMapping("ordered_level_ids", &LevelOrder::orderedLevelIDs);
}

GameRequests::LevelServer::LevelServer(std::weak_ptr<IDelegate*> delegate)
    : BaseServer("GameRequests.LevelServer"), m_delegate(std::move(delegate)) {}

// The weak pointer tracks a handle that holds the delegate's address, not the delegate itself, so
// there are two checks: the handle must still exist, and the address in it must not have been set
// to null by its owner. The lock keeps the handle alive during the call.
void GameRequests::LevelServer::Deliver(const std::weak_ptr<IDelegate*>& delegate,
                                        const std::function<void(IDelegate&)>& call) {
    if (auto held = delegate.lock(); held && *held) call(**held);
}

void GameRequests::LevelServer::GetLevels() {
    TNServer::Requests::BaseOptions options;
    options.cacheTimeOut = CACHE_TIME_OUT;
    options.requestGroupId = GetRequestGroup();
    const auto hits = TNServer::CacheSearchCriteria::Of<GameRequests::Level>();
    const std::vector<TNServer::CacheSearchCriteria> helpers = {
        TNServer::CacheSearchCriteria::Of<GameRequests::LevelOrder>()};
    // The callbacks capture this copy of the handle instead of the server, because they may run
    // after the server has been destroyed. Capturing `this` to reach m_delegate would then read
    // freed memory.
    std::weak_ptr<IDelegate*> target = m_delegate;
    LevelRequest::GetLevels(
        options, hits, helpers,
        [target](const TNCore::Utils::JsonTable& error) {
            Deliver(target, [&](IDelegate& d) { d.GetLevelsFail(error); });
        },
        [target](const TNServer::ResponseObjectHandler& answer) {
            Deliver(target, [&](IDelegate& d) { d.GetLevelsSuccess(answer); });
        },
        [target](const TNServer::ResponseObjectHandler& answer) {
            Deliver(target, [&](IDelegate& d) { d.GetLevelsSuccess(answer); });
        });
}

void GameRequests::LevelServer::GetLevelsSuccessCallback(
    const TNServer::ResponseObjectHandler& answer) {
    Deliver(m_delegate, [&](IDelegate& d) { d.GetLevelsSuccess(answer); });
}

void GameRequests::LevelServer::CacheCallBack(const TNServer::ResponseObjectHandler& answer) {
    Deliver(m_delegate, [&](IDelegate& d) { d.GetLevelsSuccess(answer); });
}

void GameRequests::LevelServer::GetLevelsFailedCallback(const TNCore::Utils::JsonTable& error) {
    Deliver(m_delegate, [&](IDelegate& d) { d.GetLevelsFail(error); });
}

TNServer::Request GameRequests::LevelRequest::Build(
    const TNServer::Requests::BaseOptions& options,
    const TNServer::CacheSearchCriteria& hitCacheSearch,
    const std::vector<TNServer::CacheSearchCriteria>& helperCacheSearch) {
    TNServer::Request request;
    request.method = "GET";
    request.endpoint = ENDPOINT;
    request.hitCacheSearch = hitCacheSearch;
    request.helperCacheSearch = helperCacheSearch;
    request.cacheToDisk = true;
    // Only the options' arguments go into the request itself; the request group and cache time-out
    // are handed to AddRequest separately.
    options.UpdateArgs(request.requestData.args);
    return request;
}

void GameRequests::LevelRequest::GetLevels(
    const TNServer::Requests::BaseOptions& options,
    const TNServer::CacheSearchCriteria& hitCacheSearch,
    const std::vector<TNServer::CacheSearchCriteria>& helperCacheSearch,
    TNServer::IBackendClient::ErrorCallback onError,
    TNServer::IBackendClient::ResponseCallback onSuccess,
    TNServer::IBackendClient::ResponseCallback onCache) {
    // Without a backend client none of the three callbacks runs, so a caller can't count on
    // hearing back. The callbacks are moved into the queue, and a missing group id is passed as an
    // empty string.
    auto* access = TNCore::Revovavo::Instance().Server();
    if (!access) return;
    access->AddRequest(Build(options, hitCacheSearch, helperCacheSearch),
                       options.requestGroupId.value_or(std::string()), std::move(onError),
                       std::move(onSuccess), std::move(onCache), options.cacheTimeOut,
                       RESPONSE_TIME_OUT);
}
