#ifndef MOVRA_MULTIROBOT_READ_ERROR_H
#define MOVRA_MULTIROBOT_READ_ERROR_H

// Where and why a reader of a text file refused it, in one form for every
// front end: "inst.txt:12: duplicate vertex 5".

#include <cstddef>
#include <fstream>
#include <string>

namespace sMovra
{

struct sReadError
{
    int m_line = 0; // from 1; 0 means the file as a whole
    std::string m_reason;
};

// "FILE:LINE" or, for line 0, "FILE".
std::string sLocate_ReadError(const std::string& file_name, const sReadError& error);
// "FILE:LINE: reason" or "FILE: reason".
std::string sFormat_ReadError(const std::string& file_name, const sReadError& error);

// Opens a text file for reading. On failure returns false and says why in
// error: a folder, a missing or an unreadable file. kind names the file in
// the reason ("cannot open the map file (Permission denied)").
bool sOpen_TextFile(const std::string& file_name, const char* kind, std::ifstream& input, sReadError& error);

// The longest line a reader takes: no file of ours comes near it, and a
// device or a file without line ends must not fill memory.
const size_t sMAX_LINE_LENGTH = 1 << 20;

// std::getline within sMAX_LINE_LENGTH: false at the end of the input, and
// at a longer line, which sets too_long (and is not read further).
bool sRead_BoundedLine(std::istream& input, std::string& line, bool& too_long);

// After a reader's last line: whether the stream stopped on a failed read
// (a broken disk) rather than at the end; if so fills error.
bool sHas_ReadFailed(const std::istream& input, sReadError& error);

} // namespace sMovra

#endif
