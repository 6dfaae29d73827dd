#include "tools/mrp/working_directory.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <limits.h>
#include <signal.h>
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

// Eight hexadecimal digits that tell this host's folders from those of
// another host (or container) sharing the folder, whose process ids mean
// nothing here.
std::string host_Mark()
{
    char name[256] = "";
    gethostname(name, sizeof(name) - 1);
    unsigned hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c)
    {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    char mark[16];
    std::snprintf(mark, sizeof(mark), "%08x", hash);
    return mark;
}

// The process id in the name of one of this host's folders, else -1.
long folder_Owner(const std::string& name, const std::string& host_prefix)
{
    if (name.compare(0, host_prefix.size(), host_prefix) != 0)
    {
        return -1;
    }
    const char* digits = name.c_str() + host_prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    // mkdtemp's six characters follow the id and its dash.
    const bool shaped = std::isdigit(static_cast<unsigned char>(digits[0])) && *end == '-' &&
                        std::strlen(end + 1) == 6;
    return shaped && pid > 0 ? pid : -1;
}

bool is_Executable(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string sWorking_FolderPrefix(long pid)
{
    return "mrp-" + host_Mark() + "-" + std::to_string(pid) + "-";
}

int sRemove_AbandonedFolders(const std::string& base)
{
    const std::string host_prefix = "mrp-" + host_Mark() + "-";
    int removed = 0;
    DIR* directory = opendir(base.c_str());
    if (directory == nullptr)
    {
        return 0;
    }
    while (dirent* entry = readdir(directory))
    {
        const long pid = folder_Owner(entry->d_name, host_prefix);
        if (pid < 0 || pid == static_cast<long>(getpid()))
        {
            continue;
        }
        const std::string path = base + "/" + entry->d_name;
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        {
            continue;
        }
        // A process of another user keeps its id alive too (EPERM).
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        {
            continue;
        }
        remove_Tree(path);
        ++removed;
    }
    closedir(directory);
    return removed;
}

sScopedWorkingDirectory::sScopedWorkingDirectory()
{
    m_previous = current_Directory();
    const char* temporary = std::getenv("TMPDIR");
    m_base = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    if (m_previous.empty())
    {
        m_failure = "the current directory cannot be found";
        return;
    }
    sRemove_AbandonedFolders(m_base);
    std::string pattern = m_base + "/" + sWorking_FolderPrefix(getpid()) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
    {
        m_failure = std::strerror(errno);
        return;
    }
    m_path = name.data();
    m_ready = mkdir((m_path + "/compress").c_str(), 0700) == 0 && chdir(m_path.c_str()) == 0;
    if (!m_ready)
    {
        m_failure = std::strerror(errno);
    }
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
