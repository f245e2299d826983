/*
 * Checks the conversion between a PlayerData record and its save-file bytes in both directions.
 * Records built by the small helpers go through WritePlayerData and come back through Read, and
 * the result must equal the record that went in. Refusals are tested on fixtures with bytes
 * replaced, cut off or damaged, and the error text must start with the byte position. Values from
 * JSON files and hand-written bytes check reader and writer separately, since a round trip alone
 * would miss a fault they share. ArrayElements, which keeps an array's entries as runs, is also
 * tested by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "progress/RecordStreamReader.h"
#include "progress/RecordStreamWriter.h"
#include "progress/SaveFixtures.h"

using namespace savetest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using Items = std::vector<std::optional<std::string>>;

std::optional<PlayerData> Read(const Bytes& bytes, std::string* error = nullptr) {
    return ReadPlayerData(bytes, error);
}

Items Nulls(std::size_t count) { return Items(count, std::nullopt); }

// Puts the parts one after another. A nested {"a"} is a list of one text, so Join({Nulls(2),
// {"a"}}) gives null, null, "a".
Items Join(std::initializer_list<Items> parts) {
    Items all;
    for (const Items& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Capacity defaults to the number of items.
TextList List(Items items, std::optional<std::int32_t> capacity = {},
              std::int32_t changeCount = 0) {
    // Taken before the move below, which leaves `items` without a dependable size.
    const auto size = static_cast<std::int32_t>(items.size());
    return TextList{std::move(items), capacity.value_or(size), changeCount};
}

// std::nullopt means that the record holds no list at all. That differs from an empty list, and
// the difference must survive a round trip.
PlayerData WithLists(std::optional<TextList> names, std::optional<TextList> values) {
    PlayerData data;
    data.firebaseEventNames = std::move(names);
    data.firebaseEventValues = std::move(values);
    return data;
}

// The values the fixture's JSON gives, with the list shapes its bytes hold.
struct FixtureCase {
    const char* name;
    std::int32_t capacity;
    std::int32_t changeCount;
};
// The JSON files give neither capacity nor change count, so these are listed here. One pair serves
// both lists of a fixture: in "lists", each has room for 4 entries and a change count of 4.
const FixtureCase kFixtures[] = {{"new", 0, 0}, {"level7", 0, 0}, {"lists", 4, 4}};

TextList ListFromJson(const nlohmann::json& texts, const FixtureCase& fixture) {
    // The items start empty and are filled from the JSON texts. The capacity stays as the fixture
    // case gives it, even when there are fewer texts than that.
    TextList list{{}, fixture.capacity, fixture.changeCount};
    for (const auto& text : texts) list.items.emplace_back(text.get<std::string>());
    return list;
}

PlayerData FromJson(const FixtureCase& fixture) {
    // The .json file lies beside the .kvel file of the same name, so a new fixture needs both, and
    // a row in kFixtures.
    std::ifstream in(FixturePath(std::string(fixture.name) + ".json"));
    const auto json = nlohmann::json::parse(in);
    PlayerData data;
    data.version = json.at("version");
    data.firebaseEventNames = ListFromJson(json.at("firebaseEventNames"), fixture);
    data.firebaseEventValues = ListFromJson(json.at("firebaseEventValues"), fixture);
    data.introComplete = json.at("introComplete");
    data.level = json.at("level");
    data.SetCash(json.at("cash"));
    data.SetDiamond(json.at("diamond"));
    return data;
}

TEST(SaveFileFixtures, LoadWithTheirValuesAndWriteBackToTheSameBytes) {
    for (const FixtureCase& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        const Bytes bytes = Fixture(fixture.name);
        std::string error;
        const auto data = Read(bytes, &error);
        ASSERT_TRUE(data) << error;
        // Compares with values that did not pass through the reader or the writer. The byte
        // comparison after it then shows that nothing in the file was lost or spelled another way.
        EXPECT_EQ(*data, FromJson(fixture));
        EXPECT_EQ(WritePlayerData(*data), bytes);
    }
}

TEST(SaveFileFixtures, NewRecordWritesTheOriginal701Bytes) {
    // Both lists of a new record are empty and refer to one shared array, id 5, so the file holds
    // a single array record.
    const Bytes bytes = WritePlayerData(PlayerData{});
    EXPECT_EQ(bytes.size(), 701u);
    EXPECT_EQ(bytes, Fixture("new"));
}

// The elements of a list's array, as the original writer encodes them.
TEST(SaveFileEncoding, ArrayElements) {
    // Lengths are written 7 bits to a byte, lowest bits first, with the top bit set while more
    // bytes follow. 127 is the last length to fit in one byte, so 128 becomes 80 01, and 16384,
    // one past the two-byte range, becomes 80 80 01.
    const std::string longText(128, 'a');
    const std::string longerText(16384, 'b');
    struct Case {
        const char* name;
        TextList list;
        // Starts with the array's length as four bytes, lowest first, then the elements. A single
        // null is 0A, a run of 2 to 255 is 0D with a one-byte count, and from 256 on it is 0E with
        // a four-byte count. Unused capacity counts as nulls: "x", null, "y" with capacity 5 ends
        // in 0D 02 for the two free places.
        Bytes arrayRecord;  // after the array's id
    } cases[] = {
        {"one null", List({}, 1), Hex("01 00 00 00 0A")},
        {"two nulls", List(Nulls(2)), Hex("02 00 00 00 0D 02")},
        {"a capacity below the items counts as the items", TextList{Nulls(2), 1, 0},
         Hex("02 00 00 00 0D 02")},
        {"255 nulls", List({}, 255), Hex("FF 00 00 00 0D FF")},
        {"256 nulls", List(Nulls(100), 256), Hex("00 01 00 00 0E 00 01 00 00")},
        {"300 nulls", List(Nulls(300)), Hex("2C 01 00 00 0E 2C 01 00 00")},
        {"nulls between and after texts", List({"x", std::nullopt, "y"}, 5),
         Hex("05 00 00 00 06 05 00 00 00 01") + Ascii("x") + Hex("0A 06 06 00 00 00 01") +
             Ascii("y") + Hex("0D 02")},
        {"a repeated text refers to the first", List({"x", "x"}),
         Hex("02 00 00 00 06 05 00 00 00 01") + Ascii("x") + Hex("09 05 00 00 00")},
        {"a 2-byte length", List({longText}),
         Hex("01 00 00 00 06 05 00 00 00 80 01") + Ascii(longText)},
        {"a 3-byte length", List({longerText}),
         Hex("01 00 00 00 06 05 00 00 00 80 80 01") + Ascii(longerText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second list is left out so that the tested array is the last record before the end
        // byte 0B. Only then can the end of the file be compared with the expected bytes.
        const Bytes bytes = WritePlayerData(WithLists(c.list, std::nullopt));
        // Ids: the record 1, the library 2, the list 3, its array 4, texts from 5.
        const Bytes tail = Hex("11 04 00 00 00") + c.arrayRecord + Hex("0B");
        // Must come first: with a shorter file, the iterator computed below would lie before the
        // start of the vector.
        ASSERT_GE(bytes.size(), tail.size());
        EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
    }
}

TEST(SaveFileEncoding, EveryShapeOfRecordReadsBackEqual) {
    // Puts the number fields at the ends of the 32-bit range, where a wrong sign or width would
    // show.
    PlayerData extremes = WithLists(List({"a"}, 1, INT32_MIN), List({}, 3, INT32_MAX));
    extremes.version = INT32_MIN;
    extremes.level = INT32_MAX;
    extremes.SetCash(INT32_MIN);
    extremes.SetDiamond(INT32_MAX);
    extremes.introComplete = true;
    // Holds the empty text, which must not come back as a null, text outside ASCII, and lengths on
    // both sides of the steps where the length field grows by a byte: 127 and 128, 16383 and
    // 16384.
    const Items texts = {"app_open",
                         "",
                         "Grüße, 世界 🎮",
                         std::string(127, 'q'),
                         std::string(128, 'r'),
                         std::string(16383, 's'),
                         std::string(16384, 't')};
    // The cases aim at places where the encoding changes form. In "null runs", the 818 items lie
    // in an array of 1200, so the 300 nulls at the end and the 382 free places form one stretch of
    // 682, and only the stored size can tell them apart.
    struct Case {
        const char* name;
        PlayerData data;
    } cases[] = {
        {"new", PlayerData{}},
        {"both lists absent", WithLists(std::nullopt, std::nullopt)},
        {"first list absent", WithLists(std::nullopt, List({"v"}, 2))},
        {"second list absent", WithLists(List({"n"}), std::nullopt)},
        {"empty lists with room", WithLists(List({}, 4, 2), List({}, 8))},
        {"one empty list shares nothing", WithLists(List({}), List({"v"}, 4))},
        {"texts of every length class", WithLists(List(texts, 10, 7), List(texts))},
        {"repeated texts within and across lists",
         WithLists(List({"x", "y", "x", "x"}), List({"y", "x", "z"}, 6))},
        {"null runs", WithLists(List(Join({Nulls(1),
                                           {"a"},
                                           Nulls(2),
                                           {"b"},
                                           Nulls(255),
                                           {"c"},
                                           Nulls(256),
                                           {"d"},
                                           Nulls(300)}),
                                     1200),
                                List(Nulls(3), 3))},
        {"capacity of 2^31 - 1", WithLists(List({"a", std::nullopt}, INT32_MAX), List({}))},
        {"a list at the entry limit", WithLists(List(Nulls(kMaxSaveListEntries)), List({}))},
        {"extreme numbers", extremes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = WritePlayerData(c.data);
        std::string error;
        const auto back = Read(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, c.data);
        // Writing the result again catches a difference that the comparison of records might not
        // notice.
        EXPECT_EQ(WritePlayerData(*back), bytes);
    }
}

TEST(SaveFileEncoding, ReadingStopsAtTheEndRecord) {
    // The four extra bytes follow the end record 0B and must be ignored, not refused.
    const auto data = Read(Fixture("level7") + Hex("FF 00 13 37"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->level, 7);
}

TEST(SaveFileEncoding, TwoListsMayShareAFilledArray) {
    // Points the second list at the first list's array, id 5, in place of its own, id 6.
    Bytes bytes = Replaced(Fixture("lists"), Hex("09 06 00 00 00"), Hex("09 05 00 00 00"));
    // Array 6 now belongs to no list, which the reader refuses, so the file is cut where that
    // array's record starts. The cut also takes the end record, which is added again below.
    bytes.resize(Find(bytes, Hex("11 06 00 00 00")));
    const auto data = Read(bytes + Hex("0B"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->firebaseEventValues, data->firebaseEventNames);
}

// However a file spells its nulls, the reader keeps one run for each stretch of them.
TEST(SaveFileReader, AdjacentNullsJoinOneRun) {
    using recordstream::ArrayElements;
    // Writes the runs as short text so that one comparison covers their order, kind and size:
    // "n256" is a run of 256 nulls and "t0" a text entry with number 0.
    const auto spelled = [](const ArrayElements& elements) {
        std::string text;
        for (const ArrayElements::Run& run : elements.Runs())
            text += run.nulls > 0 ? "n" + std::to_string(run.nulls) + ' '
                                  : "t" + std::to_string(run.text) + ' ';
        return text;
    };
    ArrayElements singles;
    // A million single nulls must add up to one run, so the run list does not grow with the number
    // of null records.
    for (int i = 0; i < 1'000'000; ++i) singles.AddNulls(1);
    ASSERT_EQ(singles.Runs().size(), 1u);
    EXPECT_EQ(singles.Runs()[0].nulls, 1'000'000);

    ArrayElements mixed;
    // 1 and 255 join to 256, although a one-byte count could not hold that sum.
    mixed.AddNulls(1);
    mixed.AddNulls(255);
    mixed.AddText(0);
    for (int i = 0; i < 3; ++i) mixed.AddNulls(1);
    // With the three single nulls before it this makes 3 + 2147483637 = 2147483640, close to the
    // largest 32-bit value without passing it.
    mixed.AddNulls(INT32_MAX - 10);
    // The same text twice in a row stays two entries; only nulls are joined.
    mixed.AddText(1);
    mixed.AddText(1);
    mixed.AddNulls(2);
    EXPECT_EQ(spelled(mixed), "n256 t0 n2147483640 t1 t1 n2 ");
}

// A damaged file may hold an array of nothing but single null records.
TEST(SaveFileReader, AnArrayOfSingleNullsReadsAsItsList) {
    // The text stands at index 40,000, inside the 65,536 entries that the list takes from the
    // array. If the nulls before it were miscounted, it would turn up at another index.
    constexpr std::int32_t kBefore = 40'000;
    constexpr std::int32_t kLength = 1'000'000;
    // The array is 40,000 nulls, one text and 959,999 nulls, a million entries in all. The list's
    // size cuts this to 40,000 nulls, the text and 25,535 nulls.
    const Bytes array = Int32(kLength) + Bytes(kBefore, 0x0A) + Hex("06 07 00 00 00 01") +
                        Ascii("x") + Bytes(kLength - kBefore - 1, 0x0A);
    std::string error;
    const auto data = Read(NewWithArray(kMaxSaveListEntries, array), &error);
    ASSERT_TRUE(data) << error;
    // Both lists share the array; the second one is empty.
    EXPECT_EQ(
        data->firebaseEventNames,
        List(Join({Nulls(kBefore), {"x"}, Nulls(kMaxSaveListEntries - kBefore - 1)}), kLength));
    // The capacity comes from the array's length and not from the list's size, so the empty list
    // still reports a million.
    EXPECT_EQ(data->firebaseEventValues, List({}, kLength));
}

struct Malformed {
    const char* name;
    // A function and not finished bytes, because kMalformed is set up before the tests run.
    // Fixtures are then read inside the running test, where a missing file is reported as its
    // failure.
    std::function<Bytes()> bytes;
    const char* error;
};

// `occurrence` counts from 0 and picks one match where the same bytes appear several times, such
// as the references of the two lists to their array.
Bytes FromNew(const char* from, const char* to, int occurrence = 0) {
    return Replaced(Fixture("new"), Hex(from), Hex(to), occurrence);
}
Bytes FromLists(const Bytes& from, const Bytes& to) { return Replaced(Fixture("lists"), from, to); }

// The expected texts are parts of the reader's messages, so rewording a message there means
// changing its row here. Positions and object ids in them depend on the bytes of the fixtures.
const Malformed kMalformed[] = {
    {"another root class name",
     [] { return Replaced(Fixture("new"), Ascii("PlayerData"), Ascii("GameRecord")); },
     "root object's class name"},
    {"another library name",
     [] { return Replaced(Fixture("new"), Ascii("Assembly-CSharp"), Ascii("Assembly-CSharq")); },
     "library name"},
    {"another list class in the record's layout",
     [] { return Replaced(Fixture("new"), Ascii("mscorlib"), Ascii("mscorlix"), 1); },
     "type information of firebaseEventValues"},
    {"another class for the list",
     [] { return Replaced(Fixture("new"), Ascii("mscorlib"), Ascii("mscorlix"), 2); },
     "list's class name"},
    {"another member name", [] { return Replaced(Fixture("new"), Ascii("_size"), Ascii("_sizf")); },
     "member name of the list"},
    {"another member type", [] { return FromNew("00 03 03 00 00", "00 03 06 00 00"); },
     "firebaseEventValues is 0x06, expected 0x03"},
    {"another stream version",
     [] { return FromNew("01 00 00 00 00 00 00 00 0C", "02 00 00 00 00 00 00 00 0C"); },
     "at byte 9: the major version is 2"},
    {"another record type", [] { return FromNew("11 05 00 00 00", "10 05 00 00 00"); },
     "unexpected record type 0x10"},
    {"a text outside an array",
     [] { return FromNew("11 05 00 00 00 00 00 00 00", "06 09 00 00 00 00"); },
     "unexpected record type 0x06"},
    {"unresolved list reference", [] { return FromNew("09 04 00 00 00", "09 63 00 00 00"); },
     "reference to object 99, which does not exist"},
    {"record refers to an array as a list",
     [] { return FromNew("09 03 00 00 00", "09 05 00 00 00"); },
     "object 5, which is an element array, not a list"},
    {"list refers to a list as its array",
     [] { return FromNew("09 05 00 00 00", "09 04 00 00 00"); },
     "object 4, which is a list, not an element array"},
    {"list's items not a reference", [] { return FromNew("09 05 00 00 00", "0A 05 00 00 00"); },
     "_items is not a reference"},
    {"element refers to a list",
     [] { return FromLists(Hex("06 0B 00 00 00 01") + Ascii("1"), Hex("09 03 00 00 00")); },
     "object 3, which is a list, not a text written before it"},
    {"element refers to a later text",
     [] { return FromLists(Hex("06 07 00 00 00 08") + Ascii("app_open"), Hex("09 0E 00 00 00")); },
     "object 14, which does not exist"},
    {"_size above the array's length",
     [] { return FromNew("09 05 00 00 00 00", "09 05 00 00 00 01"); },
     "at byte 661: _size 1 is outside 0..0"},
    {"negative _size",
     [] { return FromNew("09 05 00 00 00 00 00 00 00", "09 05 00 00 00 FF FF FF FF", 1); },
     "_size -1 is outside"},
    {"metadata of the record instead of a list",
     [] { return FromNew("01 04 00 00 00 03 00 00 00", "01 04 00 00 00 01 00 00 00"); },
     "metadata id 1 is not a list layout"},
    {"an object id used twice", [] { return FromNew("01 04 00 00 00", "01 02 00 00 00"); },
     "object id 2 is used twice"},
    {"a list the record does not hold", [] { return FromNew("09 04 00 00 00", "0A"); },
     "a list that the record does not hold"},
    {"an array no list holds",
     [] { return NewWithArray(0, Hex("00 00 00 00 11 06 00 00 00 00 00 00 00")); },
     "an array that no list holds"},
    {"null run longer than the array",
     [] { return FromLists(Hex("06 0E 00 00 00 08") + Ascii("gem_pack"), Hex("0D 02")); },
     "a run of 2 nulls, with 1 entries of the array left"},
    {"empty null run", [] { return NewWithArray(0, Hex("02 00 00 00 0D 00 0D 02")); },
     "a run of 0 nulls"},
    {"negative array length", [] { return NewWithArray(0, Hex("FF FF FF FF")); },
     "array length -1 is negative"},
    {"introComplete neither 0 nor 1",
     [] {
         // Only the first byte changes. The 13 bytes after it are there to find the right place,
         // since a lone 00 would match much earlier.
         return FromNew("00 01 00 00 00 00 00 00 00 00 00 00 00 04",
                        "02 01 00 00 00 00 00 00 00 00 00 00 00 04");
     },
     "introComplete is 0x02"},
    {"huge array length, nothing after it",
     [] {
         Bytes bytes = NewWithArray(0, Hex("FF FF FF 7F"));
         // Drops the end record that NewWithArray adds. The file then stops right after a length
         // of 2147483647, and the reader must fail at the missing first element.
         bytes.pop_back();
         return bytes;
     },
     "the file ends inside an array element"},
    {"huge text length",
     [] { return FromLists(Hex("08") + Ascii("app_open"), Hex("FF FF FF FF 07")); },
     "a text of 2147483647 bytes runs past the end"},
    {"text length beyond 31 bits",
     [] { return FromLists(Hex("08") + Ascii("app_open"), Hex("FF FF FF FF 08")); },
     "the length of a text is too large"},
    {"more entries than the limit",
     [] { return NewWithArray(kMaxSaveListEntries + 1, Hex("FF FF FF 7F 0E FF FF FF 7F")); },
     "_size 65537 is above the limit"},
    {"a text repeated past the text limit",
     [] {
         // E0 A7 12 is the length 300000: 96 + 39 * 128 + 18 * 16384. The text is stored once, but
         // each reference to it counts again towards the limit, which the 56th entry passes with
         // 16,800,000 bytes.
         Bytes array =
             Int32(kMaxSaveListEntries) + Hex("06 07 00 00 00 E0 A7 12") + Bytes(300000, 'z');
         const Bytes reference = Hex("09 07 00 00 00");
         // Starts at 1 because the text itself is the first element. The five-byte references fill
         // the remaining 65,535 places, so a file well under a megabyte describes over 19 GB of
         // text.
         for (int i = 1; i < kMaxSaveListEntries; ++i)
             array.insert(array.end(), reference.begin(), reference.end());
         return NewWithArray(kMaxSaveListEntries, array);
     },
     "the lists hold more than 16777216 bytes of text"},
};

TEST(SaveFileReader, RejectsEveryOtherShape) {
    for (const Malformed& c : kMalformed) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Read(c.bytes(), &error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_THAT(error, StartsWith("at byte "));
    }
}

TEST(SaveFileReader, EveryTruncationFails) {
    for (const FixtureCase& fixture : kFixtures) {
        const Bytes bytes = Fixture(fixture.name);
        // Tries each shorter length, from an empty file to one that lacks just the end record.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            std::string error;
            const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(Read(cut, &error)) << fixture.name << " cut at " << size;
            EXPECT_THAT(error, StartsWith("at byte "));
        }
    }
}

// Damage anywhere either fails cleanly or gives a record that survives a rewrite.
TEST(SaveFileReader, SingleByteDamageNeverBreaksTheReader) {
    // Flips the lowest bit, the highest bit or all bits, or sets the byte to zero. Zeroing a byte
    // that is already 0 changes nothing, so that file must simply load.
    const std::function<std::uint8_t(std::uint8_t)> damages[] = {
        [](std::uint8_t b) { return b ^ 0x01; }, [](std::uint8_t b) { return b ^ 0x80; },
        [](std::uint8_t b) { return b ^ 0xFF; }, [](std::uint8_t) { return std::uint8_t{0}; }};
    for (const FixtureCase& fixture : kFixtures) {
        const Bytes original = Fixture(fixture.name);
        for (std::size_t at = 0; at < original.size(); ++at) {
            for (const auto& damage : damages) {
                Bytes bytes = original;
                bytes[at] = damage(bytes[at]);
                std::string error;
                const auto data = Read(bytes, &error);
                // Damage may be refused or may give another valid record, and both are accepted. A
                // refusal must still say where it happened.
                if (!data) {
                    EXPECT_THAT(error, StartsWith("at byte ")) << fixture.name << " at " << at;
                    continue;
                }
                // Compares records and not bytes, because the reader accepts spellings that the
                // writer does not use, such as single nulls in a row. Both sides are optionals, so
                // a failed second read also counts as a difference.
                EXPECT_EQ(Read(WritePlayerData(*data)), data) << fixture.name << " at " << at;
            }
        }
    }
}

}  // namespace
