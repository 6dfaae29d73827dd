#ifndef MOVRA_TESTS_SUPPORT_SAT_CHECK_H
#define MOVRA_TESTS_SUPPORT_SAT_CHECK_H

// Reading DIMACS files back and solving them with the real minisat program,
// as a user would run it.

#include <ostream>
#include <string>
#include <vector>

namespace sMovra
{
namespace test
{

// What a DIMACS file says about itself and what it actually holds.
struct sDimacsFile
{
    bool m_has_ProblemLine = false;
    bool m_clause_LinesTerminated = true; // every clause line ends with the literal 0
    int m_declared_Variables = -1;
    int m_declared_Clauses = -1;
    int m_clause_Lines = 0;
    int m_max_Variable = 0;
    std::vector<std::string> m_comment_Lines;
    std::vector<std::string> m_clause_Texts;
};

sDimacsFile sRead_DimacsFile(const std::string& path);

enum class sSatAnswer
{
    SATISFIABLE,
    UNSATISFIABLE,
    FAILED
};

std::ostream& operator<<(std::ostream& out, sSatAnswer answer);

struct sSatResult
{
    sSatAnswer m_answer = sSatAnswer::FAILED;
    // Literals of the model, 0 excluded; minisat lists variables up to the
    // highest one that occurs in a clause.
    std::vector<int> m_model;
    std::vector<bool> m_values; // indexed by variable

    // A variable the model does not list counts as false.
    bool is_True(int variable) const;
};

// Runs "minisat CNF RESULT" (output silenced) and reads its result file.
sSatResult sSolve_Minisat(const std::string& cnf_path, const std::string& result_path);

} // namespace test
} // namespace sMovra

#endif
