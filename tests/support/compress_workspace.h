#ifndef MOVRA_TESTS_SUPPORT_COMPRESS_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_COMPRESS_WORKSPACE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compressor/solution_compressor.h"

namespace sMovra
{

// A fresh temporary directory with an empty "compress" in it, made the
// working directory for the length of one test and removed with everything
// in it afterwards.
class sCompressWorkspace : public ::testing::Test
{
public:
    // Whole-solution procedures of the compressor: shortening passes (with a
    // thread number) and the procedures built on them.
    typedef sInt_32 (sMultirobotSolutionCompressor::*Shortening)(const sRobotArrangement&,
                                                                  const sMultirobotSolution&,
                                                                  const sUndirectedGraph&,
                                                                  sMultirobotSolution&,
                                                                  sInt_32);
    typedef sInt_32 (sMultirobotSolutionCompressor::*Procedure)(const sRobotArrangement&,
                                                                 const sMultirobotSolution&,
                                                                 const sUndirectedGraph&,
                                                                 sMultirobotSolution&);

protected:
    void SetUp() override;
    void TearDown() override;

    // Names of the files in "compress".
    std::vector<std::string> list_WorkingFiles() const;

    // An executable stand-in for the SAT solver that logs every call and runs
    // the real minisat, except for the next n calls set by
    // set_IndeterminateAnswers(n), which it answers "INDET".
    std::string make_LoggingSolver();
    void set_IndeterminateAnswers(int count) const;
    // Calls of the logging solver so far.
    int count_SolverCalls() const;

    // Runs a procedure with its standard output kept in m_output, so that
    // failures reported after it stay visible.
    sInt_32 run(sMultirobotSolutionCompressor& compressor,
                Shortening shortening,
                const sRobotArrangement& initial_arrangement,
                const sMultirobotSolution& solution,
                const sUndirectedGraph& graph,
                sMultirobotSolution& result,
                sInt_32 thread_id = -1);
    sInt_32 run(sMultirobotSolutionCompressor& compressor,
                Procedure procedure,
                const sRobotArrangement& initial_arrangement,
                const sMultirobotSolution& solution,
                const sUndirectedGraph& graph,
                sMultirobotSolution& result);
    sInt_32 run(const std::function<sInt_32()>& call);

    void expect_NoWorkingFiles() const;

    // Writes an executable shell script into the workspace; returns its path.
    std::string write_Script(const std::string& name, const std::string& body) const;

    std::string m_directory;
    std::string m_output;

private:
    std::string m_previous_directory;
};

} // namespace sMovra

#endif
