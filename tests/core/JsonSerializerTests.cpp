/*
 * Checks the JSON reader and writer against each other and against fixed texts, together with the
 * value, list and table types they exchange. The reader turns text into a JsonValue whose kind
 * follows from the spelling of the text, and reports failure through a flag and an absent value;
 * the writer gives an optional text that is empty when nesting is too deep. Tables of cases pin
 * the exact behaviour, while seeded random documents and numbers cover the space between them.
 * Equality of values includes their kind, so most comparisons here check the type as well as the
 * content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/JSON.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TextEncoding.h"

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;
using Kind = JsonValue::Kind;

namespace {

// One row of the number table. Kind and success are separate expectations, because a failed
// top-level number still yields a typed zero: "1e5" gives an Int 0 with success false.
struct NumberCase {
    const char* text;
    Kind kind;
    double value;
    bool success;
};

// Number texts and the kind and value the reader gives them at the top level.
const NumberCase NUMBER_CASES[] = {
    {"0", Kind::Int, 0, true},
    {"1", Kind::Int, 1, true},
    {"-1", Kind::Int, -1, true},
    {"999999999", Kind::Int, 999999999, true},
    {"-99999999", Kind::Int, -99999999, true},
    {"0000000001", Kind::Int, 1, true},
    {"-000000001", Kind::Int, -1, true},
    {"2147483647", Kind::Int, 2147483647, true},
    {"-2147483647", Kind::Int, -2147483647, true},
    {"2147483648", Kind::Long, 2147483648.0, true},
    {"-2147483648", Kind::Long, -2147483648.0, true},
    {"12345678901", Kind::Long, 12345678901.0, true},
    {"000000000005", Kind::Long, 5, true},
    {"1577836800000", Kind::Long, 1577836800000.0, true},
    {"9223372036854775807", Kind::Long, 9223372036854775807.0, true},
    {"-9223372036854775808", Kind::Long, -9223372036854775808.0, true},
    {"2.5", Kind::Float, 2.5, true},
    {"0.1", Kind::Float, static_cast<double>(0.1f), true},
    {"-0.25", Kind::Float, -0.25, true},
    {"1.5e-3", Kind::Float, static_cast<double>(1.5e-3f), true},
    {"1.0e5", Kind::Float, 100000, true},
    {"1.0E+5", Kind::Float, 100000, true},
    {"1.5-", Kind::Float, -1.5, true},
    {"-.5", Kind::Float, -0.5, true},
    {"1.", Kind::Float, 1, true},
    {"1.0e-50", Kind::Float, 0, true},
    // The writer's own scientific form reads as a float, with or without a point.
    {"1E+15", Kind::Float, static_cast<double>(1e15f), true},
    {"-1E-05", Kind::Float, static_cast<double>(-1e-5f), true},
    {"25E+300", Kind::Float, 0, false},  // beyond the float range like any other
    // Failed number texts keep the zero of the kind their text chose.
    {"1e5", Kind::Int, 0, false},
    {"1E5", Kind::Int, 0, false},
    {"1E+5", Kind::Int, 0, false},
    {"1e+15", Kind::Int, 0, false},
    {"-E+15", Kind::Int, 0, false},
    {"1-2", Kind::Int, 0, false},
    {"-", Kind::Int, 0, false},
    {"--1", Kind::Int, 0, false},
    {"9223372036854775808", Kind::Long, 0, false},
    {"-1.5-", Kind::Float, 0, false},
    {"1.5e", Kind::Float, 0, false},
    {"1.0e39", Kind::Float, 0, false},
    {"1.2.3", Kind::Float, 0, false},
    {"-.", Kind::Float, 0, false},
};

// Starts from NaN, which compares unequal to everything, so a value that supplies no number cannot
// pass as an expected 0.
double NumberOf(const JsonValue& v) {
    double d = std::nan("");
    v.TryGetNumber(d);
    return d;
}

// The fallback text lets a test go on after a failed encode with a readable mismatch, instead of
// dereferencing an empty optional.
std::string Encode(const JsonValue& v) {
    auto text = JsonSerializer::JsonEncode(v);
    EXPECT_TRUE(text.has_value());
    return text.value_or("<failed>");
}

// A depth of 2 gives "[[]]", so the innermost list is empty and depth counts the lists themselves.
std::string NestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

TEST(JsonReaderNumbers, TypesEachNumberTextByItsCharacters) {
    // Length and characters choose the kind before the value is known. "0000000001" has ten
    // characters and stays Int, while "000000000005" has twelve and becomes Long although it is
    // just 5. A point makes a Float. Without a point, "1E+15" is accepted as the writer's form but
    // "1E+5" and "1e+15" are not. A trailing minus after a fraction negates it, so "1.5-" is -1.5.
    // Underflow as in "1.0e-50" succeeds with 0, whereas overflow as in "1.0e39" fails.
    for (const NumberCase& c : NUMBER_CASES) {
        SCOPED_TRACE(c.text);
        bool success = true;
        JsonValue v = JsonSerializer::JsonDecode(c.text, success);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(v.GetKind(), c.kind);
        // The comparison runs in double, which is why the 0.1 row expects the widened 0.1f. The
        // largest 64-bit integers round on both sides here, so their last digits are left to the
        // next test.
        EXPECT_EQ(NumberOf(v), c.value);
        // The one-argument form ignores the number's parse flag.
        EXPECT_EQ(JsonSerializer::JsonDecode(c.text), v);
    }
}

TEST(JsonReaderNumbers, LongIntegersKeepEveryDigit) {
    JsonValue v = JsonSerializer::JsonDecode("[9007199254740993, -9223372036854775808]");
    ASSERT_TRUE(v.IsList());
    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold. A reader that
    // went through double would return a number ending in 992.
    EXPECT_EQ(*(*v.GetList())[0].GetLong(), 9007199254740993LL);
    EXPECT_EQ(*(*v.GetList())[1].GetLong(), std::numeric_limits<std::int64_t>::min());
}

TEST(JsonReaderNumbers, RandomPlainNumbersReadAsTheirTextSays) {
    // Optional "-", up to 20 digits, maybe a point with up to 12 digits: the shapes most numbers
    // have, around the limits where the reader's common path hands over to its general one.
    std::mt19937 rng(24);
    // The seed is fixed, so a given standard library produces the same texts on each run and a
    // failure can be repeated.
    std::uniform_int_distribution<int> count(0, 20), fractionCount(0, 12), digit(0, 9), coin(0, 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text = coin(rng) ? "-" : "";
        // A drawn count of 0 is raised to 1, because a text with no digit before the point, such
        // as "-" or ".", follows other rules than the ones checked below.
        const int digits = std::max(1, count(rng));
        for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + digit(rng));
        const bool point = coin(rng);
        if (point) {
            text += '.';
            const int fraction = fractionCount(rng);
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + digit(rng));
        }
        SCOPED_TRACE(text);
        bool success = true;
        // Inside a list a bad number fails the whole decode, and a good one is read where other
        // text follows it.
        const JsonValue v = JsonSerializer::JsonDecode("[" + text + "]", success);
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (point) {
            float expected = 0;
            // A point with no digit after it reads as the number before it.
            const std::string plain = text.back() == '.' ? text.substr(0, text.size() - 1) : text;
            // No error check is needed: at most 20 digits before the point stay below 10^20, well
            // inside the float range.
            std::from_chars(plain.data(), plain.data() + plain.size(), expected);
            ASSERT_TRUE(success);
            ASSERT_TRUE(v.IsList() && (*v.GetList())[0].IsFloat());
            EXPECT_EQ(*(*v.GetList())[0].GetFloat(), expected);
            continue;
        }
        std::int64_t expected = 0;
        // Overflow depends on the value and not on the length: twenty digits with enough leading
        // zeros still fit in 64 bits, and then the text must read as a Long.
        if (std::from_chars(first, last, expected).ec != std::errc()) {
            EXPECT_FALSE(success);  // beyond 64 bits
            continue;
        }
        ASSERT_TRUE(success);
        ASSERT_TRUE(v.IsList());
        const JsonValue& n = (*v.GetList())[0];
        // Restates the reader's choice between Int and Long. The length includes the minus sign.
        // Below 10 characters any integer is an Int; at 10 or 11 the value has to lie within plus
        // or minus 2147483647, so "-2147483648" is a Long; from 12 on it is a Long whatever the
        // value.
        const bool narrow = text.size() < 10 || (text.size() <= 11 && expected >= -2147483647LL &&
                                                 expected <= 2147483647LL);
        if (narrow) {
            ASSERT_TRUE(n.IsInt());
            EXPECT_EQ(*n.GetInt(), expected);
        } else {
            ASSERT_TRUE(n.IsLong());
            EXPECT_EQ(*n.GetLong(), expected);
        }
    }
}

TEST(JsonReaderNumbers, MalformedNumberInsideAContainerFailsTheWhole) {
    for (const char* text : {"[1e5]", "{\"a\":1-2}", "[1, 2.5.5]", "[9223372036854775808]"}) {
        SCOPED_TRACE(text);
        bool success = true;
        // At the top level "1e5" gives an Int 0. Inside a container there is no such remainder:
        // the whole result is absent.
        EXPECT_TRUE(JsonSerializer::JsonDecode(text, success).IsAbsent());
        EXPECT_FALSE(success);
    }
}

TEST(JsonReaderNumbers, PlusAndPointDoNotStartANumber) {
    // A point may follow a minus, as "-.5" in the table shows, but neither it nor a plus can open
    // a value.
    for (const char* text : {"+1", ".5", "[.5]", "[+1]"}) {
        SCOPED_TRACE(text);
        bool success = true;
        EXPECT_TRUE(JsonSerializer::JsonDecode(text, success).IsAbsent());
        EXPECT_FALSE(success);
    }
}

TEST(JsonReaderStructure, ReadsAMixedListWithItsKinds) {
    JsonValue v = JsonSerializer::JsonDecode("[1, 2.5, true, null, false, \"x\", [], {}]");
    ASSERT_TRUE(v.IsList());
    const JsonList& list = *v.GetList();
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], JsonValue(1));
    // The f suffix is needed: the reader gives 32-bit floats, and a double 2.5 would compare
    // unequal.
    EXPECT_EQ(list[1], JsonValue(2.5f));
    EXPECT_EQ(list[2], JsonValue(true));
    // A JSON null is the absent value, and it still takes up a place in the list.
    EXPECT_TRUE(list[3].IsAbsent());
    EXPECT_EQ(list[4], JsonValue(false));
    EXPECT_EQ(list[5], JsonValue("x"));
    EXPECT_TRUE(list[6].IsList());
    EXPECT_TRUE(list[7].IsTable());
}

TEST(JsonReaderStructure, CommasAreOptionalAndRepeatable) {
    JsonValue expectedList(JsonList{JsonValue(1), JsonValue(2)});
    EXPECT_EQ(JsonSerializer::JsonDecode("[1 2]"), expectedList);
    // Stray commas leave no empty or null elements behind: this text has four commas and two
    // values.
    EXPECT_EQ(JsonSerializer::JsonDecode("[,1,,2,]"), expectedList);

    JsonTable expectedTable;
    expectedTable.Set("a", 1);
    expectedTable.Set("b", 2);
    EXPECT_EQ(JsonSerializer::JsonDecode("{,\"a\":1,,\"b\":2,}"), JsonValue(expectedTable));
    EXPECT_EQ(JsonSerializer::JsonDecode("{\"a\":1 \"b\":2}"), JsonValue(expectedTable));
}

TEST(JsonReaderStructure, TextAfterTheFirstValueIsIgnored) {
    // The second closing brace would be an error if the reader went on after the first complete
    // value.
    JsonValue v = JsonSerializer::JsonDecode("{\"a\":1}}garbage");
    ASSERT_TRUE(v.IsTable());
    EXPECT_EQ(*v.Find("a"), JsonValue(1));
    // Words need no delimiter: nullx is null followed by an x.
    bool success = false;
    // The flag starts as false, so the reader has to set it. The absent value alone cannot tell a
    // null that was read from a failure.
    EXPECT_TRUE(JsonSerializer::JsonDecode("nullx", success).IsAbsent());
    EXPECT_TRUE(success);
}

TEST(JsonReaderStructure, RepeatedKeyKeepsTheLastValueAtTheFirstPosition) {
    JsonValue v = JsonSerializer::JsonDecode("{\"a\":1, \"b\":2, \"a\":3}");
    ASSERT_TRUE(v.IsTable());
    const JsonTable& t = *v.GetTable();
    ASSERT_EQ(t.Size(), 2u);
    // The first member is still "a" although its last value came after "b": the repeat writes into
    // the existing place.
    EXPECT_EQ(t.begin()->key, "a");
    EXPECT_EQ(t.begin()->value, JsonValue(3));
}

TEST(JsonReaderStructure, KeysThatDifferOnlyInTheMiddleAreTwoKeys) {
    // Same length, same first and last eight characters.
    JsonValue v = JsonSerializer::JsonDecode(
        "{\"settings_a_volume\":1, \"settings_b_volume\":2, \"settings_a_volume\":3}");
    // The two names differ in their tenth character alone. The third member must find the first
    // one and leave the second untouched.
    ASSERT_TRUE(v.IsTable());
    const JsonTable& t = *v.GetTable();
    ASSERT_EQ(t.Size(), 2u);
    EXPECT_EQ(t.begin()->key, "settings_a_volume");
    EXPECT_EQ(t.begin()->value, JsonValue(3));
    EXPECT_EQ(*v.Find("settings_b_volume"), JsonValue(2));
}

TEST(JsonReaderStructure, RepeatedKeysInALargeObjectAreFoundToo) {
    std::string text = "{";
    for (int i = 0; i < 100; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Both repeats follow a hundred distinct keys, and one name is the beginning of the other, so
    // a match on a prefix would change the wrong member.
    text += "\"k7\":700, \"k70\":7000}";
    JsonValue v = JsonSerializer::JsonDecode(text);
    ASSERT_TRUE(v.IsTable());
    EXPECT_EQ(v.GetTable()->Size(), 100u);
    EXPECT_EQ(*v.Find("k7"), JsonValue(700));
    EXPECT_EQ(*v.Find("k70"), JsonValue(7000));
    EXPECT_EQ(*v.Find("k99"), JsonValue(99));
}

// The sizes lie on and next to powers of two, from a single member up to 65.
TEST(JsonReaderStructure, EveryRepeatedKeyIsFoundAtEveryObjectSize) {
    // Objects around the size where the duplicate check changes method, each key repeated once
    // after all of them: every repeat replaces its value in place, nothing is appended.
    for (int size : {1, 2, 15, 16, 31, 32, 33, 64, 65}) {
        SCOPED_TRACE(size);
        std::string text = "{";
        for (int i = 0; i < size; ++i)
            text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i) + ", ";
        // The repeats come in reverse order, so a position carried over from the first pass would
        // not match. The new value is -i - 1 and not -i, since key_0 would otherwise keep its 0
        // and a missed replacement would not show.
        for (int i = size - 1; i >= 0; --i)
            text += "\"key_" + std::to_string(i) + "\":" + std::to_string(-i - 1) + ", ";
        text += "}";
        JsonValue v = JsonSerializer::JsonDecode(text);
        ASSERT_TRUE(v.IsTable());
        ASSERT_EQ(v.GetTable()->Size(), static_cast<std::size_t>(size));
        int i = 0;
        // Walking the table checks order along with content: members must stand in the order of
        // the first pass.
        for (const auto& member : *v.GetTable()) {
            EXPECT_EQ(member.key, "key_" + std::to_string(i));
            EXPECT_EQ(member.value, JsonValue(-i - 1));
            ++i;
        }
    }
}

TEST(JsonReaderStructure, SiblingsOfEverySizeReadWholeInOneDocument) {
    // Objects and lists side by side at one depth, growing and shrinking from one to the next,
    // each object with its keys repeated: every one keeps its own items, whatever its
    // neighbour held.
    const int sizes[] = {65, 1, 0, 33, 100, 2, 64, 0, 31, 200, 3};
    // Large sizes stand next to 0, 1 and 2 on purpose, so anything left over from a large object
    // would show up in the small one after it.
    std::string text = "[";
    for (int size : sizes) {
        text += "{";
        for (int i = 0; i < size; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // Only the even keys are repeated, with negated values. For size 3 the object reads 0, 1,
        // -2: k0 and k2 replaced, k1 as first written.
        for (int i = 0; i < size; i += 2)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(-i) + ",";
        text += "}, [";
        // Each item is a list of its own, so the inner lists open and close one level below their
        // siblings.
        for (int i = 0; i < size; ++i) text += "[" + std::to_string(i) + "],";
        text += "],";
    }
    text += "]";
    JsonValue v = JsonSerializer::JsonDecode(text);
    ASSERT_TRUE(v.IsList());
    const JsonList& siblings = *v.GetList();
    // Each size yields an object and then a list, so size number s is found at 2 * s and 2 * s +
    // 1.
    ASSERT_EQ(siblings.size(), 2 * std::size(sizes));
    for (std::size_t s = 0; s < std::size(sizes); ++s) {
        const int size = sizes[s];
        SCOPED_TRACE(size);
        const JsonValue& object = siblings[2 * s];
        ASSERT_TRUE(object.IsTable());
        ASSERT_EQ(object.GetTable()->Size(), static_cast<std::size_t>(size));
        int i = 0;
        for (const auto& member : *object.GetTable()) {
            EXPECT_EQ(member.key, "k" + std::to_string(i));
            EXPECT_EQ(member.value, JsonValue(i % 2 == 0 ? -i : i));
            ++i;
        }
        const JsonValue& list = siblings[2 * s + 1];
        ASSERT_TRUE(list.IsList());
        ASSERT_EQ(list.GetList()->size(), static_cast<std::size_t>(size));
        for (int j = 0; j < size; ++j)
            EXPECT_EQ((*list.GetList())[j], JsonValue(JsonList{JsonValue(j)}));
    }
}

TEST(JsonReaderStructure, KeysOfNestedObjectsAreNotTheirParentsKeys) {
    // The key "a" appears at three places in the nesting. The later outer "a" replaces the whole
    // first object instead of merging with it, so its inner "b":2 is gone, and the two "a" members
    // inside the list collapse to 4.
    JsonValue v = JsonSerializer::JsonDecode(
        R"({"a":{"a":1, "b":2}, "b":[{"a":3, "a":4}], "a_key_longer_than_fifteen":5,)"
        R"( "a":{"b":6}, "a_key_longer_than_fifteen":7})");
    EXPECT_EQ(JsonSerializer::JsonEncode(v),
              R"({"a":{"b":6}, "b":[{"a":4}], "a_key_longer_than_fifteen":7})");
}

TEST(JsonReaderStructure, MalformedTextsAreNotJson) {
    // Some cases mark a border. Form feed and the no-break space do not count as white space.
    // Literal words are case-sensitive. "nullx" fails inside a list, where the x has to be read
    // next, although it passes at the top level. The no-break space literal is split in two
    // because the 1 after it would otherwise be taken as another hexadecimal digit of the escape.
    const char* cases[] = {
        "",
        " \t\r\n",
        "\f1",
        "[1, 2",
        "{\"a\":1",
        "{a:1}",
        "{1:2}",
        "{\"a\" 1}",
        "{\"a\":}",
        "[}",
        "]",
        "}",
        ":",
        ",",
        "fals",
        "True",
        "NULL",
        "[nullx]",
        "\"abc",
        "\"abc\\",
        "{\"a\":[1,",
        "[\"a\" : 1]",
        "\xC2\xA0"
        "1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        bool success = true;
        EXPECT_TRUE(JsonSerializer::JsonDecode(text, success).IsAbsent());
        // For the empty and the blank text just the absent value is required; the flag is left
        // open.
        if (std::string(text).find_first_not_of(" \t\r\n") != std::string::npos) {
            EXPECT_FALSE(success);
        }
    }
}

TEST(JsonReaderStructure, KeyReaderTakesTheFirstCharacterAsItsQuote) {
    // The documented leniency: any character that starts a token opens the key.
    JsonValue v = JsonSerializer::JsonDecode("{1ab\":1}");
    ASSERT_TRUE(v.IsTable());
    EXPECT_EQ(*v.Find("ab"), JsonValue(1));
}

TEST(JsonReaderStrings, DecodesEveryEscape) {
    // Both sides are std::string because one expected text holds a NUL in the middle, which a
    // plain C string would cut short; that row passes its length of 3.
    struct Case {
        std::string json;
        std::string text;
    } cases[] = {
        {R"("a\"b")", "a\"b"},
        {R"("a\\b")", "a\\b"},
        {R"("a\/b")", "a/b"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("a\qb")", "ab"},
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u00E9")", "\xC3\xA9"},
        {R"("\u20ac")", "\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\u0041\u0000z")", std::string("A\0z", 3)},
        {"\"raw\x01\nline\"", "raw\x01\nline"},
        {"\"\xC3\xA9t\xC3\xA9\"", "\xC3\xA9t\xC3\xA9"},
        // A backslash before a character beyond ASCII drops the whole character.
        {"\"a\\\xC3\xA9"
         "b\"",
         "ab"},
        {"\"a\\\xF0\x9F\x98\x80"
         "b\\n\"",
         "ab\n"},
        // Malformed UTF-8 becomes U+FFFD, one for each byte that is not part of a character.
        {"\"bad\xFFutf8\xC3\"", "bad\xEF\xBF\xBDutf8\xEF\xBF\xBD"},
        {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\"\xC3\\u00e9\"", "\xEF\xBF\xBD\xC3\xA9"},
        {"\"\\n\x80\xC3\xA9\"", "\n\xEF\xBF\xBD\xC3\xA9"},
        // Long plain runs between escapes, beyond ASCII on either side of one.
        {"\"" + std::string(40, 'a') + "\\t" + std::string(40, 'b') + "\\\"\xC3\xA9" +
             std::string(20, 'c') + "\\u00e9\xFF" + std::string(17, 'd') + "\"",
         std::string(40, 'a') + "\t" + std::string(40, 'b') + "\"\xC3\xA9" + std::string(20, 'c') +
             "\xC3\xA9\xEF\xBF\xBD" + std::string(17, 'd')},
    };
    // Comparing values covers the reader's result in full: a failed decode is absent and so cannot
    // equal any string, not even an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonSerializer::JsonDecode(c.json), JsonValue(c.text));
    }
}

TEST(JsonReaderStrings, MalformedEscapesAreNotJson) {
    const char* cases[] = {
        R"("\ude00")",          // a low surrogate alone
        R"("\ud83d")",          // a high surrogate at the end
        R"("\ud83dxx\ude00")",  // a high surrogate not followed by an escape
        R"("\ud83d\u0041")",    // followed by a non-surrogate
        R"("\ud83d\ud83d")",    // followed by another high surrogate
        R"("\u12")",            // too short
        R"("\uzzzz")",          // not hexadecimal
        R"("\u12")"
        "\"",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        bool success = true;
        EXPECT_TRUE(JsonSerializer::JsonDecode(text, success).IsAbsent());
        EXPECT_FALSE(success);
    }
}

TEST(JsonReaderDepth, NestingUpToTheLimitReadsAndDeeperIsNotJson) {
    // The limit is inclusive: MAX_DEPTH nested lists are read, and one more turns the whole text
    // into a failure.
    JsonValue ok = JsonSerializer::JsonDecode(NestedArrays(JsonSerializer::MAX_DEPTH));
    EXPECT_TRUE(ok.IsList());
    bool success = true;
    EXPECT_TRUE(JsonSerializer::JsonDecode(NestedArrays(JsonSerializer::MAX_DEPTH + 1), success)
                    .IsAbsent());
    EXPECT_FALSE(success);
    // Far deeper than any stack could take by recursion.
    EXPECT_TRUE(JsonSerializer::JsonDecode(std::string(1000000, '[')).IsAbsent());
    std::string objects;
    // Objects nest through their member values, a different way into the reader than lists, and
    // need the same protection from deep input.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_TRUE(JsonSerializer::JsonDecode(objects).IsAbsent());
}

TEST(JsonReaderBytes, BytesAboveAsciiBecomeQuestionMarks) {
    // The two bytes are one character in UTF-8 yet give two question marks: the byte overload
    // works byte by byte, unlike the string overload, which keeps such characters.
    const std::uint8_t bytes[] = {'[', '"', 0xC3, 0xA9, '"', ']'};
    JsonValue v = JsonSerializer::JsonDecode(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(v, JsonValue(JsonList{JsonValue("??")}));
}

TEST(JsonReaderRobustness, RandomAndMutatedInputNeverCrashes) {
    const std::string seed =
        R"({"response":{"status":200, "resources":[{"object_id":"a1", "n":-12.5e-3,)"
        R"( "big":12345678901234, "s":"\u00e9\ud83d\ude00\n", "l":[true,false,null,[{}]]}]}})";
    // mt19937 output is fixed by the standard and is used here through plain remainders, so the
    // inputs do not depend on a library's distributions.
    std::mt19937 rng(1234);
    const char alphabet[] = "{}[],:\"\\-+.eE0123456789tfnrlsau \t\n\x01\xC3\xA9";
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        int edits = 1 + static_cast<int>(rng() % 8);
        // The check for an empty text keeps the remainder by text.size() below defined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // Subtracting 1 leaves out the terminating NUL of the literal.
                    text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    // Up to four characters go; std::string clips the count when fewer are left
                    // after the position.
                    text.erase(at, 1 + rng() % 4);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                    break;
            }
        }
        // Odd rounds are also cut to a random length, possibly 0, so that input ends inside
        // strings, escapes, numbers and containers.
        if (round % 2 == 1) text.resize(rng() % (text.size() + 1));
        bool success = true;
        JsonValue v = JsonSerializer::JsonDecode(text, success);
        // Whatever was read must write back.
        EXPECT_TRUE(JsonSerializer::JsonEncode(v).has_value());
    }
}

TEST(JsonWriterNumbers, WritesEveryNumberInTheGeneralFifteenDigitForm) {
    // Floats are widened to double and written with up to 15 significant digits, hence
    // 0.100000001490116 for 0.1f. The scientific form starts at 10^15 and below 0.0001. 64-bit
    // integers are exempt and keep all digits: 10^15 as a double is "1E+15", as an integer
    // "1000000000000000". The largest unsigned 64-bit value does not fit a signed one and is
    // written as a double. The smallest int is spelled as a subtraction because 2147483648 is not
    // an int literal.
    struct Case {
        JsonValue value;
        const char* text;
    } cases[] = {
        {JsonValue(3), "3"},
        {JsonValue(-2147483647 - 1), "-2147483648"},
        {JsonValue(0.5f), "0.5"},
        {JsonValue(0.1f), "0.100000001490116"},
        {JsonValue(1.1f), "1.10000002384186"},
        {JsonValue(2.0f), "2"},
        {JsonValue(-0.0f), "0"},
        {JsonValue(1e15), "1E+15"},
        {JsonValue(999999999999999.0), "999999999999999"},
        {JsonValue(0.00001), "1E-05"},
        {JsonValue(0.0001), "0.0001"},
        {JsonValue(0.000123456), "0.000123456"},
        {JsonValue(123456.789), "123456.789"},
        {JsonValue(1.5e300), "1.5E+300"},
        {JsonValue(-2.5e-300), "-2.5E-300"},
        {JsonValue(std::int64_t{1234567890123456}), "1234567890123456"},
        {JsonValue(std::int64_t{1000000000000000}), "1000000000000000"},
        {JsonValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {JsonValue(std::int64_t{999999999999999}), "999999999999999"},
        {JsonValue(std::int64_t{1577836800000}), "1577836800000"},
        {JsonValue(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {JsonValue(std::numeric_limits<float>::infinity()), "Infinity"},
        {JsonValue(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {JsonValue(static_cast<std::uint8_t>(200)), "200"},
        {JsonValue(static_cast<std::int16_t>(-300)), "-300"},
        {JsonValue(static_cast<std::uint64_t>(18446744073709551615ull)), "1.84467440737096E+19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encode(c.value), c.text);
    }
}

TEST(JsonWriterNumbers, FloatsAndSmallWholeNumbersSurviveARoundTrip) {
    // The last two values lie near the largest finite float and at the smallest normal one.
    // Fifteen digits are more than the nine that identify any float, so exact equality can be
    // asked for.
    for (float f : {0.1f, 1.1f, -3.75f, 1e-7f, 123456.7f, 3.4e38f, 1.17549435e-38f}) {
        SCOPED_TRACE(f);
        JsonValue back = JsonSerializer::JsonDecode("[" + Encode(JsonValue(f)) + "]");
        ASSERT_TRUE(back.IsList());
        const JsonValue& element = (*back.GetList())[0];
        // None of these is written as a plain whole number: 3.4e38f is whole, but its scientific
        // form still reads as a float.
        ASSERT_TRUE(element.IsFloat()) << Encode(JsonValue(f));
        EXPECT_EQ(*element.GetFloat(), f);
    }
    // A 64-bit integer keeps every digit at any size.
    JsonValue big = JsonSerializer::JsonDecode(Encode(JsonValue(std::int64_t{1234567890123456})));
    EXPECT_EQ(big, JsonValue(std::int64_t{1234567890123456}));
    // The writer's scientific forms read back (a double through the reader's 32-bit float).
    for (double d : {1e15, 0.00001, -2.5e-7, 1e30}) {
        SCOPED_TRACE(d);
        JsonValue back = JsonSerializer::JsonDecode("{\"v\":" + Encode(JsonValue(d)) + "}");
        ASSERT_TRUE(back.IsTable()) << Encode(JsonValue(d));
        // The expected value is narrowed with a cast, since the reader has no double kind to give
        // back.
        EXPECT_EQ(*back.Find("v"), JsonValue(static_cast<float>(d)));
    }
    JsonValue whole = JsonSerializer::JsonDecode(Encode(JsonValue(std::int64_t{12345678901234})));
    EXPECT_EQ(whole, JsonValue(std::int64_t{12345678901234}));
}

TEST(JsonWriterStrings, EscapesToPureAscii) {
    // The slash goes out bare, although the reader also accepts it escaped, and 0x7F is escaped
    // although it is ASCII. Beyond 16 bits a pair is written: U+1F600 minus 0x10000 is 0xF600,
    // whose upper ten bits 0x3D give d83d and whose lower ten bits 0x200 give de00. Rows with
    // control bytes pass a length, as a leading NUL would otherwise make the text empty.
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"a/b", R"("a/b")"},
        {"line\nfeed", R"("line\nfeed")"},
        {"q\"b\\", R"("q\"b\\")"},
        {"\b\f\r\t", R"("\b\f\r\t")"},
        {"\xC3\xA9", R"("\u00e9")"},
        {"\xE2\x82\xAC", R"("\u20ac")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"bad\xFFutf8\xC3", R"("bad\ufffdutf8\ufffd")"},
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Encode(JsonValue(c.text)), c.json);
    }
}

TEST(JsonWriterStructure, WritesMembersInInsertionOrderWithCommaSpaceSeparators) {
    JsonTable inner;
    JsonTable t;
    t.Set("zeta", 1);
    // A default-made value is absent and has to be written as null, not left out.
    t.Set("alpha", JsonList{JsonValue(1), JsonValue("two"), JsonValue()});
    t.Set("mid", inner);
    t.Set("flag", true);
    t.Set("list", JsonList{});
    EXPECT_EQ(Encode(JsonValue(t)),
              R"({"zeta":1, "alpha":[1, "two", null], "mid":{}, "flag":true, "list":[]})");
    // Replacing a value keeps the member's place.
    t.Set("zeta", 2);
    // Ten characters reach just past the first member and its comma, enough to show that the new
    // value stands where the old one did.
    EXPECT_EQ(Encode(JsonValue(t)).substr(0, 10), R"({"zeta":2,)");
}

TEST(JsonWriterStructure, RoundTripKeepsKindsValuesAndOrder) {
    // Already in the writer's own spelling: a comma and a space between items, no space after a
    // colon, lower-case hexadecimal digits. That is what allows a comparison byte for byte. The
    // fraction 0.5 is exact in binary; 0.1 would come back as 0.100000001490116.
    const char* text =
        R"({"i":7, "l":12345678901, "f":0.5, "s":"h\u00e9llo", "b":false, "n":null, )"
        R"("a":[1, [2, [3]], {"x":-1}]})";
    JsonValue v = JsonSerializer::JsonDecode(text);
    ASSERT_TRUE(v.IsTable());
    EXPECT_EQ(Encode(v), text);
    EXPECT_EQ(JsonSerializer::JsonDecode(Encode(v)), v);
}

namespace {

// A random value of the kinds the reader gives, each in a form whose written text reads back as
// the same kind: floats that are not whole numbers below 10^15 (those are written without a
// point and read as integers), integers other than -2^31 (read as 64-bit, by its length).
JsonValue RandomValue(std::mt19937& rng, int depth) {
    // Gives 0 to n - 1; n must not be 0.
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    // Below depth 5 all eight cases can come up. From there on only the six leaf kinds are left,
    // which ends the recursion.
    switch (pick(depth > 4 ? 6 : 8)) {
        case 0:
            return JsonValue();
        case 1:
            return JsonValue(pick(2) == 0);
        case 2: {
            // One half covers the full 32-bit range, the other -1000 to 999, because short numbers
            // would hardly occur otherwise.
            std::int32_t v = pick(2) ? static_cast<std::int32_t>(rng())
                                     : static_cast<std::int32_t>(pick(2000)) - 1000;
            return JsonValue(v == std::numeric_limits<std::int32_t>::min() ? 0 : v);
        }
        case 3: {
            std::int64_t v = static_cast<std::int64_t>((std::uint64_t{rng()} << 32) | rng());
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                // A 64-bit value in the 32-bit range would be written short and read back as an
                // Int. Adding 2^40 moves it out: 5 becomes 1099511627781.
                v += std::int64_t{1} << 40;
            }
            return JsonValue(v);
        }
        case 4: {
            while (true) {
                float f = 0;
                if (pick(2)) {
                    // Random bit patterns reach all exponents, subnormals included. Infinities and
                    // NaN also come up and are drawn again below.
                    std::uint32_t bits = rng();
                    std::memcpy(&f, &bits, sizeof f);
                } else {
                    // Multiples of 1/64 between -156.25 and 156.234375: ordinary short fractions,
                    // all exact in a float.
                    f = static_cast<float>(static_cast<std::int32_t>(pick(20000)) - 10000) / 64.0f;
                }
                if (!std::isfinite(f)) continue;
                // Discards whole numbers such as 3.0, whose text "3" reads as an Int. From 10^15
                // on the exponent in the text keeps them floats, so they may stay.
                if (f == std::trunc(f) && std::fabs(f) < 1e15f) continue;
                return JsonValue(f);
            }
        }
        case 5: {
            // Quotes, backslashes, controls, ASCII, two-, three- and four-byte characters.
            static const std::uint32_t samples[] = {
                '"',   '\\',  '/',    '\n',   0x01,   0x7F,    'a',     ' ',     0xE9,
                0x7FF, 0x800, 0x20AC, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
            std::string text;
            for (std::uint32_t n = pick(12); n > 0; --n) {
                // Two times in three a sample is taken; those lie largely on the edges between
                // UTF-8 lengths, such as 0x7FF and 0x800, or 0xFFFF and 0x10000. Otherwise it is
                // printable ASCII, 32 to 126. Surrogates are not among them, since they would come
                // back as U+FFFD.
                std::uint32_t cp = pick(3) ? samples[pick(std::size(samples))] : 32 + pick(95);
                TNCore::Utils::TextEncoding::AppendUtf8(cp, text);
            }
            return JsonValue(text);
        }
        case 6: {
            JsonList list;
            for (std::uint32_t n = pick(6); n > 0; --n) list.push_back(RandomValue(rng, depth + 1));
            return JsonValue(std::move(list));
        }
        default: {
            JsonTable table;
            for (std::uint32_t n = pick(6); n > 0; --n) {
                // Depth 5 allows leaves only. If the leaf is a string it becomes the key, possibly
                // an empty one; otherwise a number from 0 to 99 is used. Names can repeat, and
                // then Set replaces, so a table may hold fewer members than were drawn.
                JsonValue key = RandomValue(rng, 5);
                std::string name = key.IsString() ? *key.GetString() : std::to_string(pick(100));
                table.Set(name, RandomValue(rng, depth + 1));
            }
            return JsonValue(std::move(table));
        }
    }
}

}  // namespace

TEST(JsonRoundTrip, RandomDocumentsReadBackAsTheSameValuesAndKinds) {
    std::mt19937 rng(20261229);
    for (int round = 0; round < 3000; ++round) {
        JsonValue document = RandomValue(rng, 0);
        std::optional<std::string> text = JsonSerializer::JsonEncode(document);
        ASSERT_TRUE(text.has_value());
        bool success = false;
        JsonValue back = JsonSerializer::JsonDecode(*text, success);
        ASSERT_TRUE(success) << *text;
        // Equality includes kinds and member order shows in the text, so the two checks together
        // cover the round trip. The text is printed on failure, which is enough to reproduce the
        // case.
        ASSERT_EQ(back, document) << *text;
        // And the text is stable: writing what was read gives the same text.
        ASSERT_EQ(JsonSerializer::JsonEncode(back), text);
    }
}

TEST(JsonRoundTrip, NumbersWhoseKindTheTextDecides) {
    // The reader types a number by its text, so these come back as another kind, same value.
    struct Case {
        JsonValue written;
        JsonValue read;
    } cases[] = {
        {JsonValue(2.0f), JsonValue(2)},
        {JsonValue(-0.0f), JsonValue(0)},
        {JsonValue(4294967296.0f), JsonValue(std::int64_t{4294967296})},
        {JsonValue(std::numeric_limits<std::int32_t>::min()),
         JsonValue(std::int64_t{std::numeric_limits<std::int32_t>::min()})},
        {JsonValue(std::int64_t{5}), JsonValue(5)},
        {JsonValue(1e20f), JsonValue(1e20f)},
    };
    // 2.0f is written "2" and reads as an Int; 4294967296.0f has ten digits and exceeds the Int
    // range, so it reads as a Long. A Long 5 shrinks to an Int. 1e20f stays a float because its
    // text has an exponent.
    for (const Case& c : cases) {
        SCOPED_TRACE(Encode(c.written));
        EXPECT_EQ(JsonSerializer::JsonDecode("[" + Encode(c.written) + "]"),
                  JsonValue(JsonList{c.read}));
    }
}

TEST(JsonWriterStructure, NestingDeeperThanTheLimitCannotBeWritten) {
    JsonValue v;
    // The innermost value is absent and adds no level, so after the loop there are exactly
    // MAX_DEPTH lists around a null. One more makes the writer give no text at all, matching the
    // reader's limit.
    for (int i = 0; i < JsonSerializer::MAX_DEPTH; ++i) v = JsonValue(JsonList{std::move(v)});
    EXPECT_TRUE(JsonSerializer::JsonEncode(v).has_value());
    v = JsonValue(JsonList{std::move(v)});
    EXPECT_FALSE(JsonSerializer::JsonEncode(v).has_value());
}

TEST(JsonWriterStructure, NotANumberIsWrittenButNotReadBack) {
    std::string text = Encode(JsonValue(JsonList{JsonValue(std::nan(""))}));
    EXPECT_EQ(text, "[NaN]");
    // No token starts with a capital N, so the list that holds it fails as a whole.
    EXPECT_TRUE(JsonSerializer::JsonDecode(text).IsAbsent());
}

TEST(JsonGlobalName, JsonIsTheSameReaderAndWriter) {
    // Both names are given the same input, once for each direction, so a different rule behind
    // either would show up as a different value or text.
    EXPECT_EQ(JSON::JsonDecode("[1]"), JsonSerializer::JsonDecode("[1]"));
    EXPECT_EQ(JSON::JsonEncode(JsonValue(1.1f)), "1.10000002384186");
}

TEST(JsonTableLookups, LargeTablesFindEveryKeyAfterChanges) {
    JsonTable t;
    for (int i = 0; i < 200; ++i) t.Set("key" + std::to_string(i), i);
    EXPECT_EQ(*t.Find("key150"), JsonValue(150));
    // Erasing between two rounds of growth shifts the later members by one place, so a lookup that
    // remembered old positions would miss key11 or return its neighbour. The count is 200 - 1 +
    // 200 = 399.
    t.Erase("key10");
    for (int i = 200; i < 400; ++i) t.Set("key" + std::to_string(i), i);
    EXPECT_EQ(t.Find("key10"), nullptr);
    EXPECT_EQ(*t.Find("key11"), JsonValue(11));
    EXPECT_EQ(*t.Find("key399"), JsonValue(399));
    EXPECT_EQ(t.Size(), 399u);
    // The copy has to answer lookups by itself and still compare equal to its source.
    JsonTable copy = t;
    EXPECT_EQ(*copy.Find("key250"), JsonValue(250));
    EXPECT_EQ(copy, t);
}

TEST(JsonValueKinds, ConstructorsPickTheNarrowestKindThatHoldsTheValue) {
    EXPECT_EQ(JsonValue(static_cast<std::int8_t>(-5)).GetKind(), Kind::Int);
    EXPECT_EQ(JsonValue(static_cast<std::uint16_t>(65535)).GetKind(), Kind::Int);
    EXPECT_EQ(JsonValue(static_cast<std::uint32_t>(4000000000u)).GetKind(), Kind::Long);
    // A size_t is judged by its value, so 7 becomes an Int, while a long long is a Long by its
    // type even when it holds 7. An unsigned 32-bit 4000000000 exceeds the Int range and becomes a
    // Long.
    EXPECT_EQ(JsonValue(static_cast<std::size_t>(7)).GetKind(), Kind::Int);
    EXPECT_EQ(JsonValue(static_cast<long long>(7)).GetKind(), Kind::Long);
    // A null C string gives an absent value instead of being read as text.
    EXPECT_EQ(JsonValue(static_cast<const char*>(nullptr)).GetKind(), Kind::Absent);
    EXPECT_EQ(JsonValue(nullptr).GetKind(), Kind::Absent);
    EXPECT_EQ(JsonValue("text").GetKind(), Kind::String);
    double d = 0;
    // A string of digits is not converted: TryGetNumber answers for number kinds alone.
    EXPECT_FALSE(JsonValue("1").TryGetNumber(d));
    EXPECT_TRUE(JsonValue(std::int64_t{5}).TryGetNumber(d));
    EXPECT_EQ(d, 5.0);
}

// One value of every kind, strings on both sides of the short-string size, containers that hold
// strings.
std::vector<JsonValue> OneValueOfEveryKind() {
    // No two entries may be equal, because the pair test expects values[i] == values[j] exactly
    // when i equals j. Keep that in mind when adding one.
    JsonTable table;
    table.Set("name", "a member text longer than fifteen characters");
    table.Set("n", 3);
    return {JsonValue(),
            JsonValue(true),
            JsonValue(7),
            JsonValue(std::int64_t{1} << 40),
            JsonValue(1.5f),
            JsonValue(2.25),
            JsonValue("short"),
            JsonValue(std::string(100, 'x')),
            JsonValue(JsonList{JsonValue("a list text longer than fifteen"), JsonValue(1)}),
            JsonValue(table)};
}

TEST(JsonValueKinds, CopiesMovesAndAssignmentsBetweenEveryPairOfKinds) {
    const std::vector<JsonValue> values = OneValueOfEveryKind();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const JsonValue& from = values[i];
        JsonValue copy(from);
        EXPECT_EQ(copy, from);
        EXPECT_EQ(copy.GetKind(), from.GetKind());
        JsonValue moved(std::move(copy));
        // Compared with the original and not with the moved-from copy, whose content is no longer
        // relied on.
        EXPECT_EQ(moved, from);
        for (std::size_t j = 0; j < values.size(); ++j) {
            SCOPED_TRACE(std::to_string(j) + " = " + std::to_string(i));
            EXPECT_EQ(values[i] == values[j], i == j);
            // The target already holds kind j, so the assignment has to release that content
            // before or while it takes on kind i. Running over all pairs covers each change
            // between plain values and ones that own memory.
            JsonValue target = values[j];
            target = from;
            EXPECT_EQ(target, from);
            // A fresh source for each pair, as the move below uses it up.
            JsonValue source = from;
            JsonValue moveTarget = values[j];
            moveTarget = std::move(source);
            EXPECT_EQ(moveTarget, from);
            JsonValue emplaced = values[j];
            emplaced.Emplace<std::string>("replaced by a text longer than fifteen");
            EXPECT_EQ(emplaced, JsonValue("replaced by a text longer than fifteen"));
            // Goes from a long string to an int in place, so the text's memory has to be released
            // by Emplace itself.
            emplaced.Emplace<std::int32_t>(4);
            EXPECT_EQ(emplaced, JsonValue(4));
        }
        JsonValue self = from;
        JsonValue& alias = self;
        // Assigning a value to itself, by copy here and by move below, must leave it intact:
        // releasing the old content first would destroy the source.
        self = alias;
        EXPECT_EQ(self, from);
        self = std::move(alias);
        EXPECT_EQ(self, from);
    }
    // Equal numbers of different kinds are different values.
    EXPECT_FALSE(JsonValue(1) == JsonValue(std::int64_t{1}));
    EXPECT_FALSE(JsonValue(1.0f) == JsonValue(1.0));
    EXPECT_FALSE(JsonValue(false) == JsonValue());
}

TEST(JsonValueKinds, AValueTakesOverOneOfItsOwnParts) {
    // The part lives inside the value being replaced: it must be taken before the old content
    // goes.
    JsonValue list = JsonValue(
        JsonList{JsonValue(JsonList{JsonValue("inner text longer than 15")}), JsonValue(2)});
    // First by copy, then by move: [["inner"], 2] becomes ["inner"], and that becomes the bare
    // string. Each time the right-hand side is a reference into the list on the left.
    list = (*list.GetList())[0];
    EXPECT_EQ(list, JsonValue(JsonList{JsonValue("inner text longer than 15")}));
    list = std::move((*list.GetList())[0]);
    EXPECT_EQ(list, JsonValue("inner text longer than 15"));

    JsonValue table = JsonSerializer::JsonDecode(R"({"a":{"b":{"c":"deep text longer than 15"}}})");
    // The same through table members: {"a":{"b":{"c":..}}} shrinks to the value of "a" by move,
    // then to the value of "b" by copy.
    table = std::move(*table.GetTable()->Find("a"));
    table = *table.Find("b");
    EXPECT_EQ(JsonSerializer::JsonEncode(table), R"({"c":"deep text longer than 15"})");
}

TEST(JsonValueKinds, ContainersOfValuesSurviveGrowthAndCopies) {
    // Many elements of every kind, moved as the list grows and again when it is copied.
    JsonList list;
    JsonTable table;
    const std::vector<JsonValue> values = OneValueOfEveryKind();
    for (int i = 0; i < 5000; ++i) {
        list.push_back(values[static_cast<std::size_t>(i) % values.size()]);
        // The factor 7 shares no divisor with the ten sample values, so the table also goes
        // through all of them, in another order than the list: 0, 7, 4, 1 and so on.
        table.Set("member key number " + std::to_string(i),
                  values[static_cast<std::size_t>(i * 7) % values.size()]);
    }
    const JsonValue whole = JsonValue(JsonTable(table));
    // Both copies are made from named containers that stay alive, so the checks below read
    // duplicated elements and not moved ones.
    JsonValue copy = JsonValue(JsonList(list));
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ((*copy.GetList())[static_cast<std::size_t>(i)],
                  values[static_cast<std::size_t>(i) % values.size()]);
        ASSERT_EQ(*whole.Find("member key number " + std::to_string(i)),
                  values[static_cast<std::size_t>(i * 7) % values.size()]);
    }
    const JsonValue read = JsonSerializer::JsonDecode(*JsonSerializer::JsonEncode(whole));
    EXPECT_EQ(read.GetTable()->Size(), 5000u);
    // Compared as text, because the double 2.25 comes back as a 32-bit float: another kind and so
    // an unequal value, but the same characters.
    EXPECT_EQ(JsonSerializer::JsonEncode(read), JsonSerializer::JsonEncode(whole));
}

TEST(JsonConcurrency, DecodesAndEncodesOnSeveralThreadsAtOnce) {
    std::string text = R"({"resources":[)";
    for (int i = 0; i < 200; ++i) {
        // The separator precedes every item but the first, which gives the same ", " form that the
        // writer uses.
        text += (i ? ", " : "") + std::string(R"({"id":")") + std::to_string(i) +
                R"(", "v":1.5, "n":12345678901, "s":"\u00e9\n"})";
    }
    text += "]}";
    // The reference results are made before any thread starts. From then on the threads only read
    // them and the shared text, so these need no lock.
    const JsonValue expected = JsonSerializer::JsonDecode(text);
    const std::string expectedText = *JsonSerializer::JsonEncode(expected);
    std::vector<std::thread> threads;
    // Workers count mismatches atomically, and the verdict is left to the main thread after the
    // joins.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                JsonValue v = JsonSerializer::JsonDecode(text);
                if (!(v == expected) || JsonSerializer::JsonEncode(v) != expectedText) ++mismatches;
            }
        });
    }
    // All threads must be joined before the locals they hold by reference go out of scope, and
    // before the count is read.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}
