/*
 * Pins the text forms of the basic integer and boolean types in both directions. Writers are
 * checked at the limits of their types, and the screen variants by capturing standard output.
 * Readers are checked mostly on input outside the range of the type, where the narrow types wrap
 * and the 64-bit ones saturate, and on text that is not entirely a number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/definitions.h"

using namespace sMovra;

TEST(Definitions, IndentIsFourBlanks)
{
    EXPECT_EQ(sMOVRA_INDENT, "    ");
}

TEST(Definitions, IntegersToText)
{
    // The conversions run while the table is built; the loop then compares plain strings.
    const struct
    {
        std::string m_text;
        std::string m_expected;
    } cases[] = {
        {sInt_8_to_String(static_cast<sInt_8>(0xFF)), "-1"}, // sign-extended
        {sUInt_8_to_String(0xFF), "255"},                    // zero-extended
        {sInt_8_to_String(-128), "-128"},
        {sInt_16_to_String(-32768), "-32768"},
        {sUInt_16_to_String(65535), "65535"},
        {sInt_32_to_String(std::numeric_limits<sInt_32>::min()), "-2147483648"},
        {sUInt_32_to_String(std::numeric_limits<sUInt_32>::max()), "4294967295"},
        {sInt_64_to_String(std::numeric_limits<sInt_64>::min()), "-9223372036854775808"},
        {sUInt_64_to_String(std::numeric_limits<sUInt_64>::max()), "18446744073709551615"},
        {sBool_to_String(true), "True"},
        {sBool_to_String(false), "False"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_text, c.m_expected);
    }
}

TEST(Definitions, ScreenFormsPrintExactlyTheStringForm)
{
    // Output must be captured before the first call, as the screen forms write straight to
    // standard output.
    testing::internal::CaptureStdout();
    sInt_8_to_Screen(-1);
    sUInt_8_to_Screen(255);
    sInt_16_to_Screen(-7);
    sUInt_16_to_Screen(7);
    sInt_32_to_Screen(-42);
    sUInt_32_to_Screen(42);
    sInt_64_to_Screen(-5000000000LL);
    sUInt_64_to_Screen(5000000000ULL);
    sBool_to_Screen(true);
    sBool_to_Screen(false);
    // No separator or line end is added, so the pieces run together: -1, 255, -7, 7, -42, 42,
    // -5000000000, 5000000000, True, False.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-1255-77-4242-50000000005000000000TrueFalse");
}

TEST(Definitions, IntegerReadersNarrowAndSaturate)
{
    // Up to 32 bits: parsed as a long, low bits kept.
    EXPECT_EQ(sInt_8_from_String("255"), -1);
    // -129 ends in the bits 0x7F, which read as a signed byte are 127.
    EXPECT_EQ(sInt_8_from_String("-129"), 127);
    EXPECT_EQ(sUInt_8_from_String("-1"), 255);
    EXPECT_EQ(sUInt_8_from_String("256"), 0);
    // 65537 is 65536 + 1, and the low 16 bits leave 1.
    EXPECT_EQ(sInt_16_from_String("65537"), 1);
    EXPECT_EQ(sUInt_16_from_String("-2"), 65534);
    EXPECT_EQ(sUInt_32_from_String("4294967295"), std::numeric_limits<sUInt_32>::max());
    EXPECT_EQ(sUInt_32_from_String("-1"), std::numeric_limits<sUInt_32>::max());
    // This is 2 to the 32nd, whose low 32 bits are all zero. Saturating would give the maximum
    // instead.
    EXPECT_EQ(sInt_32_from_String("4294967296"), 0);
    EXPECT_EQ(sInt_32_from_String("2147483648"), std::numeric_limits<sInt_32>::min());

    // 64 bits: parsed as a long long, saturated at its range, unsigned included.
    EXPECT_EQ(sInt_64_from_String("99999999999999999999"), std::numeric_limits<sInt_64>::max());
    EXPECT_EQ(sInt_64_from_String("-99999999999999999999"), std::numeric_limits<sInt_64>::min());
    // The value fits the unsigned type, yet the result is 9223372036854775807, because the parse
    // goes through the signed type.
    EXPECT_EQ(sUInt_64_from_String("18446744073709551615"), sUInt_64(std::numeric_limits<sInt_64>::max()));
    // -1 is within the signed range, so it doesn't saturate; the conversion to unsigned then wraps
    // it to the maximum.
    EXPECT_EQ(sUInt_64_from_String("-1"), std::numeric_limits<sUInt_64>::max());
    EXPECT_EQ(sInt_64_from_String("-9223372036854775808"), std::numeric_limits<sInt_64>::min());

    // Leading blanks and a sign are taken, parsing stops at the first non-digit.
    EXPECT_EQ(sInt_32_from_String("  42abc"), 42);
    EXPECT_EQ(sInt_32_from_String("\t+17 3"), 17);
    EXPECT_EQ(sInt_16_from_String(" -12x"), -12);
    EXPECT_EQ(sInt_32_from_String("x42"), 0);
    EXPECT_EQ(sInt_32_from_String(""), 0);
    EXPECT_EQ(sUInt_64_from_String("-"), 0u);
}

TEST(Definitions, BooleanReaderAcceptsThreeSpellingsOfTrue)
{
    for (const char* text : {"True", "true", "TRUE"})
    {
        EXPECT_TRUE(sBool_from_String(text)) << text;
    }
    // Anything but the three exact spellings is false, including "1", mixed case and a blank
    // before or after the word.
    for (const char* text : {"False", "false", "FALSE", "1", "", "tRUE", "True ", " true", "yes"})
    {
        EXPECT_FALSE(sBool_from_String(text)) << '"' << text << '"';
    }
}
