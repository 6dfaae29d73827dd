/*
 * Builds the names of a solver program's working files; the process id and thread number keep
 * processes and threads that run at the same time on one machine apart.
 */
#include "sat/working_files.h"

#include <unistd.h>

namespace sMovra
{

const char* const sDIRECT_CNF_PREFIX = "compress/makespan_compression_input.dir";
const char* const sDIRECT_RESULT_PREFIX = "compress/makespan_compression_output.dir";

std::string sWorking_Filename(const std::string& prefix, sInt_32 layer_count, sInt_32 thread_id,
                              const std::string& suffix)
{
    std::string filename = prefix + "_" + std::to_string(layer_count) + "-" + std::to_string(getpid());
    // Thread 0 counts as a worker: prefix p, 12 layers, process 345 and thread 0 give p_12-345#0
    // before the suffix.
    if (thread_id >= 0)
    {
        filename += "#" + std::to_string(thread_id);
    }
    return filename + suffix;
}

std::string sWorking_Path(const std::string& folder, const std::string& filename)
{
    return folder.empty() ? filename : folder + "/" + filename;
}

} // namespace sMovra
