#pragma once
// Process-wide key registry of the record classes: for each class, which JSON key fills which
// member, in registration order (the order of parsing and writing back). A class's table is
// built once, by its first instance, and never changes afterwards. Main thread only while
// tables are being built; reading a built table is safe anywhere.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/RecordResult.h"

namespace TNServer {

class ServerObjectBase;

/// One mapped member of a record class, type-erased: it knows the member's kind and how to fill
/// it from a decoded value and write it back.
class IRecordField {
public:
    virtual ~IRecordField() = default;
    /// Fills the member of `record` from a value that is present (never absent).
    virtual RecordResult Parse(ServerObjectBase& record, const TNCore::Utils::JsonValue& value,
                               bool initEmptyArrays) const = 0;
    /// The member's written-back value.
    virtual RecordResult Write(ServerObjectBase& record, bool onlyUploadableFields,
                               TNCore::Utils::JsonValue& out) const = 0;
    /// Builds the key tables of the record classes reachable through the member's type.
    virtual void BuildReachableTables() const = 0;
};

class ServerObjectMappings {
public:
    struct MapObject {
        std::shared_ptr<const IRecordField> field;
        bool uploadable = false;
    };
    using KeyTable = std::vector<std::pair<std::string, MapObject>>;

    /// Adds an empty key table for the class and returns true, or returns false when it has one.
    static bool CreateNewType(std::type_index recordClass);
    /// Registers `serverKey` for the member unless the key is already registered (the first
    /// registration wins); does nothing when the class has no table. Either way the record
    /// classes reachable through the member's type get their tables.
    static void AddMapping(std::type_index recordClass, std::string_view serverKey,
                           std::shared_ptr<const IRecordField> field, bool uploadable);
    /// The member of a registered key, or nullptr.
    static const IRecordField* GetValue(std::type_index recordClass, std::string_view serverKey);
    /// Whether a registered key is uploadable; false for an unknown key.
    static bool GetUploadable(std::type_index recordClass, std::string_view serverKey);
    /// The registered keys in order, or none when the class has no table.
    static std::optional<std::vector<std::string>> GetKeys(std::type_index recordClass);
    /// The class's table, or nullptr.
    static const KeyTable* GetTable(std::type_index recordClass);

    /// Debug marker kept for tools; nothing reads it.
    static void SetAllMappingsShouldNowBeCreated(bool value) {
        s_debugMappingShouldHaveBeenSet = value;
    }
    static inline bool s_debugMappingShouldHaveBeenSet = false;
};

}  // namespace TNServer
