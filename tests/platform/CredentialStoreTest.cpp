// The desktop credential store: values survive a restart, the files hold no plain text and are
// owner-only, damage reads as empty, and no value ever reaches the log.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/io/Files.h"
#include "platform/desktop/DesktopCredentialStore.h"

using Platform::DesktopCredentialStore;

namespace {

// Each test gets a new fixture, and with it its own folder and log capture, so stores of different
// tests never meet on disk.
class CredentialStoreTest : public ::testing::Test {
protected:
    // Searches raw bytes, so zeros in the file do not end the search. An empty text would match
    // any non-empty file; pass a real one.
    static bool Contains(const std::vector<std::uint8_t>& bytes, const std::string& text) {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }
    // Keeps only the permission bits. The failure value 0xFFFF lies outside the 0777 mask, so a
    // missing file can never pass for a mode such as 0600.
    static unsigned Mode(const std::filesystem::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0xFFFF;
    }
    // Looks at errors and warnings only, and only for the two constants below; a test storing
    // another sensitive value must check that itself.
    void ExpectNoSecretInLog() {
        for (const auto& level : {m_log.Errors(), m_log.Warnings()}) {
            for (const auto& line : level) {
                EXPECT_EQ(line.find(SECRET), std::string::npos) << line;
                EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
            }
        }
    }

