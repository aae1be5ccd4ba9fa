// The record model: key registry, parse with merge and casts, write-back, the newer test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/JSON.h"
#include "settings/ServerObjectBase.h"
#include "settings/ServerObjectDocument.h"

namespace {

using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
using TNServer::Array;
using TNServer::Dictionary;
using TNServer::RecordResult;
using TNServer::ServerObjectBase;
using TNServer::ServerObjectDocument;
using TNServer::ServerObjectMappings;
using TNServer::Text;

// Decodes a test's JSON literal into a table. The check is non-fatal, so bad JSON is reported with
// its text and the test carries on with an empty table. The table is returned by value because the
// decoded value that owns it dies with this call.
JsonTable Table(const char* json) {
    bool ok = false;
    JsonValue value = JSON::JsonDecode(json, ok);
    EXPECT_TRUE(ok && value.IsTable()) << json;
    return value.IsTable() ? *value.GetTable() : JsonTable();
}

// The defaults are deliberately not zero or empty: when a test sees 1 or "kept", it knows the key
// was left alone and not reset or overwritten.
struct Inner : ServerObjectBase {
    std::int32_t a = 1;
    Text b = "kept";
    void AddMappings() override {
        AddMapping("a", &Inner::a);
        AddMapping("b", &Inner::b);
    }
};

// Carries one member for each shape of value the tests convert: scalars, text, a nested record,
// arrays, an array of arrays, dictionaries and a raw table. No key here is marked uploadable,
// which the upload filter test relies on.
struct Sample : ServerObjectBase {
    bool flag = false;
    std::int32_t i = 0;
    std::int64_t l = 0;
    float f = 0.f;
    // Text can hold none as well as a string, so an unset text and "" are different states. Array
    // and Dictionary members likewise start as none, which is why tests assert them before
    // dereferencing.
    Text t;
    std::shared_ptr<Inner> inner;
    Array<std::int32_t> ints;
    Array<Text> texts;
    Array<std::shared_ptr<Inner>> inners;
    Array<Array<std::int32_t>> grid;
    Dictionary<std::int32_t> counts;
    Dictionary<std::shared_ptr<Inner>> named;
    Dictionary<Array<std::int32_t>> lists;
    std::optional<JsonTable> raw;

    void AddMappings() override {
        // The order of these calls is the order of GetKeys and of the written JSON, so moving a
        // line breaks the index check on "i" and the exact string in the write-back test.
        AddMapping("flag", &Sample::flag);
        AddMapping("i", &Sample::i);
        AddMapping("l", &Sample::l);
        AddMapping("f", &Sample::f);
        AddMapping("t", &Sample::t);
        AddMapping("inner", &Sample::inner);
        AddMapping("ints", &Sample::ints);
        AddMapping("texts", &Sample::texts);
        AddMapping("inners", &Sample::inners);
        AddMapping("grid", &Sample::grid);
        AddMapping("counts", &Sample::counts);
        AddMapping("named", &Sample::named);
        AddMapping("lists", &Sample::lists);
        AddMapping("raw", &Sample::raw);
        // A second registration of a key changes nothing: "i" stays the 32-bit member.
        AddMapping("i", &Sample::l);
    }
};

struct Doc : ServerObjectDocument {
    std::int32_t x = 0;
    void AddMappings() override {
        // The base call has to come first: it registers the header keys, and the key order test
        // expects them ahead of "x".
        ServerObjectDocument::AddMappings();
        AddMapping("x", &Doc::x);
    }
};

struct Consent : ServerObjectBase {
    Text id;
    Text status;
    std::int64_t deviceTime = 0;
    Text note;
    void AddMappings() override {
        // The third argument marks a key as uploadable. It is left off for "note", so a filtered
        // write must drop that key.
        AddMapping("consent_id", &Consent::id, true);
        AddMapping("status", &Consent::status, true);
        AddMapping("device_time", &Consent::deviceTime, true);
        AddMapping("note", &Consent::note);
    }
};

// Two members of the same record type, of which one is marked uploadable. This separates the flag
// on the holder's key from the flags inside Consent.
struct Holder : ServerObjectBase {
    std::shared_ptr<Consent> consent;
    std::shared_ptr<Consent> uploadedConsent;
    void AddMappings() override {
        AddMapping("consent", &Holder::consent);
        AddMapping("uploadedConsent", &Holder::uploadedConsent, true);
    }
};

// A class that reaches itself through its members.
struct Node : ServerObjectBase {
    std::int32_t value = 0;
    Array<std::shared_ptr<Node>> children;
    void AddMappings() override {
        AddMapping("value", &Node::value);
        // Registering this key leads from Node back to Node, so building the tables of reachable
        // records has to notice a type that is already under way.
        AddMapping("children", &Node::children);
    }
};

// Sample makes 15 registrations with "i" repeated, so 14 keys must remain and "i" must still be
// second.
TEST(RecordRegistry, FirstRegistrationOfAKeyWinsAndKeepsItsPlace) {
    Sample sample;
    const std::vector<std::string> keys = sample.GetKeys();
    ASSERT_EQ(keys.size(), 14u);
    EXPECT_EQ(keys[1], "i");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "i"), 1);

    // The key list alone can't show which member "i" points at. Parsing 5 does: it lands in the
    // 32-bit member while l stays 0.
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"i": 5})"), true));
    EXPECT_EQ(sample.i, 5);
    EXPECT_EQ(sample.l, 0);
}

