/*
 * Turns what test code prints or writes to disk into strings that can be compared. Text comes from
 * a memory-backed stream, a file read as raw bytes, or printf arguments. The functions share no
 * state and need no order.
 */
#include "support/stream_capture.h"

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace sMovra
{

std::string sCapture_Stream(const std::function<void(FILE*)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
    {
        return "";
    }
    write(stream);
    // Closing comes before the copy: buffer and size are only sure to be current after a flush or
    // close.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::string sRead_File(const std::string& file_name)
{
    std::ifstream input(file_name, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

std::string sPrefix_Lines(const std::string& text, const std::string& prefix)
{
    std::string result;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        // The newline stays with its line: "a\nb" with prefix "> " gives "> a\n> b".
        end = end == std::string::npos ? text.size() : end + 1;
        result += prefix + text.substr(start, end - start);
        start = end;
    }
    return result;
}

bool sFile_Exists(const std::string& file_name)
{
    return std::ifstream(file_name).good();
}

std::string sFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    // The first pass only measures. It uses up its argument list, hence the copy.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::vector<char> buffer(length + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    return std::string(buffer.data(), length);
}

} // namespace sMovra
