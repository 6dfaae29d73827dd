#include "foundation/hidden_temporary.h"

#include "foundation/file_access.h"
#include "foundation/private_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{

namespace
{

// A slot is written under the lock while its flag is down; the handler reads
// only slots whose flag is up, so it never sees half a name.
struct Slot
{
    std::atomic<bool> m_used{false};
    char m_path[PATH_MAX];
};

const int SLOT_COUNT = 64;
Slot s_slots[SLOT_COUNT];
std::mutex s_slots_Lock;

std::string folder_Of(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool list_Name(const std::string& name)
{
    std::lock_guard<std::mutex> hold(s_slots_Lock);
    for (Slot& slot : s_slots)
    {
        if (!slot.m_used.load())
        {
            std::memcpy(slot.m_path, name.c_str(), name.size() + 1);
            slot.m_used.store(true);
            return true;
        }
    }
    return false;
}

} // namespace

std::string sCreate_HiddenTemporary(const std::string& target, mode_t mode)
{
    const std::string folder = folder_Of(target);
    sSweep_Abandoned(folder);
    std::string name = folder + "/." + sFile_Name(target) + sOwned_NamePrefix(".mrp", getpid()) + "XXXXXX";
    if (name.size() >= PATH_MAX)
    {
        errno = ENAMETOOLONG;
        return "";
    }
    const int file = mkstemp(&name[0]);
    if (file < 0)
    {
        return "";
    }
    fchmod(file, mode);
    close(file);
    if (!list_Name(name))
    {
        unlink(name.c_str());
        errno = EMFILE;
        return "";
    }
    return name;
}

void sForget_HiddenTemporary(const std::string& name)
{
    std::lock_guard<std::mutex> hold(s_slots_Lock);
    for (Slot& slot : s_slots)
    {
        if (slot.m_used.load() && name == slot.m_path)
        {
            slot.m_used.store(false);
        }
    }
}

void sRemove_HiddenTemporaries()
{
    for (Slot& slot : s_slots)
    {
        if (slot.m_used.load())
        {
            unlink(slot.m_path);
        }
    }
}

} // namespace sMovra