TEST(RecordRegistry, CreateNewTypeAnswersOnlyOnce) {
    // The registry is static and keyed by type, so this test uses types of its own that no other
    // test has registered.
    struct Fresh {};
    EXPECT_TRUE(ServerObjectMappings::CreateNewType(typeid(Fresh)));
    EXPECT_FALSE(ServerObjectMappings::CreateNewType(typeid(Fresh)));
    // A type that was created but has no mappings gives an empty key list, while a type never
    // created gives no list. Callers can tell the two apart.
    EXPECT_EQ(ServerObjectMappings::GetKeys(typeid(Fresh))->size(), 0u);
    struct Unknown {};
    EXPECT_FALSE(ServerObjectMappings::GetKeys(typeid(Unknown)).has_value());
}

TEST(RecordRegistry, BuildingATableBuildsTheTablesOfReachableRecords) {
    struct Outer : ServerObjectBase {
        // Inner is reached here through a dictionary, then an array, then a shared pointer, so the
        // search for record types has to unwrap nested containers.
        Dictionary<Array<std::shared_ptr<Inner>>> deep;
        void AddMappings() override { AddMapping("deep", &Outer::deep); }
    };
    Outer outer;
    outer.EnsureMappings();
    EXPECT_TRUE(ServerObjectMappings::GetKeys(typeid(Inner)).has_value());

    Node node;  // reaches itself: built once, no endless recursion
    EXPECT_EQ(node.GetKeys().size(), 2u);
}

TEST(RecordRegistry, UploadableFlagsAreKeptPerKey) {
    Consent consent;
    // The static lookups below read the type's table, which this call builds.
    consent.EnsureMappings();
    EXPECT_TRUE(ServerObjectMappings::GetUploadable(typeid(Consent), "status"));
    EXPECT_FALSE(ServerObjectMappings::GetUploadable(typeid(Consent), "note"));
    // An unknown key answers false just like a key that is not uploadable. GetValue is what tells
    // them apart: it returns null only for the unknown one of the two.
    EXPECT_FALSE(ServerObjectMappings::GetUploadable(typeid(Consent), "missing"));
    EXPECT_NE(ServerObjectMappings::GetValue(typeid(Consent), "note"), nullptr);
    EXPECT_EQ(ServerObjectMappings::GetValue(typeid(Consent), "missing"), nullptr);
}

// One row per conversion the record applies between a decoded value and a member.
struct CastCase {
    const char* json;
    bool error;
    // Runs for failing rows too, so each row also states what the member holds after an error.
    std::function<void(const Sample&)> expect;
};

