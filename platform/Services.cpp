#include "platform/Services.h"

namespace Platform {

std::mutex& Services::Mutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

std::unordered_map<std::type_index, std::shared_ptr<void>>& Services::Map() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> s_map;
    return s_map;
}

void Services::Reset() {
    // Released outside the lock: a bridge's destructor may look other bridges up.
    std::unordered_map<std::type_index, std::shared_ptr<void>> old;
    {
        std::lock_guard lock(Mutex());
        old.swap(Map());
    }
}

}  // namespace Platform
