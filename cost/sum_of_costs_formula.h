#ifndef MOVRA_COST_SUM_OF_COSTS_FORMULA_H
#define MOVRA_COST_SUM_OF_COSTS_FORMULA_H

// The direct encoding of an instance for a makespan, with its sums of costs
// bounded by assumptions: the formula is built once, and each question "a
// plan of sum of costs at most LB + e and makespan at most m?" is a set of
// literals to assume, so that a solver keeps its learnt clauses across them.
//
// LB is the sum of the robots' distances: a robot's cost (the step after
// which it stays on its goal) is its distance plus its excess, and only the
// excess is counted, by a cardinality counter (sCostCounter) over "robot r is
// not on its goal to stay at layer t" for t from r's distance on. A plan of
// excess e keeps every robot within e extra steps of a shortest walk, so a
// corridor of e (sDirectLayout) loses none of them, and every robot stays on
// its goal from its distance plus e on.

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
    // whose robots keep within corridor extra steps (-1: no corridor) to the
    // sink, with a counter for excesses up to excess_cap. Pre: makespan >= 0,
    // excess_cap >= 0, every robot has a start and a goal.
    sSumOfCostsFormula(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor, sInt_32 excess_cap,
                       sClauseSink& sink);

    sInt_32 get_Makespan() const { return m_makespan; }
    sInt_32 get_ExcessCap() const { return m_counter->get_Cap(); }
    // The variables of the formula are 1 ... this.
    sInt_32 get_VariableCount() const { return m_context.m_variable_Store.get_Last_CNFVariable() - 1; }

    // What to assume for plans of excess at most excess and makespan at most
    // makespan_bound. Pre: excess <= the cap; makespan_bound is at least the
    // largest distance of a robot and at most the formula's makespan.
    std::vector<sInt_32> calc_Assumptions(sInt_32 excess, sInt_32 makespan_bound) const;

    // The plan of a model (one literal per variable, as sLinkedSATSolver
    // gives it); false when the model holds none.
    bool decode_Solution(const std::vector<sInt_32>& model, sMultirobotSolution& solution) const;

private:
    sInt_32 m_makespan;
    sMultirobotEncodingContext_CNFsat m_context;
    std::unique_ptr<sGoalStayLiterals> m_stays;
    std::unique_ptr<sCostCounter> m_counter;
};

} // namespace sMovra

#endif
