/*
 * Guards output files at two moments: before the work, when clashing or unwritable names are
 * refused, and after it, when the text is put in place. The early check compares outputs with
 * inputs and with each other, then tries each one for writing, leaving old contents alone. The
 * later write fills a temporary file beside the destination and renames it over the old one. Both
 * steps follow links through the same helper, so the file that was tested is the file that gets
 * replaced.
 */
#include "tools/mrp/output_file.h"

#include "foundation/file_access.h"
#include "foundation/hidden_temporary.h"
#include "tools/mrp/tool_support.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace mrp
{

namespace
{

// "out/plan.txt" gives "out", "/plan.txt" gives "/" and "plan.txt" gives ".", so the result can
// always be opened as a folder name.
std::string folder_Of(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// realpath fails when the path does not exist, which comes back as ""; callers test for that and
// fall back to the unresolved name.
std::string real_Path(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The file a write to path reaches: a link is followed, so that the file it
// points to is replaced and the link stays.
std::string write_Target(const std::string& path)
{
    // lstat looks at the link itself; stat would follow it and S_ISLNK would never hold.
    struct stat status;
    if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    {
        const std::string resolved = real_Path(path);
        return resolved.empty() ? path : resolved;
    }
    return path;
}

// One spelling per file, for outputs that do not exist yet.
std::string canonical_Path(const std::string& path)
{
    // Only the folder has to exist. Run in /work, "a.txt" and "./a.txt" both become "/work/a.txt".
    const std::string target = write_Target(path);
    const std::string folder = real_Path(folder_Of(target));
    return folder.empty() ? target : folder + "/" + sFile_Name(target);
}

// Inode numbers repeat across file systems, so the device must match too. Hard links with
// different names compare equal.
bool same_File(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string reason_Of(int cause)
{
    return cause != 0 ? std::string(" (") + std::strerror(cause) + ")" : std::string();
}

// A temporary file beside target, created with the mode the file will have.
// Returns its name, or "" with errno set.
std::string create_Temporary(const std::string& target, const struct stat* existing)
{
    mode_t mode = 0;
    if (existing != nullptr)
    {
        // Keeps the permission, set-id and sticky bits and drops the file type bits that st_mode
        // also holds.
        mode = existing->st_mode & 07777;
    }
    else
    {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644, as for an ordinarily created file.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return sCreate_HiddenTemporary(target, mode);
}

void remove_Temporary(const std::string& name)
{
    unlink(name.c_str());
    sForget_HiddenTemporary(name);
}

// The folder takes a new file: the only test that also holds for root on a
// read-only file system.
int probe_Folder(const std::string& folder)
{
    // Returns 0 or an errno value, which the caller turns into the reason in its message.
    struct stat status;
    if (stat(folder.c_str(), &status) != 0)
    {
        return errno;
    }
    if (!S_ISDIR(status.st_mode))
    {
        // stat succeeded here, so errno says nothing about this case and the code is chosen by
        // hand.
        return ENOTDIR;
    }
    const std::string probe = create_Temporary(folder + "/probe", nullptr);
    if (probe.empty())
    {
        return errno;
    }
    remove_Temporary(probe);
    return 0;
}

int check_Writable(const OutputFile& output)
{
    const std::string target = write_Target(output.path);
    struct stat status;
    const bool exists = stat(target.c_str(), &status) == 0;
    // The file name is empty for an empty path, which has no file to write either.
    if (sFile_Name(target).empty() || (exists && S_ISDIR(status.st_mode)))
    {
        return report_Error(output.path, std::string("is a folder; --") + output.option + " needs a file name");
    }
    // A device or pipe is written directly, with no temporary file beside it, so its folder needs
    // no probe.
    if (exists && !S_ISREG(status.st_mode))
    {
        return access(target.c_str(), W_OK) == 0 ? EXIT_OK
                                                 : report_Error(output.path, "cannot write the file" +
                                                                                 reason_Of(errno));
    }
    // A rename asks for rights on the folder, not on the old file. Without this test a read-only
    // file would be replaced despite its mode.
    if (exists && access(target.c_str(), W_OK) != 0)
    {
        return report_Error(output.path, "the file is not writable" + reason_Of(errno));
    }
    const int cause = probe_Folder(folder_Of(target));
    if (cause != 0)
    {
        return report_Error(output.path, "cannot write into the folder " + folder_Of(target) + reason_Of(cause));
    }
    return EXIT_OK;
}

} // namespace

// Name clashes are looked for among all outputs before any folder is probed. A clash in the last
// output therefore gives EXIT_USAGE even if the first one could not be written.
int check_Outputs(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs)
{
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        const OutputFile& output = outputs[i];
        struct stat output_status;
        const bool exists = stat(output.path.c_str(), &output_status) == 0;
        for (const std::string& input : inputs)
        {
            struct stat input_status;
            // output_status is filled in only when the output exists, so exists has to be tested
            // first.
            if (exists && stat(input.c_str(), &input_status) == 0 && same_File(output_status, input_status))
            {
                report_Error(output.path, std::string("--") + output.option + " names the input file " + input +
                                              ", which it would overwrite");
                return EXIT_USAGE;
            }
        }
        // Looking only at earlier outputs meets each pair once and never compares an output with
        // itself.
        for (size_t j = 0; j < i; ++j)
        {
            struct stat other_status;
            const bool other_exists = stat(outputs[j].path.c_str(), &other_status) == 0;
            // The spelling test covers outputs yet to be created; the inode test covers hard
            // links, whose spellings differ.
            if (canonical_Path(outputs[j].path) == canonical_Path(output.path) ||
                (exists && other_exists && same_File(output_status, other_status)))
            {
                report_Error(output.path, std::string("--") + outputs[j].option + " and --" + output.option +
                                              " name the same file");
                return EXIT_USAGE;
            }
        }
    }
    for (const OutputFile& output : outputs)
    {
        const int result = check_Writable(output);
        if (result != EXIT_OK)
        {
            return result;
        }
    }
    return EXIT_OK;
}

bool write_Output(const std::string& path, const std::string& kind,
                  const std::function<bool(const std::string& file_name)>& write)
{
    const std::string target = write_Target(path);
    struct stat status;
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
    {
        // A device or a pipe holds no old text to keep, and renaming over it
        // would replace the device.
        errno = 0;
        // With errno cleared beforehand, a failure that sets no errno is reported without a
        // reason, not with a stale one.
        if (!write(target))
        {
            report_Error(path, "cannot write the " + kind + reason_Of(errno));
            return false;
        }
        return true;
    }
    // An existing file passes its mode on to its replacement.
    const std::string temporary = create_Temporary(target, exists ? &status : nullptr);
    if (temporary.empty())
    {
        report_Error(path, "cannot write the " + kind + ": no new file in the folder " + folder_Of(target) +
                               reason_Of(errno));
        return false;
    }
    errno = 0;
    bool written = write(temporary);
    if (written)
    {
        // Synced before the rename, so that a crash cannot leave an empty file in its place.
        const int file = open(temporary.c_str(), O_RDONLY);
        // fsync acts on the file, not on one descriptor, so a fresh read-only one will do. The
        // callback must have flushed its own buffers before returning.
        written = file >= 0 && fsync(file) == 0;
        if (file >= 0)
        {
            close(file);
        }
    }
    // Both names are in one folder, so the rename is atomic: a reader sees the old text or the
    // new, never part of it.
    if (written && rename(temporary.c_str(), target.c_str()) == 0)
    {
        sForget_HiddenTemporary(temporary);
        return true;
    }
    // Saved first, because the unlink during removal may change errno.
    const int cause = errno;
    remove_Temporary(temporary);
    report_Error(path, "cannot write the " + kind + reason_Of(cause));
    return false;
}

} // namespace mrp
} // namespace sMovra
