// The cardinality counter against counting: for random numbers of inputs,
// caps and bounds, the linked solver finds the bound met exactly when the
// inputs forced true are no more than it, and its models never exceed it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sat/linked_sat_solver.h"
#include "encoding/cost_counter.h"

namespace sMovra
{
namespace
{

TEST(CostCounter, AllowsExactlyTheBoundsItIsAskedFor)
{
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round)
    {
        const sInt_32 input_count = 1 + sInt_32(random() % 12);
        const sInt_32 cap = sInt_32(random() % (input_count + 1));
        sVariableStore_CNF store;
        const sInt_32 first = store.alloc_CNFVariables(input_count);
        std::vector<sInt_32> inputs;
        for (sInt_32 k = 0; k < input_count; ++k)
        {
            // Negated inputs count when false.
            inputs.push_back(random() % 2 == 0 ? first + k : -(first + k));
        }
        sLinkedSATSolver solver;
        sCostCounter counter(inputs, cap, store, solver);
        const sInt_32 bound = sInt_32(random() % (cap + 1));
        const sInt_32 forced = sInt_32(random() % (input_count + 1));
        SCOPED_TRACE(std::to_string(input_count) + " inputs, cap " + std::to_string(cap) + ", bound " +
                     std::to_string(bound) + ", " + std::to_string(forced) + " forced true");
        std::vector<sInt_32> assumptions(inputs.begin(), inputs.begin() + forced);
        if (const sInt_32 at_most = counter.calc_AtMost(bound))
        {
            assumptions.push_back(at_most);
        }
        const sLinkedSATSolver::Answer answer = solver.solve(sLinkedSATSolver::Limits(), assumptions);
        ASSERT_EQ(answer, forced <= bound ? sLinkedSATSolver::SATISFIABLE : sLinkedSATSolver::UNSATISFIABLE);
        if (answer == sLinkedSATSolver::SATISFIABLE)
        {
            const std::vector<sInt_32> model = solver.get_Model(store.get_Last_CNFVariable() - 1);
            sInt_32 true_inputs = 0;
            for (sInt_32 input : inputs)
            {
                const sInt_32 value = model[size_t((input < 0 ? -input : input) - 1)];
                true_inputs += (value > 0) == (input > 0);
            }
            EXPECT_LE(true_inputs, bound);
        }
        // The same solver answers the next bound up: a bound is an assumption only.
        if (bound < cap)
        {
            std::vector<sInt_32> looser(inputs.begin(), inputs.begin() + std::min(forced, bound + 1));
            if (const sInt_32 at_most = counter.calc_AtMost(bound + 1))
            {
                looser.push_back(at_most);
            }
            EXPECT_EQ(solver.solve(sLinkedSATSolver::Limits(), looser), sLinkedSATSolver::SATISFIABLE);
        }
    }
    sVariableStore_CNF store;
    sLinkedSATSolver solver;
    EXPECT_EQ(sCostCounter({store.alloc_CNFVariables(1)}, 3, store, solver).calc_AtMost(1), 0);
}

} // namespace
} // namespace sMovra
