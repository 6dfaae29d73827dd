#ifndef MOVRA_COMPRESSOR_STATUS_TEXT_H
#define MOVRA_COMPRESSOR_STATUS_TEXT_H

// One sentence for each negative status code of the library, for tools and
// bindings to show; the library itself never prints them. It lives at the
// top layer because it knows the codes of every layer below.

#include "compressor/solution_compressor.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "search/search_limits.h"

#include <string>

namespace sMovra
{

// What went wrong, without the file name; "unknown status N" for a code that
// no part of the library returns.
std::string sDescribe_Status(sInt_32 code);

// Why long work stopped early ("deadline reached", "interrupted"); "" for NONE.
std::string sDescribe_StopReason(sStopReason reason);

// How a search ended, in a few words that begin with what a user looks for:
// "no solution", "time limit reached", "state limit reached", ...
std::string sDescribe_Outcome(sSearchOutcome outcome);

// A solver program's answer that cannot be used: "the SAT solver's answer
// cannot be read: '<command>' wrote "<first bytes>" into its result file;
// minisat's protocol puts SAT, UNSAT or INDET first in that file". The bytes
// are shown escaped (\n, \xNN), with "..." when the file may hold more.
std::string sDescribe_Unreadable(const sMultirobotSolutionCompressor::UnreadableResult& result);

} // namespace sMovra

#endif
