#ifndef MOVRA_CAMPAIGN_CAMPAIGN_JSON_H
#define MOVRA_CAMPAIGN_CAMPAIGN_JSON_H

// JSON read with the line of every value, so that a fault found in a
// document after parsing can still be told as FILE:LINE.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace sMovra
{
namespace campaign
{

// Deepest nesting of arrays and objects a reader takes: documents of ours
// nest a few levels, and deeper ones cost stack and memory for nothing.
const int MAX_JSON_DEPTH = 64;

// Whether the text nests arrays and objects deeper than limit (brackets
// inside strings do not count). Linear, without parsing.
bool sExceeds_JsonDepth(const std::string& text, int limit = MAX_JSON_DEPTH);

// Parses text (comments allowed) into root, and fills lines with the line of
// every value by its JSON pointer ("" the root, "/maps/0/robots"); an object
// member's line is the line of its name. Returns "" or why the text is no
// JSON (or nests deeper than MAX_JSON_DEPTH), with error_Line set to the
// line of the fault. Linear in the text's length.
std::string sParse_LocatedJson(const std::string& text, nlohmann::json& root,
                               std::map<std::string, int>& lines, int& error_Line);

} // namespace campaign
} // namespace sMovra

#endif
