#ifndef MOVRA_FOUNDATION_BOUNDED_READ_H
#define MOVRA_FOUNDATION_BOUNDED_READ_H

// Whole-file reads that stop at a bound, so that a device (/dev/zero), a
// pipe that never ends or a file of the wrong kind cannot fill memory.

#include <cstddef>
#include <string>

namespace sMovra
{

// Reads the whole file into text. Returns "" or why not, without the file's
// name: "is a folder, not a file", "cannot open the file (REASON)", "larger
// than LIMIT bytes" (text then holds the first limit bytes), "reading the
// file failed".
std::string sRead_WholeFile(const std::string& file_name, size_t limit, std::string& text);

} // namespace sMovra

#endif
