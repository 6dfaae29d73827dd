/*
 * Gathers the entry names of a folder through the POSIX directory calls.
 */
#include "support/folder_listing.h"

#include <dirent.h>

#include <algorithm>

namespace sMovra
{

std::vector<std::string> sList_Folder(const std::string& folder)
{
    std::vector<std::string> names;
    // A null handle skips both the loop and closedir, leaving the list empty.
    if (DIR* listing = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(listing))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
            {
                names.push_back(name);
            }
        }
        closedir(listing);
    }
    // readdir promises no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sMovra
