/*
 * Turns clause text into lists of signed integers and decides by search whether one assignment
 * makes all of them true. The list from parse_Clauses goes to is_Satisfiable together with a
 * vector indexed by variable number, so that vector needs a slot for the largest variable plus the
 * unused slot 0. The assignment is passed by value: a recursive call works on its own copy, and a
 * failed branch leaves its caller's values as they were.
 */
#ifndef MOVRA_TESTS_CNF_CNF_TESTING_H
#define MOVRA_TESTS_CNF_CNF_TESTING_H

// Helpers of the CNF tests: read DIMACS clause lines back and decide
// satisfiability of small formulas.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace cnf_testing
{

typedef std::vector<std::vector<int>> Clauses;

// One clause per line; every line must end with the terminating 0.
inline Clauses parse_Clauses(const std::string& text)
{
    Clauses clauses;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream literals(line);
        std::vector<int> clause;
        int literal;
        while (literals >> literal && literal != 0)
        {
            clause.push_back(literal);
        }
        // A line with just 0 gives an empty clause, and so does a blank line; is_Satisfiable then
        // answers false.
        clauses.push_back(clause);
    }
    return clauses;
}

// Plain backtracking with unit propagation; assignment[v] is 0 (free), 1 or -1.
inline bool is_Satisfiable(const Clauses& clauses, std::vector<int> assignment)
{
    for (bool changed = true; changed;)
    {
        changed = false;
        for (const std::vector<int>& clause : clauses)
        {
            int free_literal = 0, free_count = 0;
            bool satisfied = false;
            for (int literal : clause)
            {
                // Above 0 when the literal is true, below 0 when false, 0 when free: with variable
                // 3 set to -1, literal -3 gives -1 * -1 = 1.
                int value = assignment[std::abs(literal)] * (literal > 0 ? 1 : -1);
                if (value > 0)
                {
                    satisfied = true;
                    break;
                }
                if (value == 0)
                {
                    free_literal = literal;
                    ++free_count;
                }
            }
            if (satisfied)
            {
                continue;
            }
            if (free_count == 0)
            {
                return false;
            }
            if (free_count == 1)
            {
                // The one free literal must be true. The new value can leave other clauses with a
                // single choice, so another sweep follows.
                assignment[std::abs(free_literal)] = free_literal > 0 ? 1 : -1;
                changed = true;
            }
        }
    }
    for (size_t variable = 1; variable < assignment.size(); ++variable)
    {
        if (assignment[variable] == 0)
        {
            for (int value : {1, -1})
            {
                assignment[variable] = value;
                if (is_Satisfiable(clauses, assignment))
                {
                    return true;
                }
            }
            return false;
        }
    }
    // With no variable free, the last sweep has found a true literal in each clause.
    return true;
}

} // namespace cnf_testing

#endif
