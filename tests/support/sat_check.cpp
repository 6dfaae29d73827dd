/*
 * Reads a DIMACS file into counts and raw lines that tests can compare with its header, and gets
 * answers from minisat through files. The reader records what it finds and rejects nothing. The
 * solver call starts from a failed result and changes it only when the result file begins with SAT
 * or UNSAT.
 */
#include "support/sat_check.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sMovra
{
namespace test
{

sDimacsFile sRead_DimacsFile(const std::string& path)
{
    sDimacsFile file;
    std::ifstream input(path);
    std::string line;
    while (std::getline(input, line))
    {
        if (line.compare(0, 1, "c") == 0)
        {
            file.m_comment_Lines.push_back(line);
            continue;
        }
        std::istringstream words(line);
        if (line.compare(0, 2, "p ") == 0)
        {
            std::string p, cnf;
            file.m_has_ProblemLine = static_cast<bool>(words >> p >> cnf >> file.m_declared_Variables >>
                                                       file.m_declared_Clauses) &&
                                     cnf == "cnf";
            continue;
        }
        // Whatever is neither a comment nor a problem line counts as a clause, even an empty line,
        // which then also counts as unterminated.
        ++file.m_clause_Lines;
        file.m_clause_Texts.push_back(line);
        std::string literal, last;
        while (words >> literal)
        {
            last = literal;
            int value = std::atoi(literal.c_str());
            // The closing 0 leaves the maximum alone: "1 -5 0" gives 5.
            file.m_max_Variable = std::max(file.m_max_Variable, std::abs(value));
        }
        if (last != "0")
        {
            file.m_clause_LinesTerminated = false;
        }
    }
    return file;
}

std::ostream& operator<<(std::ostream& out, sSatAnswer answer)
{
    switch (answer)
    {
    case sSatAnswer::SATISFIABLE:
        return out << "SAT";
    case sSatAnswer::UNSATISFIABLE:
        return out << "UNSAT";
    default:
        return out << "solver failed";
    }
}

bool sSatResult::is_True(int variable) const
{
    // The range tests come first because m_values ends at the highest true variable; false
    // variables beyond it have no entry.
    return variable > 0 && variable < static_cast<int>(m_values.size()) && m_values[variable];
}

sSatResult sSolve_Minisat(const std::string& cnf_path, const std::string& result_path)
{
    sSatResult result;
    // Removes an earlier result, so that a run that writes nothing can't pass off an old answer as
    // its own.
    std::remove(result_path.c_str());
    std::string command = "minisat '" + cnf_path + "' '" + result_path + "' >/dev/null 2>&1";
    // Only a failure to start the shell is caught here. Minisat exits with nonzero codes for its
    // normal answers, so the result file decides.
    if (std::system(command.c_str()) == -1)
    {
        return result;
    }
    std::ifstream input(result_path);
    std::string answer;
    input >> answer;
    if (answer == "UNSAT")
    {
        result.m_answer = sSatAnswer::UNSATISFIABLE;
    }
    else if (answer == "SAT")
    {
        result.m_answer = sSatAnswer::SATISFIABLE;
        int literal;
        while (input >> literal && literal != 0)
        {
            result.m_model.push_back(literal);
            if (literal > 0)
            {
                // For "1 -2 3 0" the vector grows to 2 and then 4 entries, with 1 and 3 true;
                // index 0 stays unused.
                result.m_values.resize(std::max<size_t>(result.m_values.size(), literal + 1), false);
                result.m_values[literal] = true;
            }
        }
    }
    return result;
}

} // namespace test
} // namespace sMovra
