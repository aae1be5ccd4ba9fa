#include "core/Utils/WebImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/RoutineHelper.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/scene/Time.h"
#include "engine/web/ImageHeader.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "settings/GameSettings.h"

namespace TNCore::Utils {

namespace {

namespace fs = std::filesystem;

// Bumped by ResetForTesting so that routines of an earlier test never release a slot twice.
int s_ioGeneration = 0;

/// One counted disk operation, released when the routine holding it ends (also when the
/// routine is destroyed early), so a failed read never leaves the counter raised.
class DiskSlot {
public:
    explicit DiskSlot(int& counter) : m_counter(counter), m_generation(s_ioGeneration) {
        ++m_counter;
    }
    ~DiskSlot() {
        if (m_generation == s_ioGeneration && m_counter > 0) --m_counter;
    }
    DiskSlot(const DiskSlot&) = delete;
    DiskSlot& operator=(const DiskSlot&) = delete;

private:
    int& m_counter;
    int m_generation;
};

template <class F, class... A>
void CallSafely(const F& callback, A&&... args) {
    if (!callback) return;
    // A throwing callback must not leave the tables half updated.
    try {
        callback(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("web image: a callback failed: ") + e.what());
    } catch (...) {
        Engine::Log::Warning("web image: a callback failed");
    }
}

std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& path, std::string& error) {
    // A folder opens as a stream whose first read throws, which would end the load without
    // either callback.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = fs::is_directory(path, ec) ? "the path is a folder, not a file"
                                           : "the file could not be read";
        return std::nullopt;
    }
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Decodes untrusted image bytes with the same limits the download applies.
std::shared_ptr<Engine::Texture2D> DecodeImage(const std::vector<std::uint8_t>& bytes,
                                               const std::string& name, std::string& error) {
    const auto header = Engine::ImageHeader::Read(bytes);
    if (!header) {
        error = "the file is not a PNG or JPEG image";
        return nullptr;
    }
    if (!header->FitsDownloadLimits()) {
        error = "the image is too large";
        return nullptr;
    }
    auto texture = Engine::Texture2D::Decode(bytes.data(), bytes.size(), name, &error);
    if (!texture && error.empty()) error = "the image could not be decoded";
    return texture;
}

double AgeSeconds(const fs::path& path, std::error_code& ec) {
    const auto written = fs::last_write_time(path, ec);
    if (ec) return 0.0;
    return std::chrono::duration<double>(fs::file_time_type::clock::now() - written).count();
}

}  // namespace

std::uint32_t WebImage::TextHash32(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::int64_t WebImage::GetHashCodeInt64(const std::string& url) {
    const auto half = static_cast<std::size_t>(static_cast<float>(url.size()) * 0.5f);
    const std::uint64_t upper = TextHash32(std::string_view(url).substr(0, half));
    const std::uint64_t lower = TextHash32(std::string_view(url).substr(half));
    return static_cast<std::int64_t>((upper << 32) | lower);
}

fs::path WebImage::CacheFilePath(std::int64_t urlKey) {
    return fs::path(Engine::Paths::TemporaryCachePath().string() + CACHE_FILE_PREFIX +
                    std::to_string(urlKey));
}

double WebImage::CacheTimeoutSeconds() {
    double timeout = DEFAULT_CACHE_TIMEOUT;
    auto* access = Revovavo::Instance().GameSettings();
    const std::shared_ptr<TNGameSettings::GameSettings> settings =
        access ? access->GetGameSettings() : nullptr;
    if (settings && settings->webImageSettings) {
        const double configured =
            static_cast<double>(settings->webImageSettings->imageCacheTimeout / 1000);
        timeout = std::max(timeout, configured);
    }
    return timeout;
}

void WebImage::Run(Engine::Routine routine) {
    // After quit the shared runner is gone and nothing more is loaded.
    if (RoutineHelper* runner = RoutineHelper::Instance()) runner->Run(std::move(routine));
}

void WebImage::Request(const std::string& url, Success onSuccess, Failure onFailure,
                       Progress onProgress, const std::string& cancelKey, float timeoutSeconds) {
    std::string fullUrl = url;
    if (s_prefixURL && url.find("http") == std::string::npos) fullUrl = *s_prefixURL + url;
    const std::int64_t urlKey = GetHashCodeInt64(fullUrl);
    if (cancelKey.empty()) return;

    auto cached = s_cachedImages.find(urlKey);
    if (cached != s_cachedImages.end()) {
        if (auto texture = cached->second.weakReference.lock()) {
            CallSafely(onProgress, ProgressResponse{1.f, true});
            CallSafely(onSuccess, ServerImage{texture, true});
            return;
        }
    }

    const fs::path file = CacheFilePath(urlKey);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
        const double age = AgeSeconds(file, ec);
        if (!ec && age < CacheTimeoutSeconds()) {
            Run(LoadImageFromDiskInternal(file, urlKey, fullUrl, std::move(onSuccess),
                                          std::move(onProgress), std::move(onFailure), cancelKey,
                                          true));
            return;
        }
    }
    Run(GetImage(fullUrl, urlKey, std::move(onSuccess), std::move(onProgress), std::move(onFailure),
                 cancelKey, false, timeoutSeconds));
}

