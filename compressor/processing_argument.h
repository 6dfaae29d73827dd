#ifndef MOVRA_COMPRESSOR_PROCESSING_ARGUMENT_H
#define MOVRA_COMPRESSOR_PROCESSING_ARGUMENT_H

// Worker threads of the multithreaded shortening: their entry functions and
// the two ways a solution is cut into the segments they shorten. The records
// a worker runs with (sMultirobotSolutionCompressor::ProcessingArgument and
// its parts) are nested in the compressor.

#include "compressor/solution_compressor.h"

#include <utility>
#include <vector>

namespace sMovra
{

// Thread entry functions; the argument is a
// sMultirobotSolutionCompressor::ProcessingArgument, which is also returned.
// Each prints "Thread <n> started ...", shortens m_in.m_solution from
// m_in.m_start_arrangement on thread number m_ctx.m_thread_number into
// m_out.m_solution, stores the status (0 or negative) into m_out.m_result and,
// on success, prints the thread's ratio. Pre: the argument is filled and
// nothing else touches it until the thread has been joined.
void* s_shorten_Solution_mt(void* argument);
void* s_prime_shorten_Solution_mt(void* argument);

// A segment of a solution: positions [first, second] of its unfolding, i.e.
// steps first ... second - 1.
typedef std::pair<sInt_32, sInt_32> sSegment;
typedef std::vector<sSegment> sSegments_vector;

// The even partition of step_count steps: at most thread_count consecutive
// segments covering every step, none but the last shorter than
// makespan_limit + 1 steps, so the last ones may be empty (first == second).
// Empty for step_count 0. Pre: thread_count >= 1, makespan_limit >= 1.
sSegments_vector sCalc_EvenPartition(sInt_32 step_count, sInt_32 thread_count, sInt_32 makespan_limit);

// The stretches of an unfolded solution: from each position s, the stretch
// runs to the first position e at which some robot is makespan_limit or more
// away from its place at s (or to the last position); it is kept, and the
// next one starts at e, when it is longer than makespan_limit steps, else the
// next one starts at s + 1. Such stretches waste steps; the rest of the
// solution cannot be shortened within the limit. Pre: makespan_limit >= 1.
sSegments_vector
sCalc_StretchPartition(const sMultirobotSolutionCompressor::Arrangements_vector& unfolded_solution,
                       const sMultirobotSolutionCompressor::Distances_vector& distances,
                       sInt_32 makespan_limit);

} // namespace sMovra

#endif
