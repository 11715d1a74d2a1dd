// Name lists (NAME=VALUE lines looked up, stored and deleted by name), the
// line search, and the index failure of LineAt.
#include "records/line_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "records/core_texts.h"
#include "records/errors.h"
#include "records/platform/cp932.h"
#include "records/platform/memory_block.h"
#include "records/text/code_page.h"
#include "tests/support/bytes.h"
#include "tests/support/line_lists.h"

namespace mobconv {
namespace {

using test::LinesOf;
using test::ListOf;

// ブロブ
constexpr std::string_view kBurobu = "\x83u\x83\x8D\x83u";
// ア and ャ: the same lead byte, second bytes 'A' and 'a'.
constexpr std::string_view kKatakanaA = "\x83\x41";
constexpr std::string_view kKatakanaSmallYa = "\x83\x61";

struct LookupCase {
    const char* name;
    std::vector<std::string> lines;
    std::string_view ask;
    std::string_view value;
};

const LookupCase kLookupCases[] = {
    {"SameCase", {"BLOB=\x83u\x83\x8D\x83u"}, "BLOB", kBurobu},
    {"LowerCase", {"BLOB=\x83u\x83\x8D\x83u"}, "blob", kBurobu},
    {"MixedCase", {"BLOB=\x83u\x83\x8D\x83u"}, "Blob", kBurobu},
    {"ValueWithEquals", {"a=b=c"}, "a", "b=c"},
    {"NameWithEqualsNotFound", {"a=b=c"}, "a=b", ""},
    {"LineWithoutEqualsNotFound", {"abc"}, "abc", ""},
    {"EmptyValue", {"a=", "a=later"}, "a", ""},
    {"AbsentName", {"a=1"}, "b", ""},
    {"EmptyList", {}, "a", ""},
    {"FirstOfDuplicates", {"x=0", "a=first", "A=second"}, "a", "first"},
    {"EmptyNameMatchesLeadingEquals", {"x", "a=1", "=v", "=w"}, "", "v"},
    {"EmptyNameWithoutSuchLine", {"a=1"}, "", ""},
    {"NothingTrimmed", {"a =x", " a=y"}, "a", ""},
    {"BlankBelongsToTheName", {"a =x"}, "a ", "x"},
    {"PrefixIsNoMatch", {"ab=1"}, "a", ""},
    {"KatakanaPairDiffers", {"\x83\x41=x"}, kKatakanaSmallYa, ""},
    {"KatakanaExact", {"\x83\x61=y", "\x83\x41=x"}, kKatakanaA, "x"},
    {"FoldingBesideDoubleByte",
     {"b\x83\x41"
      "c=z"},
     "B\x83\x41"
     "C",
     "z"},
    // A lead byte takes the byte after it, an "=" too; half-width katakana
    // (0xB1) are single bytes.
    {"LeadByteTakesTheEquals", {"\x81=a=b"}, "\x81=a", "b"},
    {"LeadByteAfterAWordTakesTheEquals", {"ABCDEFGHI\x81=a=b"}, "abcdefghi\x81=a", "b"},
    {"HalfWidthKatakanaBeforeTheEquals", {"ABCDEFGH\xB1=b"}, "abcdefgh\xB1", "b"},
};

TEST(NameList, LookupValue) {
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.name);
        EXPECT_BYTES(c.value, ListOf(c.lines).LookupValue(c.ask));
    }
}

struct StoreCase {
    const char* name;
    std::vector<std::string> before;
    std::string_view storeName;
    std::string_view storeValue;
    std::vector<std::string> after;
};

