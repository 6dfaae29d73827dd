#ifndef MOVRA_TOOLS_MRP_WORKING_DIRECTORY_H
#define MOVRA_TOOLS_MRP_WORKING_DIRECTORY_H

// The compressor writes its working files below "compress" in the current
// directory. mrp gives it a fresh private directory instead of the user's,
// and removes it with everything in it when done, on errors too. The name
// "mrp-<host>-<pid>-XXXXXX" tells which run made it, so that the next run can
// remove what a killed one (SIGKILL) left behind.

#include <string>

namespace sMovra
{
namespace mrp
{

class sScopedWorkingDirectory
{
public:
    // Removes the folders killed runs left in the base folder ($TMPDIR, or
    // /tmp without it), creates a private directory there holding "compress"
    // and makes it the current directory. is_Ready tells whether that worked.
    sScopedWorkingDirectory();
    // Returns to the previous directory and removes the private one.
    ~sScopedWorkingDirectory();
    sScopedWorkingDirectory(const sScopedWorkingDirectory&) = delete;
    sScopedWorkingDirectory& operator=(const sScopedWorkingDirectory&) = delete;

    bool is_Ready() const { return m_ready; }
    const std::string& get_Path() const { return m_path; }
    // Where it was to be made, and why that failed ("" when ready).
    const std::string& get_Base() const { return m_base; }
    const std::string& get_Failure() const { return m_failure; }

private:
    std::string m_base;
    std::string m_failure;
    std::string m_path;
    std::string m_previous;
    bool m_ready = false;
};

// The start of the private folders' names of the process pid on this host:
// "mrp-<host>-<pid>-", <host> eight hexadecimal digits from the host name.
std::string sWorking_FolderPrefix(long pid);

// Removes, below base, the private folders of runs on this host whose
// process no longer exists: only directories named like ours, not links,
// owned by this user. Returns how many it removed.
int sRemove_AbandonedFolders(const std::string& base);

// The absolute form of a path named by the user, so that it stays valid after
// the current directory changes.
std::string sAbsolute_Path(const std::string& path);

// The program a solver name stands for: a name with a '/' as it is, any other
// name found on PATH. "" when it is not an executable file.
std::string sFind_Program(const std::string& name);

} // namespace mrp
} // namespace sMovra

#endif