    static constexpr const char* SECRET = "creation-key-0123456789abcdef";
    static constexpr const char* TOKEN = "EAAB-social-token-zzzz";
    // Declared before the folder, so it is destroyed after it and still captures while the folder
    // is cleaned up.
    PlatformTest::LogCapture m_log;
    PlatformTest::TempFolder m_data;
};

TEST_F(CredentialStoreTest, ValuesRoundTripAcrossInstances) {
    {
        // The scope ends this instance before the next one opens the folder, so the later reads
        // cannot come from its memory.
        DesktopCredentialStore store(m_data.Path());
        EXPECT_FALSE(store.Get("authCreationKey").has_value());
        EXPECT_TRUE(store.Set("authCreationKey", SECRET));
        EXPECT_TRUE(store.Set("facebookAccessToken", TOKEN));
        // An empty value is a stored value: it must come back as "" and not as an absent name.
        EXPECT_TRUE(store.Set("empty", ""));
        // The explicit length keeps the leading zero byte; built from the literal alone the string
        // would be empty.
        EXPECT_TRUE(store.Set("binary", std::string("\0\xff\n", 3)));
        EXPECT_EQ(store.Get("authCreationKey"), SECRET);
    }
    DesktopCredentialStore reopened(m_data.Path());
    EXPECT_EQ(reopened.Get("authCreationKey"), SECRET);
    EXPECT_EQ(reopened.Get("facebookAccessToken"), TOKEN);
    EXPECT_EQ(reopened.Get("empty"), "");
    EXPECT_EQ(reopened.Get("binary"), std::string("\0\xff\n", 3));
    EXPECT_TRUE(reopened.Delete("facebookAccessToken"));
    // Deleting a name that was never stored counts as success.
    EXPECT_TRUE(reopened.Delete("never-stored"));
    // Opened while the second instance still lives, so the deletion must already be on disk.
    DesktopCredentialStore third(m_data.Path());
    EXPECT_FALSE(third.Get("facebookAccessToken").has_value());
    EXPECT_EQ(third.Get("authCreationKey"), SECRET);
    ExpectNoSecretInLog();
}

TEST_F(CredentialStoreTest, TheFilesHoldNoPlainTextAndAreOwnerOnly) {
    DesktopCredentialStore store(m_data.Path());
    ASSERT_TRUE(store.Set("authCreationKey", SECRET));
    auto bytes = Engine::Files::ReadAllBytes(store.StoreFile());
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(Contains(*bytes, SECRET));
    // A fragment of the value, to catch a file that holds it only in part.
    EXPECT_FALSE(Contains(*bytes, "creation-key"));
    EXPECT_FALSE(Contains(*bytes, "authCreationKey")) << "names are secret too";
    EXPECT_EQ(Mode(store.StoreFile()), 0600u);
    EXPECT_EQ(Mode(store.KeyFile()), 0600u);
    // The exact key length matters below, where a key of 5 bytes must be rejected.
    EXPECT_EQ(Engine::Files::FileSize(store.KeyFile()), 32u);
}

// Name and value are the same in both saves, so output that depended on the content alone would
// give two equal files.
TEST_F(CredentialStoreTest, EachSaveUsesAFreshNonce) {
    DesktopCredentialStore store(m_data.Path());
    ASSERT_TRUE(store.Set("k", SECRET));
    auto first = Engine::Files::ReadAllBytes(store.StoreFile());
    ASSERT_TRUE(store.Set("k", SECRET));
    auto second = Engine::Files::ReadAllBytes(store.StoreFile());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

TEST_F(CredentialStoreTest, DamagedStoreOrLostKeyReadsAsEmptyAndIsReplacedByTheNextSet) {
    struct Damage {
        // A plain function pointer, so the damage lambdas cannot capture; all they need comes
        // through the store argument.
        const char* what;
        void (*apply)(const DesktopCredentialStore&);
    };
    const Damage damages[] = {
        {"flipped byte",
         [](const DesktopCredentialStore& s) {
             auto bytes = *Engine::Files::ReadAllBytes(s.StoreFile());
             // One bit changes and the length does not, so a size check alone would miss this
             // damage.
             bytes[bytes.size() / 2] ^= 0x01;
             Engine::Files::WriteAllBytes(s.StoreFile(), bytes);
         }},
        {"truncated",
         [](const DesktopCredentialStore& s) {
             auto bytes = *Engine::Files::ReadAllBytes(s.StoreFile());
             bytes.resize(10);
             Engine::Files::WriteAllBytes(s.StoreFile(), bytes);
         }},
        {"key lost", [](const DesktopCredentialStore& s) { Engine::Files::Delete(s.KeyFile()); }},
        {"other key",
         [](const DesktopCredentialStore& s) {
             // The right length with the wrong content: the key file looks valid and the mismatch
             // must show when the store is read.
             Engine::Files::WriteAllBytes(s.KeyFile(), std::vector<std::uint8_t>(32, 7),
                                          Engine::Files::FileMode::OwnerOnly);
         }},
        {"short key",
         [](const DesktopCredentialStore& s) {
             Engine::Files::WriteAllBytes(s.KeyFile(), std::vector<std::uint8_t>(5, 7),
                                          Engine::Files::FileMode::OwnerOnly);
         }},
    };
    for (const Damage& d : damages) {
        // A new folder for each case keeps one kind of damage from affecting the next.
        PlatformTest::TempFolder folder;
        {
            DesktopCredentialStore store(folder.Path());
            ASSERT_TRUE(store.Set("authCreationKey", SECRET));
            d.apply(store);
        }
        DesktopCredentialStore damaged(folder.Path());
        EXPECT_FALSE(damaged.Get("authCreationKey").has_value()) << d.what;
        EXPECT_TRUE(damaged.Set("fresh", "value")) << d.what;
        // A further instance proves that the Set after the damage left a store and key on disk
        // that fit together again.
        DesktopCredentialStore after(folder.Path());
        EXPECT_EQ(after.Get("fresh"), "value") << d.what;
    }
    // Checked once after the loop, so it shows that some case logged an error, not that each one
    // did.
    EXPECT_FALSE(m_log.Errors().empty());
    ExpectNoSecretInLog();
}

TEST_F(CredentialStoreTest, AWidenedKeyFileIsNarrowedBackToTheOwner) {
    DesktopCredentialStore store(m_data.Path());
    ASSERT_TRUE(store.Set("k", SECRET));
    ::chmod(store.KeyFile().c_str(), 0644);
    // Only the permissions were widened and the key bytes are intact, so the value must still be
    // readable. The mode is checked after both opening and Get, so the test does not fix which of
    // the two narrows it.
    DesktopCredentialStore reopened(m_data.Path());
    EXPECT_EQ(reopened.Get("k"), SECRET);
    EXPECT_EQ(Mode(store.KeyFile()), 0600u);
}

TEST_F(CredentialStoreTest, EmptyNamesAreRefused) {
    DesktopCredentialStore store(m_data.Path());
    // The refusal must not put the rejected value into the log either.
    EXPECT_FALSE(store.Set("", SECRET));
    ExpectNoSecretInLog();
}

TEST_F(CredentialStoreTest, AnUnwritableFolderFailsTheSetAndKeepsMemoryAsTheDisk) {
    // A file where the folder should be: no write can succeed, also for root.
    ASSERT_TRUE(Engine::Files::WriteAllText(m_data / "blocker", "x"));
    DesktopCredentialStore store(m_data / "blocker" / "data");
    EXPECT_FALSE(store.Set("k", SECRET));
    // If memory kept the value after the failed write, it would read back now and be gone after a
    // restart.
    EXPECT_FALSE(store.Get("k").has_value());
    EXPECT_FALSE(m_log.Errors().empty());
    ExpectNoSecretInLog();
}

}  // namespace