const StoreCase kStoreCases[] = {
    {"AppendsAbsentName", {"a=1"}, "b", "2", {"a=1", "b=2"}},
    {"RewritesInPlaceWithNewCase",
     {"x=1", "BLOB=old", "y=2"},
     "blob",
     "new",
     {"x=1", "blob=new", "y=2"}},
    {"RewritesOnlyTheFirstDuplicate", {"a=1", "A=2"}, "a", "3", {"a=3", "A=2"}},
    {"EmptyValueDeletesOnlyTheFirst", {"a=1", "b=x", "A=2"}, "a", "", {"b=x", "A=2"}},
    {"EmptyValueOnAbsentNameChangesNothing", {"a=1", "b"}, "b", "", {"a=1", "b"}},
    {"LineWithoutEqualsGetsAnotherLine", {"abc"}, "abc", "1", {"abc", "abc=1"}},
    {"ValueWithEquals", {"a=1"}, "a", "b=c", {"a=b=c"}},
    {"EmptyNameRewritesLeadingEquals", {"x", "=old", "=other"}, "", "v", {"x", "=v", "=other"}},
    {"EmptyNameAppends", {"x"}, "", "v", {"x", "=v"}},
    {"EmptyNameDeletes", {"=old", "a=1"}, "", "", {"a=1"}},
    {"NameWithEqualsAppends", {"a=b=c"}, "a=b", "z", {"a=b=c", "a=b=z"}},
    {"NameWithEqualsDeletesNothing", {"a=b=c"}, "a=b", "", {"a=b=c"}},
    {"KatakanaPairAppends", {"\x83\x41=x"}, kKatakanaSmallYa, "y", {"\x83\x41=x", "\x83\x61=y"}},
    {"ShiftJisValue", {"BLOB=x"}, "Blob", kBurobu, {"Blob=\x83u\x83\x8D\x83u"}},
    {"NameEndingInALeadByteMakesALineWithoutName", {"a=1"}, "\x81", "v", {"a=1", "\x81=v"}},
};

// A line built by the caller in bytes the list takes over, as the name
// list builder on several threads builds its lines.
void StoreBuilt(TLineList& list, std::string_view name, std::string_view value) {
    const std::string line = std::string(name) + "=" + std::string(value);
    platform::MemoryBlock bytes(line.size());
    std::copy(line.begin(), line.end(), bytes.data());
    const std::string_view built(bytes.data(), line.size());
    list.AdoptBytes(std::move(bytes));
    list.StoreBuiltLine({built, name.size(), text::SeparatorFollows(name)},
                        TLineList::NameHash(name));
}

// Every way of storing: the name hashed by the store, the hash that the
// prefetch gave for it, or the line built by the caller.
TEST(NameList, StoreValue) {
    enum class Way { kHashed, kPrefetched, kBuilt };
    for (const Way way : {Way::kHashed, Way::kPrefetched, Way::kBuilt}) {
        for (const StoreCase& c : kStoreCases) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            TLineList list = ListOf(c.before);
            if (way == Way::kPrefetched) {
                list.StoreValue(c.storeName, c.storeValue, list.PrefetchName(c.storeName));
            } else if (way == Way::kBuilt) {
                StoreBuilt(list, c.storeName, c.storeValue);
            } else {
                list.StoreValue(c.storeName, c.storeValue);
            }
            EXPECT_LINES(c.after, LinesOf(list));
            // The index the store kept up to date finds what a fresh one finds.
            EXPECT_BYTES(ListOf(c.after).LookupValue(c.storeName), list.LookupValue(c.storeName));
        }
    }
}

TEST(NameList, DeletingTheFirstDuplicateUncoversTheSecond) {
    TLineList list = ListOf({"a=first", "b=x", "A=second"});
    list.StoreValue("A", "");
    EXPECT_BYTES("second", list.LookupValue("a"));
    list.StoreValue("a", "");
    EXPECT_BYTES("", list.LookupValue("a"));
    EXPECT_LINES((std::vector<std::string>{"b=x"}), LinesOf(list));
}

TEST(NameList, TakeValueGivesTheFirstValueAndDeletesItsLine) {
    TLineList list = ListOf({"a=1", "b=x", "A=2"});
    const std::pair<std::string_view, std::vector<std::string>> steps[] = {
        {"1", {"b=x", "A=2"}}, {"2", {"b=x"}}, {"", {"b=x"}}};
    for (const auto& [value, after] : steps) {
        EXPECT_BYTES(value, list.TakeValue("a", list.PrefetchName("a")));
        EXPECT_LINES(after, LinesOf(list));
    }
}