class RecordCasts : public ::testing::TestWithParam<CastCase> {};

// A row ends in one of three ways: the value is converted, it is refused with the member untouched
// and the parse still succeeding, or the parse fails with the member untouched. Only the last sets
// the error flag.
TEST_P(RecordCasts, ConvertsOrRefusesOrFails) {
    const CastCase& c = GetParam();
    Sample sample;
    // A value that neither a default nor a conversion would give, so the row that sends false can
    // show that the text was left alone and not set to "false" or emptied.
    sample.t = "before";
    sample.flag = false;
    const RecordResult result = sample.ParseResponse(Table(c.json), true);
    EXPECT_EQ(!result, c.error) << c.json << " -> " << result.Describe();
    c.expect(sample);
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Numeric strings may
// carry spaces, but "1.5" is an error for an integer although the number 1.5 is rounded. Values
// out of range fail: 3000000000 is above the 32-bit maximum 2147483647, and 1e39 is above the
// float maximum of about 3.4e38. A boolean sent to a number or text is refused quietly, and so are
// 1 and "true" sent to a flag.
INSTANTIATE_TEST_SUITE_P(Table, RecordCasts,
                         ::testing::Values(CastCase{R"({"i": 2.5})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 2); }},
                                           CastCase{R"({"i": 3.5})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 4); }},
                                           CastCase{R"({"i": -2.5})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, -2); }},
                                           CastCase{R"({"i": "12"})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 12); }},
                                           CastCase{R"({"i": " -7 "})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, -7); }},
                                           CastCase{
                                               R"({"i": -2147483648})", false,
                                               [](const Sample& s) { EXPECT_EQ(s.i, INT32_MIN); }},
                                           CastCase{R"({"i": "abc"})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{R"({"i": "1.5"})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{R"({"i": 3000000000})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{R"({"i": 3.0e10})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{R"({"i": "99999999999"})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{R"({"i": true})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.i, 0); }},
                                           CastCase{
                                               R"({"f": 7})", false,
                                               [](const Sample& s) { EXPECT_FLOAT_EQ(s.f, 7.f); }},
                                           CastCase{R"({"f": 12345678901})", false,
                                                    [](const Sample& s) {
                                                        // The integer is too large for 32 bits, so it must
                                                        // reach the float without passing through one.
                                                        // Floats near this size are 1024 apart, hence the
                                                        // comparison with the same rounded literal.
                                                        EXPECT_FLOAT_EQ(s.f, 12345678901.f);
                                                    }},
                                           CastCase{
                                               R"({"f": "0.25"})", false,
                                               [](const Sample& s) { EXPECT_FLOAT_EQ(s.f, .25f); }},
                                           CastCase{
                                               R"({"f": "1e39"})", true,
                                               [](const Sample& s) { EXPECT_FLOAT_EQ(s.f, 0.f); }},
                                           CastCase{
                                               R"({"f": "nan"})", true,
                                               [](const Sample& s) { EXPECT_FLOAT_EQ(s.f, 0.f); }},
                                           CastCase{R"({"l": 1.5})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.l, 2); }},
                                           CastCase{R"({"l": 7})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.l, 7); }},
                                           CastCase{R"({"l": "1700000000000"})", false,
                                                    [](const Sample& s) {
                                                        // This value needs more than 32 bits, so the string
                                                        // must be read at 64-bit width.
                                                        EXPECT_EQ(s.l, 1700000000000);
                                                    }},
                                           CastCase{R"({"l": 1.0e30})", true,
                                                    [](const Sample& s) { EXPECT_EQ(s.l, 0); }},
                                           CastCase{R"({"t": 42})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.t, "42"); }},
                                           CastCase{R"({"t": 2.5})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.t, "2.5"); }},
                                           CastCase{
                                               R"({"t": 12345678901})", false,
                                               [](const Sample&
                                                      s) { EXPECT_EQ(s.t, "12345678901"); }},
                                           CastCase{
                                               R"({"t": false})", false,
                                               [](const Sample& s) { EXPECT_EQ(s.t, "before"); }},
                                           CastCase{R"({"t": ""})", false,
                                                    [](const Sample& s) { EXPECT_EQ(s.t, ""); }},
                                           CastCase{R"({"flag": 1})", false,
                                                    [](const Sample& s) { EXPECT_FALSE(s.flag); }},
                                           CastCase{R"({"flag": "true"})", false,
                                                    [](const Sample& s) { EXPECT_FALSE(s.flag); }},
                                           CastCase{R"({"flag": true})", false,
                                                    [](const Sample& s) { EXPECT_TRUE(s.flag); }},
                                           CastCase{R"({"raw": {"k": 1}})", false,
                                                    [](const Sample& s) {
                                                        // Stops the lambda before the next line dereferences
                                                        // a none. The row after this one shows that a list
                                                        // sent to a raw table is refused without an error.
                                                        ASSERT_TRUE(s.raw);
                                                        EXPECT_TRUE(s.raw->Contains("k"));
                                                    }},
                                           CastCase{R"({"raw": [1]})", false,
                                                    [](const Sample& s) { EXPECT_FALSE(s.raw); }}));

// Null counts as missing: the second parse sends null for all three keys, the third sends no keys,
// and the values of the first survive both.
TEST(RecordParse, MissingAndNullKeysKeepTheirValues) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"i": 3, "t": "x", "ints": [1, 2]})"), true));
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"i": null, "t": null, "ints": null})"), true));
    ASSERT_TRUE(sample.ParseResponse(Table(R"({})"), true));
    EXPECT_EQ(sample.i, 3);
    EXPECT_EQ(sample.t, "x");
    ASSERT_TRUE(sample.ints);
    EXPECT_EQ(*sample.ints, (std::vector<std::int32_t>{1, 2}));
}

// A key with no mapping is not an error and does not keep the mapped key beside it from being
// filled.
TEST(RecordParse, UnknownKeysAreIgnored) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"nobody": "reads this", "i": 1})"), true));
    EXPECT_EQ(sample.i, 1);
}

TEST(RecordParse, ANestedRecordIsMergedIntoTheOneAlreadyHeld) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inner": {"a": 5}})"), true));
    ASSERT_TRUE(sample.inner);
    // The address is kept to prove that the second parse updates the same object. Replacing it
    // would leave other holders of the shared pointer with a stale record.
    const Inner* first = sample.inner.get();
    EXPECT_EQ(sample.inner->a, 5);
    EXPECT_EQ(sample.inner->b, "kept");

    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inner": {"b": "new"}})"), true));
    EXPECT_EQ(sample.inner.get(), first);
    // The second table has no "a", so the 5 from the first parse must survive. A fresh Inner would
    // show 1 here.
    EXPECT_EQ(sample.inner->a, 5);
    EXPECT_EQ(sample.inner->b, "new");
}

