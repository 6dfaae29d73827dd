/*
 * Checks the text given for status codes and stop reasons: known codes get a sentence without
 * their number, an unknown code falls back to showing it, and each stop reason has a fixed
 * wording.
 */
#include "compressor/status_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sMovra
{
namespace
{

// Every code a reader, writer or the compressor returns has a sentence of its
// own words, never just its number.
TEST(StatusText, EveryLibraryCodeHasASentence)
{
    const sInt_32 codes[] = {-1001, -1002, -1003, -1004, -2001, -2002, -2003, -2004, -2005, -2006, -2007,
                             -2008, -2009, -3001, -3002, -3003, -3004, -3005, -4001, -4002, -4003, -4004,
                             -4005, -4006, -4007, -5002, -5003, -5004, -5005, -5006, -6001, -6002, -6003,
                             -6004, -6005, -6006, -6007, -6008, -6009, -6010, -7001, -7002, -7003, -7004,
                             -7005, -7006};
    std::set<std::string> compressor_sentences;
    for (sInt_32 code : codes)
    {
        const std::string sentence = sDescribe_Status(code);
        // The code is negated to search for its bare digits: for -1001 this looks for "1001",
        // which also catches "-1001".
        EXPECT_EQ(sentence.find(std::to_string(-code)), std::string::npos) << code << ": " << sentence;
        EXPECT_GT(sentence.size(), 10u) << code;
        // The table holds ten codes in this range. The set drops repeated sentences, so it reaches
        // size 10 only if all ten differ.
        if (code <= -6001 && code >= -6010)
        {
            compressor_sentences.insert(sentence);
        }
    }
    EXPECT_EQ(compressor_sentences.size(), 10u) << "each compressor code tells its own story";
    EXPECT_EQ(sDescribe_Status(-9999), "unknown status -9999");
}

TEST(StatusText, StopReasons)
{
    EXPECT_EQ(sDescribe_StopReason(sStopReason::NONE), "");
    EXPECT_EQ(sDescribe_StopReason(sStopReason::DEADLINE), "deadline reached");
    EXPECT_EQ(sDescribe_StopReason(sStopReason::INTERRUPT), "interrupted");
}

} // namespace
} // namespace sMovra
