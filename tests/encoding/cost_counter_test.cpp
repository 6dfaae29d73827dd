// The cardinality counter against adding up: for random unary numbers, caps
// and bounds, the linked solver finds the bound met exactly when the values
// forced on the numbers sum to no more than it, and its models never exceed it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoding/cost_counter.h"
#include "sat/linked_sat_solver.h"

namespace sMovra
{
namespace
{

TEST(CostCounter, AllowsExactlyTheSumsItIsAskedFor)
{
    std::mt19937 random(7);
    for (int round = 0; round < 80; ++round)
    {
        sVariableStore_CNF store;
        sLinkedSATSolver solver;
        std::vector<sCostCounter::Unary> numbers(1 + random() % 6);
        sInt_32 largest_sum = 0;
        for (sCostCounter::Unary& number : numbers)
        {
            const sInt_32 length = 1 + sInt_32(random() % 4);
            const sInt_32 first = store.alloc_CNFVariables(length);
            for (sInt_32 j = 0; j < length; ++j)
            {
                // Negated literals count when false.
                number.push_back(random() % 2 == 0 ? first + j : -(first + j));
                if (j > 0)
                {
                    const sInt_32 order[] = {-number[j], number[j - 1]};
                    solver.add_Clause(order, 2);
                }
            }
            largest_sum += length;
        }
        const sInt_32 cap = sInt_32(random() % (largest_sum + 1));
        sCostCounter counter(numbers, cap, store, solver);
        EXPECT_EQ(counter.get_InputCount(), largest_sum);
        const sInt_32 bound = sInt_32(random() % (cap + 1));
        // Each number at least a drawn value.
        std::vector<sInt_32> assumptions;
        sInt_32 forced = 0;
        for (const sCostCounter::Unary& number : numbers)
        {
            const sInt_32 value = sInt_32(random() % (number.size() + 1));
            if (value > 0)
            {
                assumptions.push_back(number[value - 1]);
            }
            forced += value;
        }
        SCOPED_TRACE(std::to_string(numbers.size()) + " numbers up to " + std::to_string(largest_sum) + ", cap " +
                     std::to_string(cap) + ", bound " + std::to_string(bound) + ", " + std::to_string(forced) +
                     " forced");
        if (const sInt_32 at_most = counter.calc_AtMost(bound))
        {
            assumptions.push_back(at_most);
        }
        const sSATSolver::Answer answer = solver.solve(sSATLimits(), assumptions);
        ASSERT_EQ(answer, forced <= bound ? sSATSolver::SATISFIABLE : sSATSolver::UNSATISFIABLE);
        if (answer == sSATSolver::SATISFIABLE)
        {
            const std::vector<sInt_32> model = solver.get_Model(store.get_Last_CNFVariable() - 1);
            sInt_32 sum = 0;
            for (const sCostCounter::Unary& number : numbers)
            {
                for (sInt_32 literal : number)
                {
                    sum += (model[size_t((literal < 0 ? -literal : literal) - 1)] > 0) == (literal > 0);
                }
            }
            EXPECT_LE(sum, bound);
        }
        // The same solver answers a looser bound: a bound is an assumption only.
        if (bound < cap)
        {
            const sInt_32 looser = counter.calc_AtMost(cap);
            EXPECT_EQ(solver.solve(sSATLimits(), looser == 0 ? std::vector<sInt_32>() : std::vector<sInt_32>{looser}),
                      sSATSolver::SATISFIABLE);
        }
    }
    sVariableStore_CNF store;
    sLinkedSATSolver solver;
    EXPECT_EQ(sCostCounter({{store.alloc_CNFVariables(1)}}, 3, store, solver).calc_AtMost(1), 0);
}

} // namespace
} // namespace sMovra
