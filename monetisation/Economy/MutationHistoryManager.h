#pragma once
// The transaction journal: every change the device makes to a currency balance (a bank change)
// or to an item count (an inventory change) is an entry in the preferences store until the
// backend acknowledges it. The market adds the unacknowledged entries on top of the backend's
// values, so a change shows at once and survives a restart without the network.
//
// Stored form: "transhist_transaction_<index>" holds the entry's JSON; "transhist_transaction_id"
// is the index the next entry takes (1 when absent) and "last_transhist_transaction_id" the
// highest index the backend acknowledged (0 when absent). Each change is saved to disk before
// the call that made it returns.
//
// Batches: positive bank changes of one key merge into the open entry until the batch closes (a
// negative change, the batch's tenth new entry, or a change more than the time-out after the last
// upload start). A closed batch is uploaded to "partial-online-data"; every upload carries every
// unacknowledged entry, and the answer's "current_mutation_index" deletes the entries it covers.
// The open entry closes when an upload starts, so nothing merged after sending can be deleted by
// the acknowledgement of the copy sent. The acknowledged index never moves backwards, and the
// deletions are saved before the document cache (which holds the acknowledged bank) is written,
// so a kill between the two never counts a change twice.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Preferences;
}
namespace TNServer {
class ResponseObjectHandler;
}

namespace TNMarket {

class MutationHistoryManager {
public:
    enum class ObjectType : std::int32_t { BANK = 0, INVENTORY = 1 };

    struct Mutation {
        std::int32_t mutationIndex = 0;
        /// Signed change: positive adds, negative removes.
        std::int32_t amount = 0;
        std::string type;
        /// Bank changes; several joined by ";" after merges. Inventory changes have none.
        std::optional<std::string> description;
        ObjectType objectType = ObjectType::BANK;
        /// The currency code or the item code.
        std::string objectKey;

        /// The stored JSON text.
        std::string ToJson() const;
        /// None (with the reason) when the text is not an entry.
        static std::optional<Mutation> FromJson(const std::string& text, std::string& error);
    };

    static constexpr const char* MUTATION_INDEX = "transhist_transaction_id";
    static constexpr const char* LAST_MUTATION_INDEX = "last_transhist_transaction_id";
    static constexpr const char* TRANSACTION = "transhist_transaction_";
    static constexpr const char* TYPE_TRANSACTION = "transaction";
    static constexpr std::int32_t DEFAULT_TIMEOUT = 10000;
    static constexpr std::int32_t DEFAULT_POSITIVE_MUTATIONS_COUNT = 10;

    /// What the journal needs from outside; each defaults to the framework's service.
    struct Links {
        /// Whether the device reports a network connection.
        std::function<bool()> isConnected;
        /// Queues the upload of `entries`; the answer goes to `onAcknowledged`.
        std::function<void(
            const std::vector<Mutation>& entries,
            std::function<void(const TNServer::ResponseObjectHandler&)> onAcknowledged)>
            send;
        /// Writes the document cache file.
        std::function<void()> writeOutCache;
        /// Told of every answer that acknowledged entries (it holds the bank and inventory
        /// documents the backend returned).
        std::function<void(const TNServer::ResponseObjectHandler&)> onAcknowledgement;
    };

    /// Changes recorded while a hold lives reach the disk in one save and go up in one upload
    /// when the last hold ends, so a kill or an upload in between never keeps part of them (the
    /// items of a purchase without its debit). Holds nest.
    class Hold {
    public:
        explicit Hold(MutationHistoryManager& journal);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        MutationHistoryManager& m_journal;
    };

    /// `preferences` must outlive the journal; none uses the process-wide store.
    explicit MutationHistoryManager(Engine::Preferences* preferences = nullptr, Links links = {});

    /// Reads the settings, loads the stored entries and forces an upload.
    void Initialise();

