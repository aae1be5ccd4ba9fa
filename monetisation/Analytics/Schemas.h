/*
 * Gives each kind of analytics event a class whose constructor takes the values known at the start
 * and whose setters add those that come later. The classes hold no fields of their own: all values
 * go into the dictionary kept by BaseSchema, from which the few getters here also read. Callers
 * build a schema, call the setters they need and then read the data through BaseSchema.
 */
#pragma once
// The schema classes of the typed analytics pipeline.

#include <cstdint>
#include <string>

#include "monetisation/Analytics/BaseSchema.h"

namespace TNAnalytics {

/// What the "player_created" schema reports of the device.
struct DeviceDescription {
    std::string model;
    std::string operatingSystem;
    std::string processorType;
    // Dots per inch. At 0 or below, no diagonal can be worked out: the size is reported as 0 and
    // the device type as "MOBILE".
    float screenDpi = 0.f;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t systemMemoryMegabytes = 0;

    /// This device: the screen in pixels, the desktop's nominal 96 DPI, the system's name and
    /// release, its processor and its memory.
    static DeviceDescription Current();
};

class PlayerCreatedSchema : public BaseSchema {
public:
    // In inches; only a larger diagonal is reported as "TABLET".
    static constexpr float TABLET_DIAGONAL_INCHES = 6.75f;
    PlayerCreatedSchema();
    explicit PlayerCreatedSchema(const DeviceDescription& device);
};

// Uses the same event name as PlayerCreatedSchema, "player_created", but adds only the country to
// the common entries, none of the device values.
class PlayerCreatedCountrySchema : public BaseSchema {
public:
    explicit PlayerCreatedCountrySchema(const std::string& countryCode);
};

class PlayerInteractionSchema : public BaseSchema {
public:
    // The enumerator's name is what gets reported, so renumbering does not change the data, while
    // a new action needs a matching text in the constructor's switch.
    enum class InteractionAction { TOGGLED = 0 };
    /// The action is stored by its name ("TOGGLED").
    PlayerInteractionSchema(const std::string& context, InteractionAction action,
                            std::int32_t value);
};

class PlayerNotificationSchema : public BaseSchema {
public:
    enum class PushNotificationAcceptance { ACCEPTED = 0, REJECTED = 1 };
    explicit PlayerNotificationSchema(PushNotificationAcceptance acceptance);
};

class PlayerPopupSchema : public BaseSchema {
public:
    explicit PlayerPopupSchema(const std::string& popupType);
    void SetCloseType(const std::string& closeType);
    void SetValue(std::int32_t value);
};

class ProgressionSchema : public BaseSchema {
public:
    explicit ProgressionSchema(const std::string& itemName);
    void SetDescription(const std::string& description);
    void SetValue(std::int32_t value);
};

class RewardAdOfferedSchema : public BaseSchema {
public:
    RewardAdOfferedSchema();
    std::int32_t OfferedCount() const;
    void SetOfferedCount(std::int32_t count);
};

// Common part of the three ad events, which differ only in their event name. The interaction, bid
// and provider entries are absent until their setters are called.
class AdSchema : public BaseSchema {
public:
    void SetInteractionShown();
    void SetInteractionClicked();
    void SetInteractionClosed();
    void SetBidUSD(float bid);
    void SetAdProvider(const std::string& provider);

protected:
    // Protected, so that ad events are created only through a derived class that supplies the
    // event name.
    AdSchema(std::string eventName, const std::string& mediator);
};

class AdInterstitialSchema : public AdSchema {
public:
    explicit AdInterstitialSchema(const std::string& mediator);
};
class AdBannerSchema : public AdSchema {
public:
    explicit AdBannerSchema(const std::string& mediator);
};
class AdRewardSchema : public AdSchema {
public:
    explicit AdRewardSchema(const std::string& mediator);
};

class CurrencyTransactionSchema : public BaseSchema {
public:
    // SOFT currencies are told apart by their code; HARD is reported as a single currency and the
    // code is ignored.
    enum class CurrencyType { SOFT = 0, HARD = 1 };
    CurrencyTransactionSchema(CurrencyType type, const std::string& currencyCode,
                              std::int32_t change, std::int32_t newBalance,
                              const std::string& description);
};

class GameItemSchema : public BaseSchema {
public:
    GameItemSchema(const std::string& itemId, std::int32_t quantity, const std::string& context);
};

class GameOverStatsSchema : public BaseSchema {
public:
    enum class CompletedStatus { SUCCESS = 0, FAILED = 1, RETRY = 2 };
    // Either id may be empty, which leaves its entry out; the outcome, object and reward entries
    // appear only once their setters have run.
    GameOverStatsSchema(const std::string& levelId, const std::string& stageId,
                        std::int32_t levelNumber, std::int32_t stageNumber);
    void SetCompletedStatus(CompletedStatus status);
    void SetEnvironmentObjectID(const std::string& id);
    void SetPlayerObjectID(const std::string& id);
    std::int32_t EnvironmentObjectDamage() const;
    void SetEnvironmentObjectDamage(std::int32_t damage);
    std::int32_t EnvironmentObjectHealth() const;
    void SetEnvironmentObjectHealthValue(std::int32_t health);
    /// As written, this setter stores the damage entry.
    void SetEnvironmentObjectHealth(std::int32_t damage);
    void SetRewardUsed(bool used);
};

}  // namespace TNAnalytics