void WebImage::LoadImageFromDisk(const std::string& filePath, Success onSuccess, Failure onFailure,
                                 Progress onProgress, const std::string& cancelKey) {
    std::string path = filePath;
    const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) path = path.substr(scheme.size());
    if (cancelKey.empty()) return;
    Run(LoadImageFromDiskInternal(path, GetHashCodeInt64(path), path, std::move(onSuccess),
                                  std::move(onProgress), std::move(onFailure), cancelKey, false));
}

void WebImage::CancelRequest(const std::string& cancelKey) {
    auto it = s_onGoingRequests.find(cancelKey);
    if (it == s_onGoingRequests.end()) return;
    // Forget the key first: an abort must find nothing left to call back.
    auto requests = std::move(it->second);
    s_onGoingRequests.erase(it);
    for (auto& [urlKey, pending] : requests) {
        if (pending.request && !pending.request->IsDone()) pending.request->Abort();
    }
}

bool WebImage::AddRequest(const std::string& cancelKey, std::int64_t urlKey,
                          std::shared_ptr<Engine::WebRequest> request) {
    // Counted, so two requests for one picture under one key each get their answer.
    auto [it, added] = s_onGoingRequests[cancelKey].try_emplace(urlKey);
    ++it->second.count;
    if (request) it->second.request = std::move(request);
    return added;
}

bool WebImage::RemoveRequest(const std::string& cancelKey, std::int64_t urlKey) {
    auto it = s_onGoingRequests.find(cancelKey);
    if (it == s_onGoingRequests.end()) return false;
    auto pair = it->second.find(urlKey);
    if (pair == it->second.end()) return false;
    if (--pair->second.count <= 0) it->second.erase(pair);
    if (it->second.empty()) s_onGoingRequests.erase(it);
    return true;
}

bool WebImage::IsRequestRegistered(const std::string& cancelKey, std::int64_t urlKey) {
    auto it = s_onGoingRequests.find(cancelKey);
    return it != s_onGoingRequests.end() && it->second.count(urlKey) != 0;
}

void WebImage::AddImageToCache(const CacheImage& entry, std::int64_t urlKey) {
    auto [it, added] = s_cachedImages.emplace(urlKey, entry);
    if (!added && it->second.weakReference.expired()) it->second = entry;
}

void WebImage::FinaliseTexture(const std::string& /*url*/, std::int64_t urlKey,
                               const std::shared_ptr<Engine::Texture2D>& texture,
                               const Success& onSuccess, const std::string& cancelKey) {
    CacheImage entry{texture, false, std::chrono::system_clock::now()};
    if (RemoveRequest(cancelKey, urlKey)) CallSafely(onSuccess, ServerImage{texture, false});
    AddImageToCache(entry, urlKey);
}

Engine::Routine WebImage::LoadImageFromDiskInternal(fs::path path, std::int64_t urlKey,
                                                    std::string url, Success onSuccess,
                                                    Progress onProgress, Failure onFailure,
                                                    std::string cancelKey, bool downloadOnFailure) {
    // Registered before waiting for a disk slot, so a cancel while waiting is heard.
    AddRequest(cancelKey, urlKey, nullptr);
    while (s_IO_OperationsCounter >= MAX_IO_OPERATIONS_PER_FRAME) co_await Engine::WaitEndOfFrame{};
    if (!IsRequestRegistered(cancelKey, urlKey)) co_return;  // cancelled: nobody wants it
    DiskSlot slot(s_IO_OperationsCounter);

    std::string error = "the file could not be read";
    std::shared_ptr<Engine::Texture2D> texture;
    if (auto bytes = ReadAll(path, error)) texture = DecodeImage(*bytes, url, error);
    if (texture) {
        FinaliseTexture(url, urlKey, texture, onSuccess, cancelKey);
    } else {
        Engine::Log::Warning("web image: cannot load " + path.string() + ": " + error);
        const bool stillWanted = RemoveRequest(cancelKey, urlKey);
        if (downloadOnFailure) {
            // A damaged cache file is dropped and the picture fetched again.
            std::error_code ec;
            fs::remove(path, ec);
            if (stillWanted)
                Run(GetImage(url, urlKey, onSuccess, onProgress, onFailure, cancelKey, false,
                             -1.f));
        } else if (stillWanted) {
            CallSafely(onFailure, error);
        }
    }
    co_await Engine::WaitEndOfFrame{};
}

