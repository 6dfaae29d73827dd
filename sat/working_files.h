#ifndef MOVRA_SAT_WORKING_FILES_H
#define MOVRA_SAT_WORKING_FILES_H

// The names of a solver program's working files:
// "<prefix>_<L>-<pid>.cnf|.txt" on the calling thread and
// "<prefix>_<L>-<pid>#<thread>.cnf|.txt" on worker thread <thread>, for a
// formula of L layers. Scripts standing in for a solver read L from them.

#include <string>

#include "foundation/definitions.h"

namespace sMovra
{

// The prefixes of the direct encoding's formulas and results.
extern const char* const sDIRECT_CNF_PREFIX;
extern const char* const sDIRECT_RESULT_PREFIX;

// thread_id -1: the calling thread (no "#").
std::string sWorking_Filename(const std::string& prefix, sInt_32 layer_count, sInt_32 thread_id,
                              const std::string& suffix);

// filename below folder; unchanged for an empty folder.
std::string sWorking_Path(const std::string& folder, const std::string& filename);

} // namespace sMovra

#endif
