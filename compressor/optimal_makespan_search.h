#ifndef MOVRA_COMPRESSOR_OPTIMAL_MAKESPAN_SEARCH_H
#define MOVRA_COMPRESSOR_OPTIMAL_MAKESPAN_SEARCH_H

// The whole-instance optimal search (optimal/optimal_search.h) configured
// by a compressor: its backend, solver path, CPU limit per attempt, deadline,
// working folder and stop at unreadable answers. With ENCODING_DIRECT the
// search asks the solver directly; with another encoding each formula is one
// SAT attempt of a copy of the compressor (no corridor formulas then).

#include <memory>

#include "compressor/solution_compressor.h"
#include "optimal/optimal_search.h"

namespace sMovra
{

class sOptimalMakespanSearch : public sOptimalSearch
{
public:
    sOptimalMakespanSearch(const sMultirobotSolutionCompressor& compressor, const sOptimalSearchOptions& options);

    // The search's options with the compressor's solver settings in place of theirs.
    static sOptimalSearchOptions calc_Options(const sMultirobotSolutionCompressor& compressor,
                                              const sOptimalSearchOptions& options);
};

} // namespace sMovra

#endif
