#ifndef MOVRA_SEARCH_SEARCH_LIMITS_H
#define MOVRA_SEARCH_SEARCH_LIMITS_H

// What bounds one solve_Instance call, and how it ended beside its true or
// false: a caller tells "no plan exists" from "gave up".

#include "foundation/definitions.h"
#include "foundation/run_control.h"

#include <atomic>

namespace sMovra
{

enum class sSearchOutcome
{
    SOLVED,      // a plan was found
    NO_SOLUTION, // the search was exhausted: no plan exists (complete solvers only)
    GAVE_UP,     // an incomplete solver found nothing within its own rules
    TIME_LIMIT,  // the deadline passed first
    STATE_LIMIT, // the cap on stored states was reached first
    MEMORY_LIMIT, // the search would have outgrown the process's memory limit (sGet_MemoryLimit)
    INTERRUPTED  // an interruption was requested
};

// Limits of one search; the default limits nothing.
struct sSearchLimits
{
    sDeadline m_deadline;
    // Largest number of states a search may keep; 0: no cap.
    sUInt_64 m_max_States = 0;
    // Set from another thread to end the search early (a portfolio cutting a
    // run); asked with the deadline, and ends the search like it. nullptr: none.
    const std::atomic<bool>* m_cut = nullptr;
};

// The outcome a passed deadline or an interruption gives, else NONE's SOLVED
// (callers test stop != NONE first).
inline sSearchOutcome sOutcome_Of(sStopReason stop)
{
    return stop == sStopReason::INTERRUPT ? sSearchOutcome::INTERRUPTED : sSearchOutcome::TIME_LIMIT;
}

} // namespace sMovra

#endif
