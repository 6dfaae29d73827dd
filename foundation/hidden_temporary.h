#ifndef MOVRA_FOUNDATION_HIDDEN_TEMPORARY_H
#define MOVRA_FOUNDATION_HIDDEN_TEMPORARY_H

// Hidden temporary files beside an output, ".NAME.mrp-<host>-<pid>-XXXXXX",
// that the output is written to before it replaces the old file. While one
// exists it is listed where a signal handler can remove it, so that a
// command killed by a signal leaves none; one that SIGKILL left is swept by
// the next write into the same folder (foundation/private_folder.h).

#include <string>
#include <sys/types.h>

namespace sMovra
{

// Sweeps target's folder of abandoned temporaries, then creates the
// temporary for target with the given mode, listed before it exists, so that
// a signal never leaves it behind. Returns its name,
// or "" with errno set (also when 64 are listed already).
std::string sCreate_HiddenTemporary(const std::string& target, mode_t mode);

// Takes the temporary off the list: call it once it was renamed or removed.
void sForget_HiddenTemporary(const std::string& name);

// Removes every listed temporary. Async-signal-safe: for a process that must
// end at once, from a signal handler.
void sRemove_HiddenTemporaries();

} // namespace sMovra

#endif