// Lines of 32767 bytes and more are kept apart from the short ones; every
// operation must see them as any other line, before and after the lines
// around them change.
TEST(NameList, LongLinesBehaveAsShortOnes) {
    for (const std::size_t size : {32766u, 32767u, 32768u, 70000u}) {
        SCOPED_TRACE(size);
        const std::string longValue(size, 'v');
        const std::string longLine = "LONG=" + longValue;
        TLineList list;
        list.SplitLines("a=1\r\n" + longLine + "\r\nb=2\r\n");
        EXPECT_BYTES(longValue, list.LookupValue("long"));
        EXPECT_EQ(1, list.FindLine(longLine));
        list.StoreValue("a", "");
        EXPECT_BYTES(longLine, list.LineAt(0));
        list.StoreValue("Long", longValue + "w");
        EXPECT_BYTES("Long=" + longValue + "w", list.LineAt(0));
        list.StoreValue(std::string(size, 'n'), "x");
        EXPECT_BYTES("x", list.LookupValue(std::string(size, 'N')));
        const TLineList copy = list;
        EXPECT_BYTES("Long=" + longValue + "w\r\nb=2\r\n" + std::string(size, 'n') + "=x\r\n",
                     copy.JoinLines());
    }
}

// A name stored and deleted again leaves a gap in the index; many of them
// make the index rebuild itself without them, and the names that stayed must
// still be found, in their order.
TEST(NameList, ManyNamesStoredAndDeletedLeaveTheOthersFound) {
    TLineList list;
    list.StoreValue("keep0", "a");
    for (int i = 0; i < 50000; ++i) {
        const std::string name = "gone" + std::to_string(i);
        list.StoreValue(name, "x");
        list.StoreValue(name, "");
        if (i % 10000 == 0) list.StoreValue("keep" + std::to_string(i / 10000 + 1), "b");
    }
    EXPECT_LINES((std::vector<std::string>{"keep0=a", "keep1=b", "keep2=b", "keep3=b", "keep4=b",
                                           "keep5=b"}),
                 LinesOf(list));
    EXPECT_BYTES("a", list.LookupValue("KEEP0"));
    EXPECT_BYTES("b", list.LookupValue("keep5"));
    EXPECT_BYTES("", list.LookupValue("gone49999"));
    list.StoreValue("gone7", "back");
    EXPECT_BYTES("back", list.LookupValue("GONE7"));
}

TEST(NameList, ANameWithEqualsIsNeverFound) {
    TLineList list;
    for (int i = 0; i < 3; ++i) {
        list.StoreValue("a=b", "v");
        EXPECT_BYTES("", list.LookupValue("a=b"));
    }
    EXPECT_LINES((std::vector<std::string>{"a=b=v", "a=b=v", "a=b=v"}), LinesOf(list));
    EXPECT_BYTES("b=v", list.LookupValue("a"));
    // Past the first eight bytes too: the line goes under its own name.
    list.StoreValue("abcdefgh=i", "w");
    EXPECT_BYTES("i=w", list.LookupValue("ABCDEFGH"));
}

// Chains of duplicates grown and shrunk in turn in an index built before
// the first step: then every name is looked up and must give what a list
// built afresh from the same lines gives. "+line" appends a line, "-name"
// deletes the first line of the name. Nothing reads the list by position
// before the lookups, which would build its indexes again.
struct ChainCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> after;
};

const ChainCase kChainCases[] = {
    {"GrowsFromOne", {"+a=1", "+A=2", "+a=3", "+a=4"}, {"a=1", "A=2", "a=3", "a=4"}},
    {"DropsToOneThenGrows",
     {"+a=1", "+a=2", "-a", "+a=3", "+A=4", "-a", "+a=5"},
     {"a=3", "A=4", "a=5"}},
    {"DropsToNoneThenGrows",
     {"+a=1", "-a", "+a=2", "+a=3", "-a", "-a", "+a=4", "+a=5"},
     {"a=4", "a=5"}},
    {"TwoChainsInterleaved",
     {"+a=1", "+b=1", "+a=2", "+b=2", "-a", "+a=3", "-b", "-b", "+b=3"},
     {"a=2", "a=3", "b=3"}},
    {"LateDuplicateOfAnEarlyLine",
     {"+a=1", "+b=1", "+c=1", "+d=1", "+e=1", "+A=2", "-a", "+a=3"},
     {"b=1", "c=1", "d=1", "e=1", "A=2", "a=3"}},
    {"SameWholeLines", {"+a=1", "+A=1", "+a=1", "-a", "+a=1"}, {"A=1", "a=1", "a=1"}},
};

TEST(NameList, ChainsOfDuplicates) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.name);
        TLineList list;
        list.LookupValue("a");
        list.FindLine("a=1");
        for (const std::string& step : c.steps) {
            SCOPED_TRACE(step);
            if (step[0] == '+') {
                list.AppendLine(step.substr(1));
            } else {
                list.StoreValue(step.substr(1), "");
            }
        }
        const TLineList fresh = ListOf(c.after);
        for (const std::string& name : names) {
            EXPECT_BYTES(fresh.LookupValue(name), list.LookupValue(name));
        }
        EXPECT_LINES(c.after, LinesOf(list));
        for (const std::string& line : c.after)
            EXPECT_EQ(fresh.FindLine(line), list.FindLine(line));
    }
}

