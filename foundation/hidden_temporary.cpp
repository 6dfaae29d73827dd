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

// Lists the pattern, then lets mkstemp fill it in place, so that the file
// never exists unlisted. Returns the slot, or nullptr (errno set).
Slot* create_Listed(const std::string& pattern)
{
    std::lock_guard<std::mutex> hold(s_slots_Lock);
    for (Slot& slot : s_slots)
    {
        if (slot.m_used.load())
        {
            continue;
        }
        std::memcpy(slot.m_path, pattern.c_str(), pattern.size() + 1);
        slot.m_used.store(true);
        const int file = mkstemp(slot.m_path);
        if (file < 0)
        {
            slot.m_used.store(false);
            return nullptr;
        }
        close(file);
        return &slot;
    }
    errno = EMFILE;
    return nullptr;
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
    const Slot* slot = create_Listed(name);
    if (slot == nullptr)
    {
        return "";
    }
    name = slot->m_path;
    chmod(name.c_str(), mode);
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