    /// False (nothing recorded) for an amount of 0.
    bool DoBankTransaction(const std::string& currencyCode, std::int32_t amount,
                           const std::string& description);
    bool DoInventoryTransaction(const std::string& itemCode, std::int32_t amount);
    bool AddMutation(ObjectType objectType, const std::string& type, const std::string& objectKey,
                     std::int32_t amount, const std::optional<std::string>& description);

    /// Sum of the code's unacknowledged bank changes (saturating); 0 when it has none.
    std::int64_t GetBankMutation(const std::string& currencyCode);
    std::int64_t GetInventoryMutation(const std::string& itemCode);
    /// The same sum for an item, always computed afresh.
    std::int64_t GetInventoryItemBalance(const std::string& itemCode) const;

    /// Uploads every unacknowledged entry; without force only when a batch has closed.
    void RequestSendToServer(bool forceSend);
    /// Deletes the entries up to `acknowledgedIndex`. An index below the current one, negative,
    /// or beyond the last entry made, is logged and changes nothing.
    void ClearQueue(std::int32_t acknowledgedIndex);
    /// The acknowledgement of an upload: reads its index, deletes what it covers, saves, then
    /// writes the document cache, then uploads what closed meanwhile. An index at or beyond the
    /// next one this device would make means the backend's journal is ahead (the preferences were
    /// reset): the pending entries are renumbered after it and uploaded again.
    void HandleAcknowledgement(const TNServer::ResponseObjectHandler& answer);

    /// Per-key caps (0: none); nothing sets one, and a cap never stops a change being recorded.
    std::int32_t GetBankCap(const std::string& key) const;
    void SetBankCap(const std::string& key, std::int32_t cap);
    std::int32_t GetInventoryCap(const std::string& key) const;
    void SetInventoryCap(const std::string& key, std::int32_t cap);

    bool TimeOut() const;

    // State, for the journal's own tests and tools.
    std::int32_t LastMutationIndexSent() const { return m_lastMutationIndexSent; }
    std::int32_t CurrentMutationIndex() const { return m_currentMutationIndex; }
    bool CanSendToServer() const { return m_canSendToServer; }
    bool HasOpenEntry() const { return m_lastMutationIsValid; }
    /// Every unacknowledged entry, by index.
    std::vector<Mutation> PendingEntries() const;
    static std::string KeyOf(std::int32_t index);

private:
    using Tree = std::map<std::string, std::vector<Mutation>>;
    void RecordEntry(ObjectType objectType, const std::string& type, const std::string& objectKey,
                     std::int32_t amount, const std::optional<std::string>& description);
    void CheckBatchClose(std::int32_t amount);
    void FollowBackendIndex(std::int32_t backendIndex);
    void CloseBatch();
    std::int64_t Recalculate(ObjectType objectType, const std::string& key);
    Tree& TreeOf(ObjectType objectType) {
        return objectType == ObjectType::BANK ? m_bankMutationTree : m_inventoryMutationTree;
    }
    void Store(const Mutation& mutation);
    void SaveToDisk();

    Engine::Preferences* m_preferences;
    Links m_links;

    std::map<std::string, std::int32_t> m_bankCapTree;
    std::map<std::string, std::int32_t> m_inventoryCapTree;
    Tree m_bankMutationTree;
    Tree m_inventoryMutationTree;
    Mutation m_lastMutation;
    bool m_lastMutationIsValid = false;
    std::map<std::string, std::int64_t> m_bankMutationValue;
    std::map<std::string, std::int64_t> m_inventoryMutationValue;
    std::int32_t m_lastMutationIndexSent = 0;
    std::int32_t m_currentMutationIndex = 1;
    std::int64_t m_timeStamp = 0;
    bool m_canSendToServer = false;
    std::int32_t m_positiveMutationCount = 0;
    std::int32_t m_timeOutMax = DEFAULT_TIMEOUT;
    std::int32_t m_mutationCountMax = DEFAULT_POSITIVE_MUTATIONS_COUNT;
    std::int32_t m_holdDepth = 0;
};

}  // namespace TNMarket