struct FindCase {
    const char* name;
    std::vector<std::string> lines;
    std::string_view ask;
    std::int32_t index;
};

const FindCase kFindCases[] = {
    {"FoldsCase", {"x", "ITEM"}, "item", 1},
    {"FirstOfDuplicates", {"Item", "ITEM"}, "item", 0},
    {"EmptyList", {}, "item", -1},
    {"WholeLineOnly", {"item=1", "items"}, "item", -1},
    {"EmptyLine", {"a", ""}, "", 1},
    {"KatakanaPairDiffers", {"\x83\x41"}, kKatakanaSmallYa, -1},
    {"ShiftJisExact", {"\x83\x61", "\x83\x41"}, kKatakanaA, 1},
    {"NothingTrimmed", {"item "}, "item", -1},
};

TEST(NameList, FindLine) {
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.index, ListOf(c.lines).FindLine(c.ask));
    }
}

// The index keeps the size of a key from 64 KiB on apart: names and lines
// on both sides of that size, some differing only in their last byte or in
// case.
TEST(NameList, KeysAroundSixtyFourKiB) {
    for (const std::size_t size :
         {std::size_t{65534}, std::size_t{65535}, std::size_t{65536}, std::size_t{70000}}) {
        SCOPED_TRACE("name of " + std::to_string(size) + " bytes");
        const std::string name(size, 'k');
        const std::string shorter = name.substr(0, size - 1);
        const std::string other = shorter + "j";
        TLineList list = ListOf({other + "=2", name + "=1", shorter + "=3", "K" + shorter + "=4"});
        EXPECT_BYTES("1", list.LookupValue(name));
        EXPECT_BYTES("2", list.LookupValue(other));
        EXPECT_BYTES("3", list.LookupValue(shorter));
        EXPECT_EQ(1, list.FindLine(name + "=1"));
        EXPECT_EQ(-1, list.FindLine(name + "=2"));
        list.StoreValue(name, "");
        EXPECT_BYTES("4", list.LookupValue(name));
        list.StoreValue(name, "5");
        list.StoreValue(other + "k", "6");
        EXPECT_LINES(
            (std::vector<std::string>{other + "=2", shorter + "=3", name + "=5", other + "k=6"}),
            LinesOf(list));
        EXPECT_BYTES("6", list.LookupValue(other + "K"));
    }
}

struct IndexCase {
    const char* name;
    std::int32_t index;
    const char* shown;  // the index as the message writes it
};

const IndexCase kIndexCases[] = {
    {"CountItself", 2, "2"},
    {"MinusOne", -1, "-1"},
    {"FarBeyond", std::numeric_limits<std::int32_t>::max(), "2147483647"},
    {"MostNegative", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
};

TEST(LineAt, OutOfRangeThrowsTheListIndexMessage) {
    TLineList record;
    record.SplitRecord("a,b");
    for (const IndexCase& c : kIndexCases) {
        SCOPED_TRACE(c.name);
        // リストのインデックスが範囲を超えています (%d)
        const std::string expected =
            "\x83\x8A\x83X\x83g\x82\xCC\x83"
            "C\x83\x93\x83"
            "f\x83"
            "b\x83N\x83X\x82\xAA\x94\xCD\x88\xCD\x82\xF0\x92\xB4\x82"
            "\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
            std::string(c.shown) + ")";
        try {
            (void)record.LineAt(c.index);
            ADD_FAILURE() << "no failure for index " << c.index;
        } catch (const EStringListError& e) {
            EXPECT_BYTES(expected, e.Message());
            EXPECT_BYTES(expected, e.what());
        }
        EXPECT_LINES((std::vector<std::string>{"a", "b"}), LinesOf(record));
    }
}

TEST(LineAt, ValidIndexGivesACopy) {
    TLineList record;
    record.SplitRecord("a,b");
    std::string field = record.LineAt(1);
    field += "changed";
    EXPECT_BYTES("b", record.LineAt(1));
    EXPECT_BYTES("a", record.LineAt(0));
}

}  // namespace
}  // namespace mobconv