Engine::Routine WebImage::GetImage(std::string url, std::int64_t urlKey, Success onSuccess,
                                   Progress onProgress, Failure onFailure, std::string cancelKey,
                                   bool imageOnDisk, float timeoutSeconds) {
    Engine::WebClient* client = Engine::WebClient::Current();
    if (!Engine::WebClient::IsFetchableUrl(url) || !client) {
        CallSafely(onFailure,
                   std::string(client ? "only http and https URLs are fetched" : "no web client"));
        co_return;
    }
    struct Outcome {
        bool done = false;
        std::shared_ptr<Engine::Texture2D> texture;
        std::string error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto request = client->GetTexture(
        url, [outcome](std::shared_ptr<Engine::Texture2D> texture, const std::string& error) {
            outcome->done = true;
            outcome->texture = std::move(texture);
            outcome->error = error;
        });
    // Registered without the request itself: a cancelled download still runs to fill the
    // in-memory table, it only calls nobody.
    AddRequest(cancelKey, urlKey, nullptr);
    float elapsed = 0.f;
    while (true) {
        if (onProgress && IsRequestRegistered(cancelKey, urlKey))
            CallSafely(onProgress, ProgressResponse{request->DownloadProgress(), outcome->done});
        if (outcome->done && !outcome->texture) {
            if (RemoveRequest(cancelKey, urlKey)) CallSafely(onFailure, outcome->error);
            co_return;
        }
        if (outcome->done) {
            // FinaliseTexture has taken this download's registration; taking another here would
            // take one of a later request for the same picture, which then never answered.
            FinaliseTexture(url, urlKey, outcome->texture, onSuccess, cancelKey);
            if (!imageOnDisk) co_await SaveImage(request->Bytes(), urlKey);
            co_return;
        }
        if (timeoutSeconds >= 0.f && elapsed > timeoutSeconds) {
            request->Abort();
            if (RemoveRequest(cancelKey, urlKey)) CallSafely(onFailure, std::string(TIMEOUT_ERROR));
            co_return;
        }
        co_await Engine::WaitFrame{};
        elapsed += Engine::Time::UnscaledDeltaTime();
    }
}

Engine::Routine WebImage::SaveImage(std::vector<std::uint8_t> bytes, std::int64_t urlKey) {
    while (s_IO_OperationsCounter >= MAX_IO_OPERATIONS_PER_FRAME) co_await Engine::WaitEndOfFrame{};
    DiskSlot slot(s_IO_OperationsCounter);
    const fs::path file = CacheFilePath(urlKey);
    {
        // Written beside the file and renamed over it, so a crash never leaves half a picture.
        const fs::path partial = file.string() + ".part";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        std::error_code ec;
        if (out) {
            fs::rename(partial, file, ec);
        } else {
            ec = std::make_error_code(std::errc::io_error);
        }
        if (ec) {
            fs::remove(partial, ec);
            Engine::Log::Warning("web image: cannot write " + file.string());
        }
    }
    TrimDiskCache();
    co_await Engine::WaitEndOfFrame{};
}

void WebImage::TrimDiskCache(std::uintmax_t maxBytes) {
    struct CacheFile {
        fs::path path;
        fs::file_time_type written;
        std::uintmax_t size;
    };
    std::vector<CacheFile> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    const fs::path folder = Engine::Paths::TemporaryCachePath();
    const std::string prefix = std::string(CACHE_FILE_PREFIX).substr(1);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        if (name.find_first_not_of("-0123456789", prefix.size()) != std::string::npos) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const std::uintmax_t size = it->file_size(fileEc);
        const auto written = it->last_write_time(fileEc);
        if (fileEc) continue;
        files.push_back({it->path(), written, size});
        total += size;
    }
    if (total <= maxBytes) return;
    std::sort(files.begin(), files.end(),
              [](const CacheFile& a, const CacheFile& b) { return a.written < b.written; });
    for (const CacheFile& file : files) {
        if (total <= maxBytes) break;
        std::error_code removeEc;
        if (fs::remove(file.path, removeEc)) total -= file.size;
    }
}

void WebImage::ResetForTesting() {
    s_cachedImages.clear();
    s_onGoingRequests.clear();
    s_IO_OperationsCounter = 0;
    s_prefixURL.reset();
    ++s_ioGeneration;
}

}  // namespace TNCore::Utils
