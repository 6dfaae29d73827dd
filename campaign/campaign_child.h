#ifndef MOVRA_CAMPAIGN_CAMPAIGN_CHILD_H
#define MOVRA_CAMPAIGN_CAMPAIGN_CHILD_H

// One program of a campaign run, started without a shell (manifest paths and
// options stay single arguments whatever they hold) in a process group of its
// own, under an address-space limit, with its output in files, and killed
// with its whole group once a wall-clock guard passes or the campaign stops.

#include "foundation/run_control.h"

#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

struct ChildRequest
{
    std::vector<std::string> m_arguments; // the program's path first
    std::string m_folder;                 // its current directory and TMPDIR
    std::string m_output_File;            // standard output goes here
    std::string m_error_File;             // standard error goes here
    long long m_memory_MiB = -1;          // RLIMIT_AS; negative: none
    sDeadline m_kill_At;                  // the guard; unset: none
};

struct ChildEnd
{
    bool m_started = false; // false: fork failed, nothing ran
    int m_exit_Code = -1;   // when it exited by itself (127: could not be started)
    int m_signal = 0;       // the signal that ended it, when one did and we did not send it
    sStopReason m_stopped = sStopReason::NONE; // why we killed its group, if we did
};

// Runs the program and waits for it, checking the guard and the campaign's
// interruption every few milliseconds. Post: nothing of its group that we
// started is left running or unreaped. Safe to call from several threads.
ChildEnd sRun_Child(const ChildRequest& request);

} // namespace campaign
} // namespace sMovra

#endif
