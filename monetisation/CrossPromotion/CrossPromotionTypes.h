#pragma once
// Names of the house-ad places; the backend's location records use the same names.

namespace TNCrossPromotion {

class CrossPromotionTypes {
public:
    static constexpr const char* AMBIENT = "Ambient";
    static constexpr const char* INTERSTITIAL = "Interstitial";
    static constexpr const char* BANNER = "Banner";
    static constexpr const char* BOOT_INTERS = "Boot";
    static constexpr const char* FEATURED = "Feature";
    static constexpr const char* SETTINGS = "Settings Popup";
};

}  // namespace TNCrossPromotion
