#include "tools/mrp/working_directory.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sMovra
{
namespace mrp
{

namespace
{

// Removes the directory and everything below it; mrp's own directory holds
// only plain files and folders it made, so no links are followed.
void remove_Tree(const std::string& path)
{
    DIR* directory = opendir(path.c_str());
    if (directory != nullptr)
    {
        while (dirent* entry = readdir(directory))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            {
                continue;
            }
            const std::string child = path + "/" + entry->d_name;
            struct stat status;
            if (lstat(child.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            {
                remove_Tree(child);
            }
            else
            {
                unlink(child.c_str());
            }
        }
        closedir(directory);
    }
    rmdir(path.c_str());
}

std::string current_Directory()
{
    std::vector<char> buffer(PATH_MAX);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

bool is_Executable(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

sScopedWorkingDirectory::sScopedWorkingDirectory()
{
    m_previous = current_Directory();
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/mrp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (m_previous.empty() || mkdtemp(name.data()) == nullptr)
    {
        return;
    }
    m_path = name.data();
    m_ready = mkdir((m_path + "/compress").c_str(), 0700) == 0 && chdir(m_path.c_str()) == 0;
}

sScopedWorkingDirectory::~sScopedWorkingDirectory()
{
    if (m_path.empty())
    {
        return;
    }
    if (chdir(m_previous.c_str()) != 0)
    {
        // Nothing better to do than to leave the process where it is; the
        // private directory is removed by its absolute path all the same.
    }
    remove_Tree(m_path);
}

std::string sAbsolute_Path(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
    {
        return path;
    }
    return current_Directory() + "/" + path;
}

std::string sFind_Program(const std::string& name)
{
    if (name.empty())
    {
        return "";
    }
    if (name.find('/') != std::string::npos)
    {
        return is_Executable(name) ? sAbsolute_Path(name) : "";
    }
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= directories.size())
    {
        size_t colon = directories.find(':', start);
        if (colon == std::string::npos)
        {
            colon = directories.size();
        }
        std::string directory = directories.substr(start, colon - start);
        const std::string candidate = (directory.empty() ? std::string(".") : directory) + "/" + name;
        if (is_Executable(candidate))
        {
            return sAbsolute_Path(candidate);
        }
        start = colon + 1;
    }
    return "";
}

} // namespace mrp
} // namespace sMovra