// A string or list in place of a nested record acts like an empty table, not like null: it creates
// a missing record and changes nothing in one already held. Inside a dictionary the same mismatch
// is an error.
TEST(RecordParse, ANestedRecordOfTheWrongKindIsMergedWithNothing) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inner": "text"})"), true));
    ASSERT_TRUE(sample.inner);  // created with its defaults
    EXPECT_EQ(sample.inner->a, 1);

    // Moves the member off its default, so that replacing the record would show up as 1.
    sample.inner->a = 9;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inner": [1, 2]})"), true));
    EXPECT_EQ(sample.inner->a, 9);
}

// An empty list does not clear an array: none stays none, and [4] stays [4]. A value that is not a
// list is ignored in the same way, without an error.
TEST(RecordParse, AnEmptyListLeavesAnArrayUnchanged) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"ints": []})"), true));
    EXPECT_FALSE(sample.ints);
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"ints": [4]})"), true));
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"ints": []})"), true));
    ASSERT_TRUE(sample.ints);
    EXPECT_EQ(sample.ints->size(), 1u);
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"ints": "not a list"})"), true));
    EXPECT_EQ(sample.ints->size(), 1u);
}

TEST(RecordParse, ArrayItemsAreConvertedAndRefusedItemsStayDefault) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(
        Table(R"({"ints": [1, 2.5, "3", true], "texts": ["a", 7, false]})"), true));
    // The refused true keeps its slot as 0, so later items would not shift. 2.5 becomes 2 and "3"
    // becomes 3 by the same conversions as for single members.
    EXPECT_EQ(*sample.ints, (std::vector<std::int32_t>{1, 2, 3, 0}));
    ASSERT_EQ(sample.texts->size(), 3u);
    EXPECT_EQ((*sample.texts)[1], "7");
    // The refused item is none, not an empty string or "false".
    EXPECT_FALSE((*sample.texts)[2]);
}

