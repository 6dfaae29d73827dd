#ifndef MOVRA_FOUNDATION_DEFINITIONS_H
#define MOVRA_FOUNDATION_DEFINITIONS_H

// Integer aliases, the indentation unit of every readable print, and the
// integer and boolean text conversions of the toolkit.
//
// Printing convention: a printable class offers a virtual to_Screen(indent),
// which only calls its own to_Stream(stdout, indent), and to_Stream(file,
// indent). Every printed line starts with the indentation; a block opens with
// a title ending in " [" and closes with indent + "]"; nested content gets one
// more sMOVRA_INDENT per level. to_File_...(name, ...) opens, calls the stream
// form, closes and returns 0, or a negative code of its class when the file
// cannot be opened.

#include <cstdint>
#include <string>

namespace sMovra
{

typedef int8_t sInt_8;
typedef uint8_t sUInt_8;
typedef int16_t sInt_16;
typedef uint16_t sUInt_16;
typedef int32_t sInt_32;
typedef uint32_t sUInt_32;
typedef int64_t sInt_64;
typedef uint64_t sUInt_64;

// Four blanks: one level of nesting in every readable print.
extern const std::string sMOVRA_INDENT;

// Screen forms print with printf and nothing else; string forms return exactly
// that text. 8-bit values are widened before formatting.
void sInt_8_to_Screen(sInt_8 value);
void sUInt_8_to_Screen(sUInt_8 value);
void sInt_16_to_Screen(sInt_16 value);
void sUInt_16_to_Screen(sUInt_16 value);
void sInt_32_to_Screen(sInt_32 value);
void sUInt_32_to_Screen(sUInt_32 value);
void sInt_64_to_Screen(sInt_64 value);
void sUInt_64_to_Screen(sUInt_64 value);
void sBool_to_Screen(bool value);

std::string sInt_8_to_String(sInt_8 value);
std::string sUInt_8_to_String(sUInt_8 value);
std::string sInt_16_to_String(sInt_16 value);
std::string sUInt_16_to_String(sUInt_16 value);
std::string sInt_32_to_String(sInt_32 value);
std::string sUInt_32_to_String(sUInt_32 value);
std::string sInt_64_to_String(sInt_64 value);
std::string sUInt_64_to_String(sUInt_64 value);
// "True" or "False".
std::string sBool_to_String(bool value);

// Decimal readers: leading white space and a sign are accepted, parsing stops
// at the first non-digit, a text without a leading number gives 0. Up to 32
// bits the value is parsed as a long and narrowed (low bits kept); the 64-bit
// readers parse as long long, so both saturate at its range.
sInt_8 sInt_8_from_String(const std::string& text);
sUInt_8 sUInt_8_from_String(const std::string& text);
sInt_16 sInt_16_from_String(const std::string& text);
sUInt_16 sUInt_16_from_String(const std::string& text);
sInt_32 sInt_32_from_String(const std::string& text);
sUInt_32 sUInt_32_from_String(const std::string& text);
sInt_64 sInt_64_from_String(const std::string& text);
sUInt_64 sUInt_64_from_String(const std::string& text);
// True only for "True", "true" and "TRUE".
bool sBool_from_String(const std::string& text);

} // namespace sMovra

#endif
