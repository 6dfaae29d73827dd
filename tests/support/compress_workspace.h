#ifndef MOVRA_TESTS_SUPPORT_COMPRESS_WORKSPACE_H
#define MOVRA_TESTS_SUPPORT_COMPRESS_WORKSPACE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sMovra
{

// A fresh temporary directory with an empty "compress" in it, made the
// working directory for the length of one test and removed with everything
// in it afterwards.
class sCompressWorkspace : public ::testing::Test
{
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

    // Writes an executable shell script into the workspace; returns its path.
    std::string write_Script(const std::string& name, const std::string& body) const;

    std::string m_directory;

private:
    std::string m_previous_directory;
};

} // namespace sMovra

#endif
