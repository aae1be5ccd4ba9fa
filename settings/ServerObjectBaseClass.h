#pragma once
// Base of every record exchanged with the backend: the settings document and its groups, the
// backend documents, the level documents. A record class lists once, in AddMappings, which JSON
// key fills which of its members:
//
//   struct RepelSettings : TNServer::ServerObjectBase {
//       float repelSpeed = 0.f;
//       void AddMappings() override { AddMapping("repelSpeed", &RepelSettings::repelSpeed); }
//   };
//
// The base then fills members from a decoded JSON table (merging nested records into the ones
// already present, converting among the number kinds and between numbers and text) and writes
// them back. Member kinds: bool, int32, int64, float, Text, std::shared_ptr<record>,
// Array<element> (arrays of arrays included), Dictionary<value> with text keys, and the raw
// decoded kinds std::optional<JsonTable> / std::optional<JsonList>.
//
// Records are filled and written on the main thread. A record class's key table is built the
// first time one of its objects is parsed, written or asked for its keys.
//
// The class alone, for RecordField.h; record classes include ServerObjectBase.h, which adds the
// member descriptors and AddMapping's definition.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/Utils/JsonValue.h"
#include "settings/OrderedDictionary.h"
#include "settings/RecordResult.h"
#include "settings/ServerObjectMappings.h"

namespace TNServer {

/// A text member: none until a document sets it (distinct from the empty text).
using Text = std::optional<std::string>;
/// An array member: none until a document sets it.
template <class E>
using Array = std::optional<std::vector<E>>;
/// A dictionary member from text keys: none until a document sets it.
template <class V>
using Dictionary = std::optional<OrderedDictionary<V>>;

class QueueItem;

class ServerObjectBase {
public:
    ServerObjectBase() = default;
    virtual ~ServerObjectBase() = default;
    // Members of derived classes are shared records; copying one would alias them silently.
    ServerObjectBase(const ServerObjectBase&) = delete;
    ServerObjectBase& operator=(const ServerObjectBase&) = delete;

    // Virtual operations, in slot order.
    /// Whether this copy should replace `other` in a cache: a plain record always does.
    virtual bool IsNewer(const ServerObjectBase* other) const;
    /// Prepares a record made locally: a plain record does nothing.
    virtual void Initialise(const std::string& objectId);
    /// Registers the class's keys with AddMapping, bases' keys first where a base has them.
    virtual void AddMappings() = 0;
    /// The part of a parse that must happen at once when the rest is deferred: nothing here.
    virtual RecordResult ParseResponePartial(const TNCore::Utils::JsonTable& table,
                                             bool initEmptyArrays);
    /// The object id of a document; none for a plain record.
    virtual Text GetObjectID() const;
    /// Parses a kept, unparsed table (see Populate). A record lists no cache dependencies, so
    /// the result is only the outcome of that parse.
    virtual RecordResult GetCacheDependecies();

    /// Keeps the table and fills the members from it, every key in registration order. With
    /// `populateNow` false only ParseResponePartial runs now and the rest waits for the first
    /// Populate or write-back. Keys missing from the table, or null there, keep their values.
    /// An error stops at the failing key: earlier keys keep their new values, later keys their
    /// old ones.
    RecordResult ParseResponse(const TNCore::Utils::JsonTable& table, bool populateNow);
    /// Parses every key of the runtime class from the table.
    RecordResult ParseResponseInternal(const TNCore::Utils::JsonTable& table, bool initEmptyArrays);
    /// Parses the given keys, in the given order.
    RecordResult ParseResponseForKeys(const TNCore::Utils::JsonTable& table,
                                      const std::vector<std::string>& keys, bool initEmptyArrays);
    /// Parses the kept table when it has not been parsed yet.
    RecordResult Populate();

    /// The members as a table (nested records as tables, arrays as lists, a member holding none
    /// as absent); with `onlyUploadableFields` only keys registered as uploadable are written.
    RecordResult GenerateHashTable(bool onlyUploadableFields, TNCore::Utils::JsonTable& out);
    /// GenerateHashTable for callers that only need the table; a failed write-back gives the
    /// part written before the failing key.
    TNCore::Utils::JsonTable GenerateHashTable(bool onlyUploadableFields);
    /// Adds one entry per key to `table`; parses a kept, unparsed table first.
    RecordResult PopulateHashTable(TNCore::Utils::JsonTable& table, bool onlyUploadableFields);
    /// Fills this record from another one's written-back members (empty arrays included).
    RecordResult Clone(ServerObjectBase& source);

    /// The registered keys of this record's class, in order.
    std::vector<std::string> GetKeys();

    void SetWriteToDisk(bool value) { m_writeToDisk = value; }
    bool ShouldWriteToDisk() const { return m_writeToDisk; }
    bool IsPopulated() const { return m_populated; }
    const std::optional<TNCore::Utils::JsonTable>& GetResponseData() const {
        return m_responseData;
    }
    std::shared_ptr<QueueItem> QueueItemDependancy() const { return m_dependantQueueItem; }
    void SetQueueItemDependancy(std::shared_ptr<QueueItem> item) {
        m_dependantQueueItem = std::move(item);
    }

    /// Logging hook; deliberately silent.
    static void Print(std::string_view message, int system);

    /// Builds the key table of the runtime class when it has none yet.
    void EnsureMappings();

    static inline bool s_enableLogs = false;

protected:
    /// Maps `serverKey` to `member` (a member of this class or of one of its bases). The first
    /// registration of a key in a class wins.
    template <class C, class M>
    void AddMapping(std::string_view serverKey, M C::*member, bool uploadable = false);

private:
    std::optional<TNCore::Utils::JsonTable> m_responseData;
    std::shared_ptr<QueueItem> m_dependantQueueItem;
    bool m_populated = false;
    bool m_writeToDisk = false;
};

}  // namespace TNServer
