#ifndef MOVRA_TOOLS_MRP_WORKING_DIRECTORY_H
#define MOVRA_TOOLS_MRP_WORKING_DIRECTORY_H

// The compressor writes its working files below "compress" in the current
// directory. mrp gives it a fresh private directory instead of the user's,
// and removes it with everything in it when done, on errors too. It is a
// private folder of kind "mrp" (foundation/private_folder.h), so that the
// next run removes what a killed one (SIGKILL) left behind.

#include "foundation/private_folder.h"

#include <memory>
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
    std::unique_ptr<sPrivateFolder> m_folder;
    std::string m_path;
    std::string m_previous;
    bool m_ready = false;
};

// The absolute form of a path named by the user, so that it stays valid after
// the current directory changes.
std::string sAbsolute_Path(const std::string& path);

// The program a solver name stands for: a name with a '/' as it is, any other
// name found on PATH. "" when it is not an executable file.
std::string sFind_Program(const std::string& name);

} // namespace mrp
} // namespace sMovra

#endif
