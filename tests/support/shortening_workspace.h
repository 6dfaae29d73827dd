#ifndef MOVRA_TESTS_SUPPORT_SHORTENING_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_SHORTENING_WORKSPACE_H

// The compressor workspace with what tests of whole-solution procedures add:
// the real solver behind a logging stand-in that can also be told to give no
// answer, and calls of the procedures with their standard output kept aside.

#include "compressor/solution_compressor.h"
#include "support/compressor_workspace.h"

#include <functional>
#include <string>

namespace sMovra
{

class sShorteningWorkspace : public sCompressorWorkspace
{
public:
    // Shortening passes (with a thread number) and the procedures built on them.
    typedef sInt_32 (sMultirobotSolutionCompressor::*Shortening)(const sRobotArrangement&,
                                                                 const sMultirobotSolution&,
                                                                 const sUndirectedGraph&,
                                                                 sMultirobotSolution&, sInt_32);
    typedef sInt_32 (sMultirobotSolutionCompressor::*Procedure)(const sRobotArrangement&,
                                                                const sMultirobotSolution&,
                                                                const sUndirectedGraph&,
                                                                sMultirobotSolution&);

protected:
    // A stand-in for the SAT solver that logs every call and runs the real
    // minisat, except for the next n calls set by set_IndeterminateAnswers(n),
    // which it answers "INDET", and every call after the first n set by
    // set_StopAfter(n, action). Returns its path.
    std::string make_LoggingSolver() const;
    void set_IndeterminateAnswers(int count) const;
    // action "kill": the solver kills itself with SIGTERM (an interruption of
    // the run); "hang": it sleeps for an hour, so only a stop ends it; "silent": it writes no result
    // file; "huge": one word of 100 MB; any other word is written as the
    // whole result file.
    void set_StopAfter(int calls, const std::string& action) const;
    // Calls of the logging solver so far.
    int count_SolverCalls() const;

    // Runs a procedure with its standard output kept in m_output, so that
    // failures reported after it stay visible.
    sInt_32 run(sMultirobotSolutionCompressor& compressor, Shortening shortening,
                const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                const sUndirectedGraph& graph, sMultirobotSolution& result, sInt_32 thread_id = -1);
    sInt_32 run(sMultirobotSolutionCompressor& compressor, Procedure procedure,
                const sRobotArrangement& initial_arrangement, const sMultirobotSolution& solution,
                const sUndirectedGraph& graph, sMultirobotSolution& result);
    sInt_32 run(const std::function<sInt_32()>& call);

    void expect_NoWorkingFiles() const;

    std::string m_output;
};

} // namespace sMovra

#endif
