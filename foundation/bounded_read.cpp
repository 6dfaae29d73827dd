/*
 * Reads in chunks of up to 65536 bytes and stops at the first that passes the limit, so an endless
 * source costs bounded memory.
 */
#include "foundation/bounded_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace sMovra
{

std::string sRead_WholeFile(const std::string& file_name, size_t limit, std::string& text)
{
    text.clear();
    struct stat status;
    // A failed stat is not reported here: fopen then fails too or decides, and its errno gives the
    // reason.
    if (stat(file_name.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    {
        return "is a folder, not a file";
    }
    FILE* file = std::fopen(file_name.c_str(), "rb");
    if (file == nullptr)
    {
        return std::string("cannot open the file (") + std::strerror(errno) + ")";
    }
    char buffer[65536];
    bool over = false;
    size_t count = 0;
    while (!over && (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        // With limit 100000, a second full chunk would make 131072, so only 34464 of its bytes are
        // kept; exactly limit bytes still pass.
        over = text.size() + count > limit;
        text.append(buffer, over ? limit - text.size() : count);
    }
    // fread returns 0 at the end and on an error alike; only ferror, asked before fclose, tells
    // them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (over)
    {
        return "larger than " + std::to_string(limit) + " bytes";
    }
    return failed ? "reading the file failed" : "";
}

} // namespace sMovra
