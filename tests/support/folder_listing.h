#ifndef MOVRA_TESTS_SUPPORT_FOLDER_LISTING_H
#define MOVRA_TESTS_SUPPORT_FOLDER_LISTING_H

// What a folder holds, so that a test sees what a command left behind.

#include <string>
#include <vector>

namespace sMovra
{

// The names in the folder without "." and "..", sorted; none when it cannot be read.
std::vector<std::string> sList_Folder(const std::string& folder);

} // namespace sMovra

#endif
