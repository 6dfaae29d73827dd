#ifndef MOVRA_FOUNDATION_FILE_ACCESS_H
#define MOVRA_FOUNDATION_FILE_ACCESS_H

// The open / call the stream form / close frame of every to_File_... and
// from_File_... operation, so that the file is closed on every path.

#include "foundation/definitions.h"

#include <cstdio>
#include <string>

namespace sMovra
{

// The file name of a path: what follows its last '/'.
inline std::string sFile_Name(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// The file name without its extension (a name that starts with its only dot has none).
inline std::string sFile_Stem(const std::string& path)
{
    const std::string name = sFile_Name(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Opens the file for writing, calls write(file), closes it and returns 0.
// Returns file_error when the file cannot be opened (write is not called) or
// when the text did not all reach it (a write or the final flush failed, as
// on a full disk), so a truncated file is never reported as written.
template <typename Write> sInt_32 sWrite_ToFile(const std::string& file_name, sInt_32 file_error, Write write)
{
    FILE* file = std::fopen(file_name.c_str(), "w");
    if (file == nullptr)
    {
        return file_error;
    }
    write(file);
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : file_error;
}

// Opens the file for reading, calls read(file) and closes it; returns the
// reader's result when negative, else 0, or file_error when the file cannot
// be opened or reading it failed (a directory, a broken disk): the reader saw
// an early end there, so its own verdict does not count.
template <typename Read> sInt_32 sRead_FromFile(const std::string& file_name, sInt_32 file_error, Read read)
{
    FILE* file = std::fopen(file_name.c_str(), "r");
    if (file == nullptr)
    {
        return file_error;
    }
    const sInt_32 result = read(file);
    const bool read_failed = std::ferror(file) != 0;
    std::fclose(file);
    if (read_failed)
    {
        return file_error;
    }
    return result < 0 ? result : 0;
}

} // namespace sMovra

#endif