TEST(RecordParse, ArraysOfArraysKeepEmptyRowsAsNone) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"grid": [[1, 2], [], [3]]})"), true));
    ASSERT_EQ(sample.grid->size(), 3u);
    EXPECT_EQ(*(*sample.grid)[0], (std::vector<std::int32_t>{1, 2}));
    // The empty row follows the rule for array members, where an empty list leaves the none it
    // started from. The row keeps its place, so [3] is still at index 2.
    EXPECT_FALSE((*sample.grid)[1]);
    EXPECT_EQ(*(*sample.grid)[2], (std::vector<std::int32_t>{3}));

    Sample bad;
    // A row that is not a list is an error, although the same mismatch directly on an array member
    // is ignored.
    EXPECT_FALSE(bad.ParseResponse(Table(R"({"grid": [[1], 2]})"), true));
}

TEST(RecordParse, ArraysOfRecordsAreBuiltFromTables) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inners": [{"a": 2}, {"b": "z"}]})"), true));
    ASSERT_EQ(sample.inners->size(), 2u);
    EXPECT_EQ((*sample.inners)[0]->a, 2);
    // The second table has no "a", so its record shows the default 1 and nothing carried over from
    // the item before it.
    EXPECT_EQ((*sample.inners)[1]->a, 1);
    EXPECT_EQ((*sample.inners)[1]->b, "z");
}

// The first new item is valid on its own, yet the member still holds the old array with a equal to
// 2. A failed array is not taken over in part.
TEST(RecordParse, ANullRecordInAnArrayIsAnErrorAndTheArrayIsKept) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"inners": [{"a": 2}]})"), true));
    const RecordResult result =
        sample.ParseResponse(Table(R"({"inners": [{"a": 3}, null]})"), true);
    EXPECT_FALSE(result);
    // The path joins the member's key and the zero-based position of the bad item.
    EXPECT_EQ(result.GetKey(), "inners.[1]");
    ASSERT_EQ(sample.inners->size(), 1u);
    EXPECT_EQ((*sample.inners)[0]->a, 2);
}

// Dictionaries differ from arrays in two ways: incoming entries are merged by key into those
// already held, and a null or refused value adds no entry where an array would keep a default in
// its slot.
TEST(RecordParse, DictionariesMergeAndConvertTheirValues) {
    Sample sample;
    ASSERT_TRUE(sample.ParseResponse(Table(R"({"counts": {"x": 1, "y": "2", "z": null, "w": true},
                  "named": {"one": {"a": 4}},
                  "lists": {"e": [], "f": [5, 6]}})"),
                                     true));
    ASSERT_TRUE(sample.counts);
    EXPECT_EQ(*sample.counts->Find("x"), 1);
    EXPECT_EQ(*sample.counts->Find("y"), 2);
    EXPECT_FALSE(sample.counts->Contains("z"));
    EXPECT_FALSE(sample.counts->Contains("w"));
    EXPECT_EQ((*sample.named->Find("one"))->a, 4);
    // Inside a dictionary an empty list gives an empty array.
    ASSERT_TRUE(*sample.lists->Find("e"));
    EXPECT_TRUE((*sample.lists->Find("e"))->empty());

    // Watches the held record through the next parse. It must be the same object afterwards, with
    // a still 4 and only b changed.
    const Inner* one = sample.named->Find("one")->get();
    ASSERT_TRUE(
        sample.ParseResponse(Table(R"({"counts": {"x": 9}, "named": {"one": {"b": "q"}}})"), true));
    EXPECT_EQ(*sample.counts->Find("x"), 9);
    // "y" is not in the second table and stays. Entries missing from the input are not removed.
    EXPECT_EQ(*sample.counts->Find("y"), 2);
    EXPECT_EQ(sample.named->Find("one")->get(), one);
    EXPECT_EQ(one->a, 4);
    EXPECT_EQ(one->b, "q");

    // A number in place of a record is an error here, unlike for a plain record member.
    EXPECT_FALSE(sample.ParseResponse(Table(R"({"named": {"two": 5}})"), true));
}

