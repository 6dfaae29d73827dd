/*
 * Keeps the objectives' names in one static table, which the lookups by name and by value and the
 * joined list all scan from the top, and compares two plan costs under an objective without using
 * that table.
 */
#include "cost/cost_objective.h"

namespace sMovra
{

const std::vector<sNamedObjective>& sCostObjectives()
{
    static const std::vector<sNamedObjective> objectives = {
        {"makespan", sCostObjective::MAKESPAN},
        {"soc", sCostObjective::SUM_OF_COSTS},
        {"makespan-then-soc", sCostObjective::MAKESPAN_THEN_SUM_OF_COSTS},
    };
    return objectives;
}

const sNamedObjective* sFind_CostObjective(const std::string& name)
{
    for (const sNamedObjective& row : sCostObjectives())
    {
        if (name == row.m_name)
        {
            // The table is static and const, so this pointer stays valid after the call.
            return &row;
        }
    }
    return nullptr;
}

const char* sName_Of(sCostObjective objective)
{
    for (const sNamedObjective& row : sCostObjectives())
    {
        if (row.m_objective == objective)
        {
            return row.m_name;
        }
    }
    return "";
}

std::string sJoin_ObjectiveNames(const char* separator)
{
    std::string names;
    for (const sNamedObjective& row : sCostObjectives())
    {
        // Only the first name finds the string empty and goes in without a separator: makespan,
        // then makespan|soc.
        names += (names.empty() ? "" : separator) + std::string(row.m_name);
    }
    return names;
}

bool sIs_Better(const sScheduleCost& cost, const sScheduleCost& other, sCostObjective objective)
{
    // Equal sums fall through, so the makespan breaks their tie.
    if (objective == sCostObjective::SUM_OF_COSTS && cost.m_sum_of_Costs != other.m_sum_of_Costs)
    {
        return cost.m_sum_of_Costs < other.m_sum_of_Costs;
    }
    return sIs_Shorter(cost, other);
}

} // namespace sMovra
