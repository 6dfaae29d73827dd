#ifndef MOVRA_SAT_SAT_STATUS_H
#define MOVRA_SAT_SAT_STATUS_H

// Status codes of asking a SAT solver and of the procedures built on it (0
// is success). The compressor has always returned them under these names;
// encoder codes (-4003 when a CNF file cannot be created) are passed on
// unchanged.

#include <string>

#include "foundation/definitions.h"

namespace sMovra
{

// The shell could not be started (system returned a negative value).
constexpr sInt_32 sCOMPRESSOR_SYSTEM_CALL_ERROR = -6001;
// A result file could not be opened for reading (solver missing, crashed, or
// wrote nothing).
constexpr sInt_32 sCOMPRESSOR_OPEN_ERROR = -6002;
// Thread attributes could not be initialised or released.
constexpr sInt_32 sCOMPRESSOR_THREAD_ATTRIBUTE_ERROR = -6003;
// A worker thread could not be started.
constexpr sInt_32 sCOMPRESSOR_THREAD_CREATE_ERROR = -6004;
// A worker thread could not be joined.
constexpr sInt_32 sCOMPRESSOR_THREAD_JOIN_ERROR = -6005;
// A CNF or result file could not be removed.
constexpr sInt_32 sCOMPRESSOR_UNLINK_ERROR = -6006;
// The moves decoded from a model are not executable from the start
// arrangement, or (compute_...Solution) do not end in the goal arrangement:
// the model did not fit its formula (truncated, garbage, wrong solver).
// The caller's solution is left untouched.
constexpr sInt_32 sCOMPRESSOR_DECODING_ERROR = -6007;
// A shortened, optimised, compressed or deflated result failed the end check:
// it is not executable from the initial arrangement, does not end where the
// input ends, or has more steps than the input. The output is left untouched.
constexpr sInt_32 sCOMPRESSOR_VERIFICATION_ERROR = -6008;
// The configuration cannot drive the procedure: m_encoding names no encoding,
// or a multithreaded variant lacks m_thread_Count >= 1 and m_makespan_Limit
// >= 1 (returned before any thread starts).
constexpr sInt_32 sCOMPRESSOR_CONFIGURATION_ERROR = -6009;
// A worker thread ran out of memory; its segment was not shortened.
constexpr sInt_32 sCOMPRESSOR_MEMORY_ERROR = -6010;

// The first call of a solver program whose result could not be used: its
// first word was not SAT, UNSAT or INDET, or it wrote no result file at all.
struct sUnreadableResult
{
    // The command line handed to the shell.
    std::string m_command;
    // The start of the result file, at most sSATProgram::UNREADABLE_BYTES_LIMIT
    // bytes as they were (empty for a missing file).
    std::string m_first_Bytes;
    bool m_file_Missing = false;
};

} // namespace sMovra

#endif