// A failed parse is not rolled back. "flag" and "i" are already applied when "l" fails, and "t" is
// never reached, so after an error the record can hold a mix of new and old values.
TEST(RecordParse, AnErrorPartWayKeepsTheEarlierKeysAndStopsBeforeTheLaterOnes) {
    Sample sample;
    sample.t = "old";
    const RecordResult result =
        sample.ParseResponse(Table(R"({"flag": true, "i": 4, "l": "oops", "t": "new"})"), true);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.GetKey(), "l");
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.i, 4);
    EXPECT_EQ(sample.t, "old");
}

TEST(RecordParse, ANestedErrorNamesItsPath) {
    struct Outer : ServerObjectBase {
        std::shared_ptr<Inner> inner;
        void AddMappings() override { AddMapping("inner", &Outer::inner); }
    };
    Outer outer;
    const RecordResult result = outer.ParseResponse(Table(R"({"inner": {"a": "x"}})"), true);
    // The nested record's key is prefixed with the member that holds it, so the caller can locate
    // the value from the outermost table.
    EXPECT_EQ(result.GetKey(), "inner.a");
    EXPECT_FALSE(outer.inner);  // a record that failed while being created is not kept
}

TEST(RecordParse, ADeferredParseFillsOnFirstUse) {
    Doc doc;
    // Passing false fills only the header members at once and keeps the table for later. The
    // argument is a temporary, so the document must hold the data itself.
    ASSERT_TRUE(doc.ParseResponse(Table(R"({"object_id": "d1", "updated_on": 9, "x": 3})"), false));
    EXPECT_EQ(doc.objectID, "d1");
    EXPECT_EQ(doc.updatedOn, 9);
    // x has arrived but is not applied yet, so reading a member directly before the document is
    // populated gives its old value.
    EXPECT_EQ(doc.x, 0);
    EXPECT_FALSE(doc.IsPopulated());

    JsonTable written;
    ASSERT_TRUE(doc.GenerateHashTable(false, written));  // parses the kept table first
    EXPECT_EQ(doc.x, 3);
    EXPECT_TRUE(doc.IsPopulated());
    EXPECT_EQ(*written.Find("x")->GetInt(), 3);
}

TEST(RecordParse, GetCacheDependeciesPopulatesAKeptTable) {
    Doc doc;
    ASSERT_TRUE(doc.ParseResponse(Table(R"({"x": 8})"), false));
    // The second way to trigger the kept parse, next to writing the document out.
    ASSERT_TRUE(doc.GetCacheDependecies());
    EXPECT_EQ(doc.x, 8);
}

TEST(DocumentHeader, UpdatedOnFollowsTheDocumentOrKeepsItsValue) {
    Doc doc;
    doc.updatedOn = 7;
    ASSERT_TRUE(doc.ParseResponse(Table(R"({"updated_on": null})"), true));
    EXPECT_EQ(doc.updatedOn, 7);
    ASSERT_TRUE(doc.ParseResponse(Table(R"({})"), true));
    EXPECT_EQ(doc.updatedOn, 7);
    // 5 is lower than the 7 already held and still replaces it. Parsing does not compare times;
    // that is left to IsNewer.
    ASSERT_TRUE(doc.ParseResponse(Table(R"({"updated_on": 5})"), true));
    EXPECT_EQ(doc.updatedOn, 5);
}

