#ifndef MOVRA_TOOLS_MRP_SAT_SOLVING_H
#define MOVRA_TOOLS_MRP_SAT_SOLVING_H

// solve --algorithm sat, and what it shares with optimize --method optimal:
// the word for the linked SAT solver and how the search's outcome is told.

#include "compressor/optimal_makespan_search.h"
#include "compressor/solution_compressor.h"
#include "tools/mrp/option_table.h"

#include <string>
#include <vector>

namespace sMovra
{
namespace mrp
{

// The word that selects the solver linked into mrp.
extern const char* const BUILTIN_SAT_SOLVER;

// Points the compressor at the named solver: the builtin one, or the program
// (found on PATH). False, with the error line printed, when there is no such
// program.
bool setup_SATSolver(const std::string& name, sMultirobotSolutionCompressor& compressor);

// The options --algorithm sat adds to solve.
void add_SATSolveOptions(std::vector<OptionSpec>& options);
// solve --algorithm sat.
int run_SATSolve(const ParsedOptions& options);

// "makespan 49 (proven optimal)" or "makespan 50 (not proven optimal)".
std::string describe_Optimality(const sOptimalSearchResult& result);

} // namespace mrp
} // namespace sMovra

#endif
