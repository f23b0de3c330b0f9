/*
 * Checks the conversion of records to JSON text and back, driven by the field list that each
 * record type returns from SerialFields. Writing is compared with literal text and with the JSON
 * library's own writer; reading is checked for exact round trips, for tolerance of bad values and
 * for refusal of bad text. Reading has two levels of failure: a wrong value is reported as an
 * issue and the rest is still read, while text that is not one whole object is refused and leaves
 * the record alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/serial/FieldSerializer.h"

namespace {

using engine::FieldSerializer;
using engine::SerialReport;

// The text holds the underlying number, so B is written as 7, not as its position or its name.
enum class Kind : int32_t { A = 1, B = 7 };

// A record nested in Sample, both alone and in a list. The label's default is not empty, so a
// label missing from the text ("none") can be told from one given as "".
struct Item {
    int32_t id = 0;
    std::string label = "none";
    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("id", &Item::id), engine::Field("label", &Item::label));
    }
    bool operator==(const Item&) const = default;
};

// Holds one member for each kind of value under test. The order in SerialFields, not the order in
// the text being read, decides both the order of writing and the order in which issues are
// reported. A new member must be added to SerialFields and to the expected texts, since the
// defaulted comparison covers it at once.
struct Sample {
    bool flag = false;
    int8_t tiny = 0;
    int32_t count = 1;
    int64_t date = 0;
    uint64_t big = 0;
    float ratio = 0.5f;
    double precise = 0.0;
    std::string name;
    Kind kind = Kind::A;
    std::vector<std::string> names;
    std::vector<int64_t> dates;
    Item main;
    std::vector<Item> items;
    static constexpr auto SerialFields() {
        return engine::Fields(engine::Field("flag", &Sample::flag), engine::Field("tiny", &Sample::tiny),
                              engine::Field("count", &Sample::count), engine::Field("date", &Sample::date),
                              engine::Field("big", &Sample::big), engine::Field("ratio", &Sample::ratio),
                              engine::Field("precise", &Sample::precise),
                              engine::Field("name", &Sample::name), engine::Field("kind", &Sample::kind),
                              engine::Field("names", &Sample::names), engine::Field("dates", &Sample::dates),
                              engine::Field("main", &Sample::main), engine::Field("items", &Sample::items));
    }
    bool operator==(const Sample&) const = default;
};

// The text of a default Sample, so it has to follow any change to the defaults or to the field
// list above.
constexpr const char* kEmptyText =
    R"({"flag":false,"tiny":0,"count":1,"date":0,"big":0,"ratio":0.5,"precise":0.0,"name":"","kind":1,)"
    R"("names":[],"dates":[],"main":{"id":0,"label":"none"},"items":[]})";

// Fills every field with a value that differs from its default and is easily damaged: integer
// limits, repeated and empty strings, characters that need escaping.
Sample Full() {
    Sample s;
    s.flag = true;
    s.tiny = -128;
    s.count = std::numeric_limits<int32_t>::min();
    s.date = 9007199254740993LL;  // 2^53 + 1: a double would turn it into 2^53
    s.big = std::numeric_limits<uint64_t>::max();
    // Expected in the text as 0.1: the digits are chosen for a float. Widened to double first, it
    // would come out as 0.10000000149011612.
    s.ratio = 0.1f;
    s.precise = 1.0 / 3.0;
    s.name = "quote\" slash\\ \xE6\xB5\xB7 \n";
    s.kind = Kind::B;
    s.names = {"a", "", "a"};
    // The third date is above 2^53 as well; doubles of that size are 16 apart, so a detour through
    // one would lose the final 1.
    s.dates = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
               133500000000000001LL};
    s.main = {5, "m"};
    s.items = {{1, "x"}, {2, ""}};
    return s;
}

TEST(FieldSerializer, WritesFieldsInDeclarationOrderCompactly) {
    EXPECT_EQ(FieldSerializer::ToText(Sample{}), kEmptyText);
    EXPECT_EQ(FieldSerializer::ToText(Full()),
              R"({"flag":true,"tiny":-128,"count":-2147483648,"date":9007199254740993,)"
              R"("big":18446744073709551615,"ratio":0.1,"precise":0.3333333333333333,)"
              R"("name":"quote\" slash\\ )"
              "\xE6\xB5\xB7"
              R"( \n","kind":7,"names":["a","","a"],)"
              R"("dates":[9223372036854775807,-9223372036854775808,133500000000000001],)"
              R"("main":{"id":5,"label":"m"},"items":[{"id":1,"label":"x"},{"id":2,"label":""}]})");
}

TEST(FieldSerializer, CompactTextMatchesTheJsonLibrarysWriter) {
    Sample s = Full();
    // The explicit length of 8 keeps the zero byte and what follows it. The third name has bytes
    // that are not valid UTF-8, which is why the library is told below to replace them: by default
    // its dump throws on them.
    s.names = {std::string("nul\0byte", 8), "\x01\x1f\x7f", "bad utf-8 \xff\xc3", "tab\t",
               "\xF0\x9F\x90\x99"};
    // Covers negative zero, the largest float and values where a writer has to choose between
    // plain and exponent notation.
    for (float f : {0.0f, -0.0f, 1.0f, 1e-7f, 3.4028235e38f, 123456789.0f, 0.3f}) {
        s.ratio = f;
        s.precise = static_cast<double>(f) / 3.0;
        EXPECT_EQ(
            FieldSerializer::ToText(s),
            FieldSerializer::ToJson(s).dump(-1, ' ', false, engine::SerialJson::error_handler_t::replace));
    }
    EXPECT_EQ(FieldSerializer::ToText(Sample{}, 2), FieldSerializer::ToJson(Sample{}).dump(2));
}

TEST(FieldSerializer, RoundTripsExactly) {
    for (const Sample& original : {Sample{}, Full()}) {
        std::string text = FieldSerializer::ToText(original);
        Sample back;
        back.count = 99;  // every field is overwritten by the text
        std::string error;
        SerialReport report;
        ASSERT_TRUE(FieldSerializer::FromText(text, back, &error, &report)) << error;
        EXPECT_TRUE(report.Clean());
        EXPECT_EQ(back, original);
        EXPECT_EQ(FieldSerializer::ToText(back), text);
    }
}

struct ReadCase {
    const char* label;
    std::string text;
    std::function<void(Sample&)> expect;  // applied to an empty record to give the expected result
    std::vector<std::string> issues;      // each must start one reported issue, in order
};

TEST(FieldSerializer, ReadsForgivingly) {
    // Serves as the value of an unknown key. Skipping it with one nested call per bracket would
    // need 100000 levels of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In the "wrong kinds" case the text gives count before flag, yet the issue for flag comes
    // first, as the fields are visited in declaration order. A null field keeps its value without
    // an issue.
    const std::vector<ReadCase> cases = {
        {"empty object", "{}", [](Sample&) {}, {}},
        {"blanks around", " \n\t{\"count\": 4 }\r\n", [](Sample& s) { s.count = 4; }, {}},
        {"unknown keys ignored",
         R"({"zzz":1,"name":"n","Name":"other","deep":)" + deep + "}",
         [](Sample& s) { s.name = "n"; },
         {}},
        {"nulls keep the value",
         R"({"count":null,"names":null,"main":null,"name":null})",
         [](Sample&) {},
         {}},
        {"exact 64-bit values",
         R"({"date":-9223372036854775808,"big":18446744073709551615,"dates":[1,-1]})",
         [](Sample& s) {
             s.date = std::numeric_limits<int64_t>::min();
             s.big = std::numeric_limits<uint64_t>::max();
             s.dates = {1, -1};
         },
         {}},
        {"wrong kinds keep the value",
         R"({"count":"5","flag":1,"name":7,"names":"a","main":[],"ratio":"x","kind":2.5})",
         [](Sample&) {},
         {"flag: expected true or false, found an integer", "count: expected an integer, found a string",
          "ratio: expected a number", "name: expected a string",
          "kind: expected an integer, found a fractional number", "names: expected an array",
          "main: expected an object"}},
        {"out of range integers",
         R"({"tiny":128,"count":2147483648,"date":9223372036854775808,"big":-1})",
         [](Sample&) {},
         {"tiny: integer out of range", "count: integer out of range", "date: integer out of range",
          "big: integer out of range"}},
        {"fraction for an integer",
         R"({"count":5.0,"date":1.335e17})",
         [](Sample&) {},
         {"count: expected an integer", "date: expected an integer"}},
        {"integer for a float",
         R"({"ratio":2,"precise":-3})",
         [](Sample& s) {
             s.ratio = 2.0f;
             s.precise = -3.0;
         },
         {}},
        {"float out of range", R"({"ratio":1e39})", [](Sample&) {}, {"ratio: number out of range"}},
        {"bad list entries dropped",
         R"({"names":["a",1,null,"b"],"dates":[1,"2",3]})",
         [](Sample& s) {
             // Entries that cannot be read are left out, so the list closes up: of "a", 1, null,
             // "b" two remain. Unlike a null field, a null entry is reported.
             s.names = {"a", "b"};
             s.dates = {1, 3};
         },
         {"names[1]: expected a string", "names[2]: null entry dropped", "dates[1]: expected an integer"}},
        {"nested records",
         R"({"items":[{"id":1},"x",{"id":"y","label":"l"},{"label":null,"extra":[]}]})",
         [](Sample& s) {
             // The string "x" is dropped, but an object with a bad member stays and keeps that
             // member's default, here id 0. Issues count positions in the text, so the second
             // record kept is reported as items[2].
             s.items = {{1, "none"}, {0, "l"}, {0, "none"}};
         },
         {"items[1]: expected an object", "items[2].id: expected an integer"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        Sample expected;
        c.expect(expected);
        Sample got;
        SerialReport report;
        std::string error;
        // Reading succeeds even when issues are reported; the two results are checked separately.
        ASSERT_TRUE(FieldSerializer::FromText(c.text, got, &error, &report)) << error;
        EXPECT_EQ(got, expected);
        ASSERT_EQ(report.issues.size(), c.issues.size());
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the message free.
        for (size_t i = 0; i < c.issues.size(); ++i)
            EXPECT_EQ(report.issues[i].rfind(c.issues[i], 0), 0u) << report.issues[i];
    }
}

// Covers empty, cut-off and doubled text, values other than an object, a trailing comma, a zero
// byte after the closing brace and a stray byte after the byte order mark.
TEST(FieldSerializer, RefusesTextThatIsNotOneObject) {
    const std::vector<std::string> refused = {
        "",
        "   ",
        "{",
        R"({"count":1} trailing)",
        R"({"count":1}{"count":2})",
        "[1,2]",
        "\"text\"",
        "null",
        "12",
        "{\"count\":1,}",
        std::string("{\"count\":1}\0", 12),
        "\xEF\xBB\xBF\xFF{}",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        // Starting from a full record exposes partial reads: several texts begin with a valid
        // count of 1, which would replace the minimum held here.
        Sample s = Full();
        std::string error;
        EXPECT_FALSE(FieldSerializer::FromText(text, s, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(s, Full()) << "a refused text leaves the record as it was";
    }
}

}  // namespace
