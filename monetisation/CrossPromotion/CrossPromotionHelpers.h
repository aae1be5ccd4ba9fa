#pragma once
// Small shared steps of the house-ad components: the network check, the button sound, opening
// an ad's link and sending its analytics events.

#include <string>
#include <vector>

namespace TNCrossPromotion::Helpers {

/// Any network path at all; without a reachability bridge the platform is taken as online.
bool HasInternet();
/// The sound list's ButtonNegative clip on the effects channel.
void PlayButtonSound();
/// Hands an ad's link to the link opener; an empty link or one of another scheme than http(s),
/// mailto or the store's is refused here with a log line and opens nothing.
bool OpenAdLink(const std::string& url);
/// Sends `event` with the ad's "name" and, when given, the owner's "location".
void SendAdEvent(const std::string& event, const std::string& adName,
                 const std::string* analyticsLocation);

}  // namespace TNCrossPromotion::Helpers
