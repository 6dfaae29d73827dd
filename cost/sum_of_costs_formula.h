#ifndef MOVRA_COST_SUM_OF_COSTS_FORMULA_H
#define MOVRA_COST_SUM_OF_COSTS_FORMULA_H

// The direct encoding of an instance for a makespan, with what bounds its
// sums of costs: for each robot and number of steps j, a literal "the robot
// is at least j steps later than its distance" (it is not on its goal to
// stay at its distance plus j - 1; sGoalStayLiterals), which make its
// lateness a number in unary, and counters over such literals
// (sCostCounter) added as a search needs them. Bounds are assumptions, so
// one solver answers many of them and keeps its learnt clauses.
//
// A plan whose sum of costs exceeds the sum of the distances by e keeps
// every robot within e extra steps of a shortest walk and within e steps of
// lateness, so a corridor of e (sDirectLayout) and a lateness of e
// (sLatenessFilter) lose none of them.

#include <memory>
#include <vector>

#include "cnf/clause_sink.h"
#include "encoding/cost_counter.h"
#include "encoding/encoding_context.h"
#include "encoding/goal_stay_literals.h"
#include "foundation/definitions.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

class sSumOfCostsFormula
{
public:
    // Hands the clauses of the formula for plans of at most makespan steps
    // whose robots keep within corridor extra steps and are at most as many
    // steps late (-1: neither bound) to the sink. Pre: makespan >= 0, every
    // robot has a start and a goal.
    sSumOfCostsFormula(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor, sClauseSink& sink);

    // The visible variables that formula would have, without building it.
    static sInt_64 count_VisibleVariables(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor);

    sInt_32 get_Makespan() const { return m_makespan; }
    // The variables of the formula are 1 ... this.
    sInt_32 get_VariableCount() const { return m_context.m_variable_Store.get_Last_CNFVariable() - 1; }

    // "Robot r is at least steps late" (steps >= 1): it is not on its goal
    // to stay at its distance plus steps - 1; 0 when it cannot be that late
    // within the makespan.
    sInt_32 get_LateLiteral(sInt_32 robot_id, sInt_32 steps) const;
    sInt_32 get_RobotCount() const { return m_context.m_direct_Layout->get_RobotCount(); }

    // A counter of its own over the given numbers, numbered after the
    // formula's variables, its clauses to the sink (the formula's solver).
    std::unique_ptr<sCostCounter> add_Counter(const std::vector<sCostCounter::Unary>& numbers, sInt_32 cap,
                                              sClauseSink& sink);

    // The literals x(r, v, t) of the plan's positions that the formula has
    // (robots stand on their last vertex after the plan's end): preferred
    // phases that start a search from the plan. Pre: a plan of the instance.
    std::vector<sInt_32> calc_PlanLiterals(const sMultirobotInstance& instance, const sMultirobotSolution& plan) const;

    // The plan of a model (one literal per variable, as sLinkedSATSolver
    // gives it); false when the model holds none.
    bool decode_Solution(const std::vector<sInt_32>& model, sMultirobotSolution& solution) const;

private:
    sInt_32 m_makespan;
    sMultirobotEncodingContext_CNFsat m_context;
    std::unique_ptr<sGoalStayLiterals> m_stays;
};

} // namespace sMovra

#endif
