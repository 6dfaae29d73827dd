#ifndef MOVRA_TESTS_SUPPORT_JSON_LINE_H
#define MOVRA_TESTS_SUPPORT_JSON_LINE_H

// Reads the one-line JSON objects the tools print, strictly enough to catch
// a malformed line: a small reference reader, not a general JSON library.

#include <map>
#include <string>

namespace sMovra
{

// The members of one JSON object: strings unescaped, every other value
// (number, true, false, null, nested object or array) as its JSON text.
typedef std::map<std::string, std::string> sJsonObject;

// Parses text holding exactly one object (white space around it allowed).
// False, with the reason in error, for anything else.
bool sParse_JsonObject(const std::string& text, sJsonObject& object, std::string& error);

// The last line of the text (without its line end).
std::string sLast_Line(const std::string& text);

} // namespace sMovra

#endif
