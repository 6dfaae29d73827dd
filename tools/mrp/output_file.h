#ifndef MOVRA_TOOLS_MRP_OUTPUT_FILE_H
#define MOVRA_TOOLS_MRP_OUTPUT_FILE_H

// Output files that never cost the user a file: an output may not name an
// input or another output, its folder is checked before the work starts, and
// it is written through a temporary file in the same folder that replaces the
// old file only once it is complete, so a failed write (a full disk) leaves
// the old file, or none.

#include <functional>
#include <string>
#include <vector>

namespace sMovra
{
namespace mrp
{

struct OutputFile
{
    const char* option; // "output", "domain": named in the messages as --output, --domain
    std::string path;
};

// Run before any work. Returns EXIT_OK, or prints one error line and returns
// EXIT_USAGE when an output names an input or another output (also through
// a link), EXIT_FAILED when an output cannot be written (no such folder, a
// folder that takes no new file, a folder given as the file).
int check_Outputs(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs);

// Writes the file at path: write(file name) must write the whole text to
// the file it is given and say whether that worked. A regular file (or a new
// one) is written to a temporary file beside it that is synced and renamed
// over it; anything else (a device, a pipe) is written directly. On failure
// prints "mrp: PATH: cannot write the KIND (reason)", removes the temporary
// file and returns false. kind: "solution file".
bool write_Output(const std::string& path, const std::string& kind,
                  const std::function<bool(const std::string& file_name)>& write);

} // namespace mrp
} // namespace sMovra

#endif
