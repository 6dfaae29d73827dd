/*
 * Opens text files, reads them in lines of limited length and words the failures. A false from
 * sRead_BoundedLine can mean the end, an overlong line or a broken read; too_long and
 * sHas_ReadFailed tell these apart afterwards.
 */
#include "multirobot/read_error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace sMovra
{

std::string sLocate_ReadError(const std::string& file_name, const sReadError& error)
{
    return error.m_line > 0 ? file_name + ":" + std::to_string(error.m_line) : file_name;
}

std::string sFormat_ReadError(const std::string& file_name, const sReadError& error)
{
    return sLocate_ReadError(file_name, error) + ": " + error.m_reason;
}

bool sOpen_TextFile(const std::string& file_name, const char* kind, std::ifstream& input, sReadError& error)
{
    error = sReadError();
    struct stat status;
    // A folder can open without error on some platforms and fail only on reading, so it is caught
    // first. A failed stat is not reported here; the open below finds the cause.
    if (stat(file_name.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        error.m_reason = "is a folder, not a file";
        return false;
    }
    // Clears what a failed stat may have left behind, so that a cause reported below comes from
    // the open.
    errno = 0;
    input.open(file_name);
    if (!input)
    {
        // Saved at once, since building the message may change errno.
        const int cause = errno;
        error.m_reason = std::string("cannot open the ") + kind;
        if (cause != 0)
        {
            error.m_reason += std::string(" (") + std::strerror(cause) + ")";
        }
        return false;
    }
    return true;
}

bool sRead_BoundedLine(std::istream& input, std::string& line, bool& too_long)
{
    line.clear();
    too_long = false;
    // The argument true keeps leading white space in the line.
    std::istream::sentry ready(input, true);
    if (!ready)
    {
        return false;
    }
    std::streambuf* buffer = input.rdbuf();
    for (;;)
    {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            // A last line without a line end is still delivered; with eofbit set, the next call
            // then fails at the sentry.
            input.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n')
        {
            return true;
        }
        // Tested after the line end, so a line of exactly sMAX_LINE_LENGTH characters passes and
        // one more character refuses it.
        if (line.size() >= sMAX_LINE_LENGTH)
        {
            too_long = true;
            input.setstate(std::ios::failbit);
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}

bool sHas_ReadFailed(const std::istream& input, sReadError& error)
{
    // A normal end and an overlong line set failbit too, so badbit alone counts here.
    if (!input.bad())
    {
        return false;
    }
    error.m_line = 0;
    error.m_reason = "reading the file failed";
    return true;
}

} // namespace sMovra
