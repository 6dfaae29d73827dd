#ifndef MOVRA_FOUNDATION_PRIVATE_FOLDER_H
#define MOVRA_FOUNDATION_PRIVATE_FOLDER_H

// Private working folders and hidden temporaries that a killed process
// cannot remove itself. Every one is named after its owner,
// "<kind>-<host>-<pid>-XXXXXX" (<host> eight hexadecimal digits from the host
// name, so that hosts sharing a folder leave each other's alone), so that
// whoever comes next can tell the abandoned ones and sweep them. Kinds: "mrp"
// (a command's working folder), "mrp-run" (a campaign run's), "movra" (a
// Python call's); ".NAME.mrp-<host>-<pid>-XXXXXX" beside an output.

#include <string>

namespace sMovra
{

// $TMPDIR, or /tmp without it.
std::string sTemporary_Base();

// "<kind>-<host>-<pid>-": the start of the names of pid's folders of a kind.
std::string sOwned_NamePrefix(const std::string& kind, long pid);

// The process that owns a name of ours (any kind, or a hidden temporary),
// when it was made on this host; else -1.
long sName_Owner(const std::string& name);

// Removes below base what processes of this host that no longer run left:
// folders (not links) of any kind and hidden temporaries, this user's only;
// a process id alive for another user counts as alive. Returns how many
// entries it removed.
int sSweep_Abandoned(const std::string& base);

// Removes the folder and everything below it; no link is followed.
void sRemove_Tree(const std::string& path);

class sPrivateFolder
{
public:
    // Sweeps base (sSweep_Abandoned), then creates base/<kind>-<host>-<pid>-XXXXXX
    // (mode 0700). is_Ready tells whether that worked.
    sPrivateFolder(const std::string& base, const std::string& kind);
    // Removes the folder with everything in it.
    ~sPrivateFolder();
    sPrivateFolder(const sPrivateFolder&) = delete;
    sPrivateFolder& operator=(const sPrivateFolder&) = delete;

    bool is_Ready() const { return !m_path.empty(); }
    // "" when it could not be made.
    const std::string& get_Path() const { return m_path; }
    // Why it could not be made ("" when ready).
    const std::string& get_Failure() const { return m_failure; }

private:
    std::string m_path;
    std::string m_failure;
};

} // namespace sMovra

#endif
