#ifndef MOVRA_COST_COST_OBJECTIVE_H
#define MOVRA_COST_COST_OBJECTIVE_H

// What the optimal SAT search and refinement minimise, by name: one table
// for mrp, its campaigns and the Python module to offer, check and print.

#include <string>
#include <vector>

#include "search/move_schedule.h"

namespace sMovra
{

enum class sCostObjective
{
    // The fewest steps.
    MAKESPAN,
    // The fewest steps, then the least sum of costs among plans of that many.
    MAKESPAN_THEN_SUM_OF_COSTS,
    // The least sum of costs over plans of any makespan.
    SUM_OF_COSTS
};

struct sNamedObjective
{
    const char* m_name;
    sCostObjective m_objective;
};

// makespan, soc, makespan-then-soc, in the order they are offered.
const std::vector<sNamedObjective>& sCostObjectives();

// The row of that name; nullptr when there is none.
const sNamedObjective* sFind_CostObjective(const std::string& name);

// The objective's name in the table.
const char* sName_Of(sCostObjective objective);

// The names joined by separator ("a|b|c" for option tables, "a, b, c" for messages).
std::string sJoin_ObjectiveNames(const char* separator);

// Whether a plan of that cost is better than one of other's for an
// improver: SUM_OF_COSTS compares the sums of costs first, then the
// makespans; the others the makespans first, then the sums (an improver
// cannot prove a makespan, so MAKESPAN_THEN_SUM_OF_COSTS is MAKESPAN's
// order there).
bool sIs_Better(const sScheduleCost& cost, const sScheduleCost& other, sCostObjective objective);

} // namespace sMovra

#endif
