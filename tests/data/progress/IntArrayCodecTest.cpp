/*
 * Checks the two layers that turn an int array into preference text: Base64 and, on top of it, a
 * block of one kind byte followed by four bytes per element. DecodeBase64 answers bad text with an
 * empty optional. DecodeIntArray answers it with an empty array and one logged error, and since an
 * empty array is also a valid value, the log is what tells the two apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/progress/Base64.h"
#include "data/progress/IntArrayCodec.h"
#include "platform/services/Log.h"

namespace {

using namespace Modules::RP::Data;

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// RFC 4648 test vectors.
struct Base64Case {
    std::string_view Plain;
    std::string_view Encoded;
};
constexpr Base64Case kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    for (const Base64Case& c : kRfcVectors) {
        EXPECT_EQ(EncodeBase64(Bytes(c.Plain)), c.Encoded) << c.Plain;
        EXPECT_EQ(DecodeBase64(c.Encoded), Bytes(c.Plain)) << c.Encoded;
    }
    // Bytes using the last two alphabet characters.
    const std::vector<uint8_t> high = {0xFB, 0xFF, 0xBF};
    // The 24 bits split into 111110 111111 111110 111111, that is 62, 63, 62, 63, the places of
    // '+' and '/'.
    EXPECT_EQ(EncodeBase64(high), "+/+/");
    EXPECT_EQ(DecodeBase64("+/+/"), high);
}

TEST(Base64Test, SkipsLineBreaksAndSpaces) {
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), Bytes("foobar"));
    // Spaces are dropped before the groups of four are formed, so they may split a group or stand
    // before its padding.
    EXPECT_EQ(DecodeBase64(" Zm 8= "), Bytes("fo"));
}

TEST(Base64Test, RejectsInvalidTexts) {
    // The texts cover incomplete groups, misplaced or surplus padding, text after padding, and
    // characters outside the alphabet, among them '-' and '_' of the URL-safe variant.
    for (std::string_view text :
         {"Zg=", "Zm9vY", "Zm9v!mFy", "Zg==Zg==", "Z===", "====", "=Zg=", "Zm-v", "Zm_v", "Zm\tv\x01"}) {
        EXPECT_FALSE(DecodeBase64(text).has_value()) << text;
    }
}

TEST(IntArrayCodecTest, EncodesKindByteThenLittleEndianElements) {
    struct Case {
        std::vector<int32_t> Values;
        std::string_view Text;
    };
    // The pair 256, 65536 shows the byte order: its block is 01, then 00 01 00 00, then 00 00 01
    // 00. An empty array is the kind byte alone.
    const Case cases[] = {
        {{1, 2}, "AQEAAAACAAAA"},
        {{}, "AQ=="},
        {{-1}, "Af////8="},
        {{256, 65536}, "AQABAAAAAAEA"},
        {{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}, "AQAAAID///9/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeIntArray(c.Values), c.Text);
        Engine::Log::ScopedCapture log;
        EXPECT_EQ(DecodeIntArray(c.Text, "key"), c.Values) << c.Text;
        EXPECT_TRUE(log.Entries().empty()) << c.Text;
    }
}

TEST(IntArrayCodecTest, BadTextsLogTheKeyAndYieldAnEmptyArray) {
    struct Case {
        std::string_view Text;
        std::string_view Why;
        std::string Message;
    };
    const std::string corrupt = "Corrupt preference file for rk_wall_player_bonuses";
    // A whole block has 1 + 4n bytes, so 6 or 2 bytes do not fit. The last two texts have fitting
    // sizes, 5 and 1, but a kind byte other than 1, which gives its own message.
    const Case cases[] = {
        {"AQEAAAAC", "block of 6 bytes", corrupt},
        {"AQE=", "block of 2 bytes", corrupt},
        {"", "empty block (no kind byte)", corrupt},
        {"AQEAAAACAAA", "not Base64: length", corrupt},
        {"AQEA*AACAAAA", "not Base64: character", corrupt},
        {"AgEAAAA=", "kind byte 2", "rk_wall_player_bonuses is not a Int32 array"},
        {"AA==", "kind byte 0, no elements", "rk_wall_player_bonuses is not a Int32 array"},
    };
    for (const Case& c : cases) {
        Engine::Log::ScopedCapture log;
        EXPECT_TRUE(DecodeIntArray(c.Text, "rk_wall_player_bonuses").empty()) << c.Why;
        ASSERT_EQ(log.Entries().size(), 1u) << c.Why;
        EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Error) << c.Why;
        EXPECT_EQ(log.Entries()[0].message, c.Message) << c.Why;
    }
}

} // namespace
