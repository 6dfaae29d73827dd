/*
 * Creates working folders whose names carry a host mark and the owner's process id, and removes
 * those whose owner is gone. sOwned_NamePrefix writes such names and sName_Owner reads them back,
 * so the two must agree on the format. The sPrivateFolder constructor first runs sSweep_Abandoned,
 * which asks sName_Owner and is_Alive about the entries of the base folder, and then makes its own
 * folder; the destructor deletes it through sRemove_Tree.
 */
#include "foundation/private_folder.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sMovra
{

namespace
{

// A kind missing here is not recognised by sName_Owner, so its folders would never be swept.
const char* const KINDS[] = {"mrp-run", "mrp", "movra"};
// What a hidden temporary beside an output holds after ".NAME".
const char* const TEMPORARY_KIND = ".mrp";

// Eight hexadecimal digits that tell this host's names from those of another
// host (or container) sharing the folder, whose process ids mean nothing here.
const std::string& host_Mark()
{
    static const std::string mark = []() {
        char name[256] = "";
        gethostname(name, sizeof(name) - 1);
        unsigned hash = 2166136261u;
        for (const char* c = name; *c != '\0'; ++c)
        {
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        }
        char text[16];
        std::snprintf(text, sizeof(text), "%08x", hash);
        return std::string(text);
    }();
    return mark;
}

// The id in "<pid>-XXXXXX", else -1.
long owner_In(const char* digits)
{
    // strtol alone would accept leading blanks or a sign. "4711-a1B2c3" gives 4711, while
    // "4711-a1" fails the length test and gives -1.
    if (!std::isdigit(static_cast<unsigned char>(digits[0])))
    {
        return -1;
    }
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    return pid > 0 && *end == '-' && std::strlen(end + 1) == 6 ? pid : -1;
}

bool is_Alive(long pid)
{
    // Signal 0 only tests for existence; a failure other than ESRCH, such as EPERM for another
    // user's process, counts as alive.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

std::string sTemporary_Base()
{
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

std::string sOwned_NamePrefix(const std::string& kind, long pid)
{
    return kind + "-" + host_Mark() + "-" + std::to_string(pid) + "-";
}

long sName_Owner(const std::string& name)
{
    const std::string tail = "-" + host_Mark() + "-";
    for (const char* kind : KINDS)
    {
        const std::string prefix = kind + tail;
        if (name.compare(0, prefix.size(), prefix) == 0)
        {
            return owner_In(name.c_str() + prefix.size());
        }
    }
    // ".NAME.mrp-<host>-<pid>-XXXXXX"
    const std::string marker = TEMPORARY_KIND + tail;
    // The last marker counts, as NAME may contain one itself. On a host marked 0123abcd,
    // ".plan.txt.mrp-0123abcd-77-abcdef" has it at 9 and yields 77; at > 1 demands a non-empty
    // NAME.
    const size_t at = name.rfind(marker);
    if (name[0] == '.' && at != std::string::npos && at > 1)
    {
        return owner_In(name.c_str() + at + marker.size());
    }
    return -1;
}

void sRemove_Tree(const std::string& path)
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
            // lstat describes a link itself, so a link to a folder is unlinked and its target
            // stays.
            if (lstat(child.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            {
                sRemove_Tree(child);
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

int sSweep_Abandoned(const std::string& base)
{
    DIR* directory = opendir(base.c_str());
    if (directory == nullptr)
    {
        return 0;
    }
    // Collected first and removed after closedir, so that the sweep does not change the folder
    // under readdir.
    std::vector<std::pair<std::string, bool>> abandoned; // path, is a temporary file
    while (dirent* entry = readdir(directory))
    {
        const long pid = sName_Owner(entry->d_name);
        // Folders of this very process may still be in use.
        if (pid < 0 || pid == static_cast<long>(getpid()))
        {
            continue;
        }
        const std::string path = base + "/" + entry->d_name;
        struct stat status;
        const bool temporary = entry->d_name[0] == '.';
        if (lstat(path.c_str(), &status) != 0 || status.st_uid != geteuid() ||
            !(temporary ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode)) || is_Alive(pid))
        {
            continue;
        }
        abandoned.emplace_back(path, temporary);
    }
    closedir(directory);
    for (const auto& entry : abandoned)
    {
        if (entry.second)
        {
            unlink(entry.first.c_str());
        }
        else
        {
            sRemove_Tree(entry.first);
        }
    }
    return static_cast<int>(abandoned.size());
}

sPrivateFolder::sPrivateFolder(const std::string& base, const std::string& kind)
{
    sSweep_Abandoned(base);
    const std::string pattern = base + "/" + sOwned_NamePrefix(kind, getpid()) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp overwrites the six X's in place and needs a writable, null-terminated buffer.
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
    {
        // m_path stays empty, which makes is_Ready false and leaves the destructor nothing to
        // remove.
        m_failure = std::strerror(errno);
        return;
    }
    m_path = name.data();
}

sPrivateFolder::~sPrivateFolder()
{
    if (!m_path.empty())
    {
        sRemove_Tree(m_path);
    }
}

} // namespace sMovra