TEST(DocumentHeader, KeysStartWithTheHeader) {
    Doc doc;
    const std::vector<std::string> keys = doc.GetKeys();
    EXPECT_EQ(keys, (std::vector<std::string>{"object_id", "object_type", "deleted_on",
                                              "created_on", "updated_on", "x"}));
}

// Only a strictly greater time counts as newer: 10 beats 9, but 10 against 10 does not.
TEST(DocumentNewer, ComparesUpdatedOnStrictly) {
    struct Locked : ServerObjectDocument {
        // A document that answers true here refuses replacement, so IsNewer gives false when it is
        // the argument.
        bool DisableOverwriteCache() const override { return true; }
    };
    Doc received;
    received.updatedOn = 10;
    Doc older;
    older.updatedOn = 9;
    Doc same;
    same.updatedOn = 10;
    Sample plain;
    Locked locked;

    EXPECT_TRUE(received.IsNewer(nullptr));
    EXPECT_TRUE(received.IsNewer(&older));
    EXPECT_FALSE(received.IsNewer(&same));
    EXPECT_FALSE(older.IsNewer(&received));
    // A record without a document header has no time to compare, so the answer is true whichever
    // side it stands on.
    EXPECT_TRUE(received.IsNewer(&plain));
    EXPECT_FALSE(received.IsNewer(&locked));
    EXPECT_TRUE(plain.IsNewer(&received));

    // The widest possible gap: subtracting the two times would overflow a signed 64-bit integer,
    // so the result must come from a direct comparison.
    older.updatedOn = INT64_MIN;
    received.updatedOn = INT64_MAX;
    EXPECT_TRUE(received.IsNewer(&older));
}

TEST(DocumentInitialise, MarksALocalDocumentWithItsRegisteredType) {
    Doc doc;
    doc.Initialise("local-1");
    EXPECT_EQ(doc.objectID, "local-1");
    EXPECT_TRUE(doc.isTempObject);
    EXPECT_FALSE(doc.objectType);  // no type registry installed

    // The resolver is shared by all documents, which is why the untyped case above is checked
    // before this call. Returning none means the type has no registered name.
    ServerObjectDocument::SetObjectTypeResolver([](std::type_index type) -> Text {
        if (type == typeid(Doc)) return "doc";
        return std::nullopt;
    });
    Doc typed;
    typed.Initialise("local-2");
    EXPECT_EQ(typed.objectType, "doc");
    // Puts the shared state back, so later tests again start without a resolver. The checks before
    // it are non-fatal, so this line is reached even if one fails.
    ServerObjectDocument::SetObjectTypeResolver(nullptr);
}

// Compares the whole encoded string, so key order, spacing and the form of each none are fixed
// together. A none text, array, row or raw table is written as null, but a none dictionary is
// written as {}. The nested record is written in full, including the b it never received.
TEST(RecordWriteBack, WritesEveryKeyInOrderWithItsKind) {
    Sample sample;
    ASSERT_TRUE(
        sample.ParseResponse(Table(R"({"flag": true, "i": 2, "l": 12345678901, "f": 0.5, "t": "x",
                  "inner": {"a": 3}, "ints": [1], "grid": [[1], []],
                  "counts": {"c": 1}, "named": {"n": {"a": 2}}})"),
                             true));
    JsonTable out;
    ASSERT_TRUE(sample.GenerateHashTable(false, out));
    const auto text = JSON::JsonEncode(JsonValue(out));
    ASSERT_TRUE(text);
    EXPECT_EQ(
        *text,
        R"({"flag":true, "i":2, "l":12345678901, "f":0.5, "t":"x", "inner":{"a":3, "b":"kept"}, )"
        R"("ints":[1], "texts":null, "inners":null, "grid":[[1], null], "counts":{"c":1}, )"
        R"("named":{"n":{"a":2, "b":"kept"}}, "lists":{}, "raw":null})");
}

