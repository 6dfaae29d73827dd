/*
 * Runs the process inside a private directory for the lifetime of one object, and turns user-given
 * paths and program names into absolute ones. The current directory belongs to the whole process,
 * so relative names must be resolved before the object is constructed; afterwards they would be
 * looked up in the private directory.
 */
#include "tools/mrp/working_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::string current_Directory()
{
    std::vector<char> buffer(PATH_MAX);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

bool is_Executable(const std::string& path)
{
    // A directory can pass the X_OK test too, so only regular files count.
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

sScopedWorkingDirectory::sScopedWorkingDirectory()
{
    m_previous = current_Directory();
    m_base = sTemporary_Base();
    // Without a way back, nothing is created or changed.
    if (m_previous.empty())
    {
        m_failure = "the current directory cannot be found";
        return;
    }
    m_folder.reset(new sPrivateFolder(m_base, "mrp"));
    if (!m_folder->is_Ready())
    {
        m_failure = m_folder->get_Failure();
        return;
    }
    m_path = m_folder->get_Path();
    m_ready = mkdir((m_path + "/compress").c_str(), 0700) == 0 && chdir(m_path.c_str()) == 0;
    if (!m_ready)
    {
        // The && stops at the first failing call, so errno still holds its reason.
        m_failure = std::strerror(errno);
    }
}

sScopedWorkingDirectory::~sScopedWorkingDirectory()
{
    // A non-empty m_path means the folder was made, even if entering it failed. This body runs
    // before m_folder is destroyed, so the process leaves the directory first.
    if (!m_path.empty() && chdir(m_previous.c_str()) != 0)
    {
        // Nothing better to do than to leave the process where it is; the
        // private directory is removed by its absolute path all the same.
    }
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
    // With <=, a trailing empty entry counts: "/bin:" has size 5, and start 5 yields "", searched
    // as ".".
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
