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

// Parses text (comments allowed) into root, and fills lines with the line of
// every value by its JSON pointer ("" the root, "/maps/0/robots"); an object
// member's line is the line of its name. Returns "" or why the text is no
// JSON, with error_Line set to the line of the fault.
std::string sParse_LocatedJson(const std::string& text, nlohmann::json& root,
                               std::map<std::string, int>& lines, int& error_Line);

} // namespace campaign
} // namespace sMovra

#endif