TEST(RecordWriteBack, WrittenTablesParseBackToTheSameValues) {
    Sample source;
    ASSERT_TRUE(source.ParseResponse(
        Table(R"({"i": 6, "texts": ["p", "q"], "inners": [{"a": 8}], "lists": {"k": [1, 2]}})"),
        true));
    Sample copy;
    ASSERT_TRUE(copy.Clone(source));
    EXPECT_EQ(copy.i, 6);
    EXPECT_EQ(*copy.texts, (std::vector<Text>{"p", "q"}));
    EXPECT_EQ((*copy.inners)[0]->a, 8);
    EXPECT_EQ(**copy.lists->Find("k"), (std::vector<std::int32_t>{1, 2}));
    // Equal contents at different addresses: the clone gets records of its own, so changing one
    // side does not affect the other.
    EXPECT_NE(copy.inners->front().get(), source.inners->front().get());
}

TEST(RecordWriteBack, ARecordMemberHoldingNoneStaysNoneWhenReadBack) {
    Sample source;
    ASSERT_TRUE(source.ParseResponse(Table(R"({"i": 6})"), true));
    ASSERT_FALSE(source.inner);
    JsonTable written;
    // The none record is written as null, which a parse treats as missing. If it were written as
    // any other non-table value, reading it back would create an Inner with defaults.
    ASSERT_TRUE(source.GenerateHashTable(false, written));
    Sample copy;
    ASSERT_TRUE(copy.ParseResponse(written, true));
    EXPECT_EQ(copy.i, 6);
    EXPECT_FALSE(copy.inner);
    // A held record still writes as its table.
    source.inner = std::make_shared<Inner>();
    // Reuses the same output table, so this write has to replace the earlier null under "inner".
    ASSERT_TRUE(source.GenerateHashTable(false, written));
    ASSERT_TRUE(copy.ParseResponse(written, true));
    ASSERT_TRUE(copy.inner);
    EXPECT_EQ(copy.inner->b, "kept");
}

TEST(RecordWriteBack, TheUploadableFilterKeepsOnlyUploadableKeysAtEveryLevel) {
    Sample plain;
    JsonTable none;
    ASSERT_TRUE(plain.GenerateHashTable(true, none));
    // Without any uploadable key the filtered result is an empty table and still a success.
    EXPECT_TRUE(none.Empty());

    Holder holder;
    // Both members receive a "status", which Consent marks as uploadable. The one under "consent"
    // must still vanish, because the holder's key is not marked and drops the whole record. Under
    // "uploadedConsent" only "note" is dropped.
    ASSERT_TRUE(holder.ParseResponse(
        Table(R"({"consent": {"status": "a"}, "uploadedConsent": {"consent_id": "c", "status": "b",
                  "device_time": 5, "note": "private"}})"),
        true));
    JsonTable out;
    ASSERT_TRUE(holder.GenerateHashTable(true, out));
    EXPECT_EQ(*JSON::JsonEncode(JsonValue(out)),
              R"({"uploadedConsent":{"consent_id":"c", "status":"b", "device_time":5}})");
}

// A none member is written as null, but a none inside a dictionary stops the write with an error.
// Parsing never produces such an entry from null, so the test has to set it by hand.
TEST(RecordWriteBack, ANoneValueInsideADictionaryIsAnError) {
    struct Named : ServerObjectBase {
        Dictionary<Text> names;
        void AddMappings() override { AddMapping("names", &Named::names); }
    };
    Named named;
    // The dictionary starts as none and must be created before entries can be set.
    named.names.emplace();
    named.names->Set("a", Text("x"));
    named.names->Set("b", std::nullopt);
    JsonTable out;
    const RecordResult result = named.GenerateHashTable(false, out);
    EXPECT_FALSE(result);
    // Errors on writing use the same dotted path as errors on parsing.
    EXPECT_EQ(result.GetKey(), "names.b");
}

}  // namespace
