#ifndef MOVRA_TESTS_SUPPORT_STREAM_CAPTURE_H
#define MOVRA_TESTS_SUPPORT_STREAM_CAPTURE_H

// Text written by the toolkit's stream printers and file writers, as strings.

#include <cstdio>
#include <functional>
#include <string>

namespace sMovra
{

// Everything `write` prints on the stream it is handed.
std::string sCapture_Stream(const std::function<void(FILE*)>& write);
// The whole content of a file; "" when it cannot be read.
std::string sRead_File(const std::string& file_name);
// The text with the prefix put in front of every line.
std::string sPrefix_Lines(const std::string& text, const std::string& prefix);
// Whether the file exists.
bool sFile_Exists(const std::string& file_name);
// printf into a string, for expected texts that hold addresses.
std::string sFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace sMovra

#endif
