// Reading one registry value as text: the buffer, the trailing NUL, the value
// types, and the key closed on every path.
#include <gtest/gtest.h>

#include <QString>

#include "fake_registry.h"

namespace morivane {
namespace {

using test::FakeRegistry;
using test::StoredValue;

// Runs readRegistryValue on a FakeRegistry and checks both the resulting text and the calls it
// made. The text starts as "as passed", so a value left alone, emptied or filled in can be told
// apart. One test goes through the value types that succeed, one through three failures, and the
// last asks the system registry.
const std::string kKey = "SOFTWARE\\Test";

// Lowest byte first, the order in which the numbers are stored: 258 is 0x102 and gives the bytes
// 02 01 00 00.
std::string le32(std::uint32_t n) {
    return {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
}

struct ReadCase {
    const char* name;
    StoredValue stored;
    QString expected;
};

TEST(ReadRegistryValue, ReadsTextsAndNumbers) {
    // Lengths are given explicitly where a NUL belongs to the stored bytes, as a plain literal
    // would stop before it. C:\Tools has 8 characters, so 9 includes its NUL; ab with two NULs
    // must come back as 3 characters.
    const ReadCase cases[] = {
        {"text with its NUL", {kTextValue, std::string("C:\\Tools", 9)}, "C:\\Tools"},
        {"text without NUL", {kTextValue, "C:\\Tools"}, "C:\\Tools"},
        {"only the last NUL goes", {kTextValue, std::string("ab\0\0", 4)}, QString::fromUtf8("ab\0", 3)},
        {"empty text", {kTextValue, std::string("\0", 1)}, ""},
        {"code page 932 text", {kTextValue, std::string("\x8e\x64\x96\xf3\0", 5)}, "仕訳"},
        {"number with zero high byte", {kNumberValue, le32(258)}, "258"},
        {"number of four bytes", {kNumberValue, le32(0x12345678)}, "305419896"},
        {"largest number", {kNumberValue, le32(0xFFFFFFFF)}, "4294967295"},
        {"zero", {kNumberValue, le32(0)}, "0"},
        {"other type keeps the caller's text", {3, "\x01\x02"}, "as passed"},
        {"value filling the buffer", {kTextValue, std::string(1024, 'x')}, QString(1024, 'x')},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry registry;
        registry.add(kKey, "V", c.stored);
        QString value = "as passed";
        EXPECT_TRUE(readRegistryValue(registry, kLocalMachine, kKey, "V", value));
        EXPECT_EQ(value, c.expected);
        ASSERT_EQ(registry.opened.size(), 1u);
        EXPECT_EQ(registry.opened[0].second, 0x2003Fu);
        // A single offer of 1024 bytes: the value is read in one query, without asking for its
        // size first.
        EXPECT_EQ(registry.sizesOffered, std::vector<std::uint32_t>{1024});
        EXPECT_EQ(registry.buffersClear, std::vector<bool>{true});
        EXPECT_EQ(registry.closed.size(), 1u);
    }
}

TEST(ReadRegistryValue, FailureEmptiesTheTextAndClosesTheKey) {
    struct FailCase {
        const char* name;
        std::string key;
        std::string value;
    };
    FakeRegistry registry;
    // One byte more than the buffer holds. The fake answers that there is more data, and the
    // reader must give up and not return a cut text.
    registry.add(kKey, "Long", {kTextValue, std::string(1025, 'x')});
    registry.addEmptyKey(kKey + "\\Empty");
    const FailCase cases[] = {
        {"no such key", "SOFTWARE\\Missing", "V"},
        {"no such value", kKey + "\\Empty", "V"},
        {"longer than the buffer", kKey, "Long"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry is shared by the cases, so the count of closed keys starts again for each.
        registry.closed.clear();
        QString value = "as passed";
        EXPECT_FALSE(readRegistryValue(registry, kLocalMachine, c.key, c.value, value));
        EXPECT_TRUE(value.isEmpty());
        // Closed once, also when the key never opened.
        EXPECT_EQ(registry.closed.size(), 1u);
    }
}

TEST(ReadRegistryValue, SystemRegistryHasNothing) {
    QString value = "as passed";
    EXPECT_FALSE(
        readRegistryValue(systemRegistry(), kLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value));
    EXPECT_TRUE(value.isEmpty());
}

}  // namespace
}  // namespace morivane
