#ifndef MOVRA_TOOLS_MRP_SAT_SOLVING_H
#define MOVRA_TOOLS_MRP_SAT_SOLVING_H

// solve --algorithm sat, and what it shares with optimize: the word for the
// linked SAT solver, how unreadable answers and optimality are told.

#include "compressor/solution_compressor.h"
#include "tools/mrp/option_table.h"

#include <string>
#include <vector>

namespace sMovra
{
namespace mrp
{

// The backend and the solver path the named solver stands for: the builtin
// one, or the program (found on PATH). False, with the error line printed,
// when there is no such program.
bool setup_SATSolver(const std::string& name, sMultirobotSolutionCompressor::Backend& backend, std::string& path);

// The error line for a solver program whose answer cannot be read.
int report_Unreadable(const std::string& solver, const sMultirobotSolutionCompressor::UnreadableResult& result);

// The options --algorithm sat adds to solve.
void add_SATSolveOptions(std::vector<OptionSpec>& options);
// solve --algorithm sat.
int run_SATSolve(const ParsedOptions& options);

// After a certified search (--certify): the report's fields and one note
// line on the output: who confirmed the proof, or why it stands unconfirmed.
void note_Certification(const std::string& output, bool proven, const std::string& certified_by,
                        sInt_32 refuted_count);

// "makespan 49 (proven optimal)" or "makespan 50 (not proven optimal)".
std::string describe_Optimality(sInt_32 makespan, bool proven);

} // namespace mrp
} // namespace sMovra

#endif
