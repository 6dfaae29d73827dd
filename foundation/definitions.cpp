/*
 * Converts integers and booleans to text and back through a few private helpers, so the format of
 * a number is decided in one place. Signed values go out through one formatter and unsigned values
 * through another, and the screen forms write what the string forms return. Readers of up to 32
 * bits share one parser, those of 64 bits another. No conversion keeps state between calls.
 */
#include "foundation/definitions.h"

#include <cstdio>
#include <cstdlib>

namespace sMovra
{

const std::string sMOVRA_INDENT = "    ";

namespace
{

// The format must hold a single conversion for a long long. The longest result,
// -9223372036854775808, has 20 characters, so 128 bytes leave ample room.
std::string formatted(const char* format, long long value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

// Kept apart from the signed helper because 18446744073709551615 passed as a long long would print
// as -1.
std::string formatted_unsigned(const char* format, unsigned long long value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

long parse_long(const std::string& text)
{
    // Base 10 is fixed, so "010" reads as 10 rather than as octal 8. With no end pointer, "0" and
    // "abc" give the same result.
    return std::strtol(text.c_str(), nullptr, 10);
}

long long parse_long_long(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

// The parameter type widens the value, so an sInt_8 of 65 prints as "65" and not as the character
// A.
std::string sInt_8_to_String(sInt_8 value) { return formatted("%lld", value); }
std::string sUInt_8_to_String(sUInt_8 value) { return formatted_unsigned("%llu", value); }
std::string sInt_16_to_String(sInt_16 value) { return formatted("%lld", value); }
std::string sUInt_16_to_String(sUInt_16 value) { return formatted_unsigned("%llu", value); }
std::string sInt_32_to_String(sInt_32 value) { return formatted("%lld", value); }
std::string sUInt_32_to_String(sUInt_32 value) { return formatted_unsigned("%llu", value); }
std::string sInt_64_to_String(sInt_64 value) { return formatted("%lld", value); }
std::string sUInt_64_to_String(sUInt_64 value) { return formatted_unsigned("%llu", value); }
std::string sBool_to_String(bool value) { return value ? "True" : "False"; }

// fputs adds no line end, so the caller ends the line.
void sInt_8_to_Screen(sInt_8 value) { std::fputs(sInt_8_to_String(value).c_str(), stdout); }
void sUInt_8_to_Screen(sUInt_8 value) { std::fputs(sUInt_8_to_String(value).c_str(), stdout); }
void sInt_16_to_Screen(sInt_16 value) { std::fputs(sInt_16_to_String(value).c_str(), stdout); }
void sUInt_16_to_Screen(sUInt_16 value) { std::fputs(sUInt_16_to_String(value).c_str(), stdout); }
void sInt_32_to_Screen(sInt_32 value) { std::fputs(sInt_32_to_String(value).c_str(), stdout); }
void sUInt_32_to_Screen(sUInt_32 value) { std::fputs(sUInt_32_to_String(value).c_str(), stdout); }
void sInt_64_to_Screen(sInt_64 value) { std::fputs(sInt_64_to_String(value).c_str(), stdout); }
void sUInt_64_to_Screen(sUInt_64 value) { std::fputs(sUInt_64_to_String(value).c_str(), stdout); }
void sBool_to_Screen(bool value) { std::fputs(sBool_to_String(value).c_str(), stdout); }

// The cast keeps the low 8 bits: "300" gives 44 and "200" gives -56.
sInt_8 sInt_8_from_String(const std::string& text) { return static_cast<sInt_8>(parse_long(text)); }
// A negative text wraps around: "-1" gives 255.
sUInt_8 sUInt_8_from_String(const std::string& text) { return static_cast<sUInt_8>(parse_long(text)); }
sInt_16 sInt_16_from_String(const std::string& text) { return static_cast<sInt_16>(parse_long(text)); }
sUInt_16 sUInt_16_from_String(const std::string& text) { return static_cast<sUInt_16>(parse_long(text)); }
sInt_32 sInt_32_from_String(const std::string& text) { return static_cast<sInt_32>(parse_long(text)); }
sUInt_32 sUInt_32_from_String(const std::string& text) { return static_cast<sUInt_32>(parse_long(text)); }
sInt_64 sInt_64_from_String(const std::string& text) { return parse_long_long(text); }

sUInt_64 sUInt_64_from_String(const std::string& text)
{
    return static_cast<sUInt_64>(parse_long_long(text));
}

bool sBool_from_String(const std::string& text)
{
    // Compares the whole text, so " True" and "1" are both false.
    return text == "True" || text == "true" || text == "TRUE";
}

} // namespace sMovra
