#ifndef MOVRA_IMPROVE_LOWER_BOUND_PROVER_H
#define MOVRA_IMPROVE_LOWER_BOUND_PROVER_H

// Proven lower bounds on the makespan. In this model a plan of all robots,
// restricted to some of them, is a plan of those: so no plan of the whole
// is shorter than the optimal makespan of any subset. The prover starts at
// the largest distance of a robot to its goal, or at a bound known
// otherwise when that is larger, and raises the bound by one with each
// unsatisfiable full direct formula at it (corridor formulas are
// restrictions: their models are plans, their refutations prove nothing).
//
// It asks several families of formulas side by side, each a growing row of
// robot subsets:
// - the whole instance, while its formulas fit the memory budget: corridor
//   formulas for plans (0, 2, then the option's extra steps; a narrow one is
//   given up after a second beyond its building time), and once they are
//   refuted the full formula for the bound;
// - around a robot with one of the longest distances, it and the robots
//   most in its way (improve/bound_subsets.h): three such robots at a time,
//   the next by distance taking the place of one whose family ended;
// - the robots with the longest distances.
// A subset satisfiable at the bound gives way to one twice as large (or the
// largest that fits the budget). Time goes to the family that has had the
// least so far (the whole instance's counts a quarter), in quanta that
// double per formula, so that small formulas decide first and a hard one
// cannot hold the others up.
//
// Work goes in slices: a call stopped by its deadline keeps its formulas
// and solvers (within the memory budget), and the next call goes on.

#include "foundation/run_control.h"
#include "graph/neighbor_table.h"
#include "improve/direct_formula.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <memory>
#include <vector>

namespace sMovra
{

struct sLowerBoundOptions
{
    // Bytes the formulas kept at once may take with their solvers
    // (estimated beforehand); 0: a quarter of what the process may use.
    sUInt_64 m_memory_Budget = 0;
    // Extra steps a robot may stray in the whole instance's widest corridor
    // formula (narrower ones, of 0 and 2 steps, go first); -1: none asked.
    sInt_32 m_corridor = 6;
    // Whether the whole instance's formulas are asked (where they fit).
    bool m_whole = true;
    // A bound proven otherwise (sCalc_CutBound): the prover starts at the
    // larger of it and the largest distance.
    sInt_32 m_known_Bound = 0;
};

// A formula the prover asked, for benchmarks and tests.
struct sBoundQuestion
{
    enum Kind
    {
        WHOLE_CORRIDOR,
        WHOLE_FULL,
        SUBSET
    };
    Kind m_kind = SUBSET;
    sInt_32 m_family = 0; // the family's index; its robots are a prefix of the family's order
    std::vector<sInt_32> m_robots; // 0 ... R - 1
    sInt_32 m_makespan = 0;
    sInt_64 m_variable_Count = 0;
    // SATISFIABLE or UNSATISFIABLE, or UNDECIDED while it is still asked or
    // when it was given up (the bound rose through another formula).
    sSATSolver::Answer m_answer = sSATSolver::UNDECIDED;
    double m_seconds = 0.0; // building and solving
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
    ~sLowerBoundProver();

    // Works towards a bound above the current one, and below `makespan` (the
    // best plan's), until the slice ends. Formulas are built within the
    // overall deadline, so that a slice does not waste a half-built one.
    Progress advance(sInt_32 makespan, const sDeadline& slice, const sDeadline& overall);

    // No plan has fewer steps.
    sInt_32 get_Bound() const { return m_bound; }
    // Whether it still works on the whole instance, whose formulas also yield optimal plans.
    bool works_Whole() const;
    // After PLAN: the plan found, of get_Bound() steps.
    const sMultirobotSolution& get_Plan() const { return m_plan; }
    // Every formula asked so far, decided or given up, in the order they
    // ended, then those still asked.
    std::vector<sBoundQuestion> get_Questions() const;

private:
    struct Family;

    void add_Family(sBoundQuestion::Kind kind, std::vector<sInt_32> order, size_t size);
    // Families around the next robots by distance, in place of those that ended.
    void add_Centres();
    // The live family with the least time so far, or null when none is left.
    Family* pick_Family();
    // Lays the family's formula out; false when it was cut short by the
    // overall deadline or dropped (too large for the budget).
    bool build_Formula(Family& family, const sDeadline& overall);
    void place_Subset(const Family& family);
    void free_MemoryFor(const Family& family);
    Progress take_Answer(Family& family, sSATSolver::Answer answer);
    // A subset satisfiable at the bound: the family's next, larger one.
    void grow_Family(Family& family);
    // Whether the whole instance's full formula fits the budget at the bound.
    bool fits_Whole();
    void raise_Bound();
    sBoundQuestion describe(const Family& family, sSATSolver::Answer answer) const;

    const sMultirobotInstance& m_instance;
    std::vector<sInt_32> m_distances;
    std::vector<sInt_32> m_by_Distance; // robots, longest distance first
    size_t m_centre_Count = 0;          // of them, those that had a family around them
    sNeighborTable m_neighbors;
    sLowerBoundOptions m_options;
    sInt_32 m_bound = 0;
    std::vector<sInt_32> m_corridors; // widths, narrowest first
    sInt_32 m_whole_Fits_At = -1;     // the bound at which m_whole_Fits was found
    bool m_whole_Fits = false;
    std::vector<Family> m_families;
    // Subsets found satisfiable (robots increasing): they stay so at every
    // larger bound, and so does every subset of them.
    std::vector<std::vector<sInt_32>> m_satisfiable;
    sMultirobotInstance m_subset; // the instance's graph, a subset's arrangements
    sMultirobotSolution m_plan;
    std::vector<sBoundQuestion> m_questions;
};

} // namespace sMovra

#endif
