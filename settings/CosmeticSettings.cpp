#include "settings/CosmeticSettings.h"

#include <algorithm>

namespace TNGameSettings {

void GameSettings::CosmeticSettings::SortCosmeticOrder() {
    if (!cosmeticOrder) return;
    // Entries cannot be null after a parse, but a record built in code might hold one: those go
    // last instead of being dereferenced.
    std::stable_sort(cosmeticOrder->begin(), cosmeticOrder->end(),
                     [](const std::shared_ptr<OrderableClientID>& a,
                        const std::shared_ptr<OrderableClientID>& b) {
                         if (!a || !b) return a && !b;
                         return a->CompareTo(*b) < 0;
                     });
}

}  // namespace TNGameSettings
