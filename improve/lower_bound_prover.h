#ifndef MOVRA_IMPROVE_LOWER_BOUND_PROVER_H
#define MOVRA_IMPROVE_LOWER_BOUND_PROVER_H

// Proven lower bounds on the makespan. In this model a plan of all robots,
// restricted to some of them, is a plan of those: so no plan of the whole
// is shorter than the optimal makespan of any subset. The prover starts at
// the largest distance of a robot to its goal and raises the bound by
// unsatisfiable direct formulas: of the whole instance while its formula
// fits the memory budget (each makespan tried with the corridor formula
// first, whose model is then an optimal plan), otherwise of the robots with
// the longest distances, 8 of them first and twice as many each time a
// subset's formula is satisfiable at the bound.
//
// Work goes in slices: a call stopped by its deadline keeps its formula
// and solver, and the next call goes on with them.

#include "foundation/run_control.h"
#include "improve/direct_formula.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <memory>
#include <vector>

namespace sMovra
{

struct sLowerBoundOptions
{
    // Bytes one formula may take with its solver (estimated beforehand);
    // 0: a quarter of what the process may use.
    sUInt_64 m_memory_Budget = 0;
    // Extra steps a robot may stray in the whole instance's first formula
    // of each makespan; -1: the full formula only.
    sInt_32 m_corridor = 6;
};

class sLowerBoundProver
{
public:
    enum Progress
    {
        RAISED,   // the bound rose
        PLAN,     // a plan with the bound's makespan was found: it is optimal
        STOPPED,  // the slice ended; the next call goes on
        EXHAUSTED // nothing left to try below the makespan given
    };

    // distances[r] is robot r's (0 ... R - 1) hops to its goal. Pre: every
    // robot can reach its goal.
    sLowerBoundProver(const sMultirobotInstance& instance, const std::vector<sInt_32>& distances,
                      const sLowerBoundOptions& options);

    // Works towards a bound above the current one, and below `makespan` (the
    // best plan's), until the slice ends. Formulas are built within the
    // overall deadline, so that a slice does not waste a half-built one.
    Progress advance(sInt_32 makespan, const sDeadline& slice, const sDeadline& overall);

    // No plan has fewer steps.
    sInt_32 get_Bound() const { return m_bound; }
    // Whether it still works on the whole instance, whose formulas also yield optimal plans.
    bool works_Whole() const { return m_stage == WHOLE_CORRIDOR || m_stage == WHOLE_FULL; }
    // After PLAN: the plan found, of get_Bound() steps.
    const sMultirobotSolution& get_Plan() const { return m_plan; }

private:
    enum Stage
    {
        WHOLE_CORRIDOR,
        WHOLE_FULL,
        SUBSET,
        DONE
    };

    // Lays the formula of the current stage out; false when it is too large
    // for the budget (the stage has then moved on) or was cut short.
    bool build_Formula(const sDeadline& overall);
    void choose_Subset();
    Progress take_Answer(sSATSolver::Answer answer);

    const sMultirobotInstance& m_instance;
    std::vector<sInt_32> m_by_Distance; // robots, longest distance first
    sLowerBoundOptions m_options;
    sInt_32 m_bound = 0;
    Stage m_stage = WHOLE_CORRIDOR;
    size_t m_subset_Size = 8;
    sMultirobotInstance m_subset; // the instance's graph, the subset's arrangements
    std::unique_ptr<sDirectFormula> m_formula;
    sMultirobotSolution m_plan;
};

} // namespace sMovra

#endif
