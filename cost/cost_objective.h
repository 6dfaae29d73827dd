#ifndef MOVRA_COST_COST_OBJECTIVE_H
#define MOVRA_COST_COST_OBJECTIVE_H

// What the optimal SAT search minimises, by name: one table for mrp and the
// Python module to offer, check and print.

#include <string>
#include <vector>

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

} // namespace sMovra

#endif
