#include "cost/sum_of_costs_formula.h"

#include <algorithm>

#include "encoding/direct_encoding.h"

namespace sMovra
{

sSumOfCostsFormula::sSumOfCostsFormula(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor,
                                       sInt_32 excess_cap, sClauseSink& sink)
    : m_makespan(makespan), m_context(makespan + 1)
{
    sEmit_DirectCNFsat(instance, m_context, corridor, sink);
    const sDirectLayout& layout = *m_context.m_direct_Layout;
    m_stays.reset(new sGoalStayLiterals(instance, layout, m_context.m_variable_Store, sink));
    // Robot r is at least j + 1 steps late when it is not on its goal to
    // stay at its distance plus j: its excess in unary, for free.
    std::vector<sCostCounter::Unary> late;
    for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
    {
        sCostCounter::Unary steps;
        for (sInt_32 layer = m_stays->get_FirstLayer(robot_id); layer < makespan; ++layer)
        {
            steps.push_back(-m_stays->get_Literal(robot_id, layer));
        }
        if (!steps.empty())
        {
            late.push_back(steps);
        }
    }
    m_counter.reset(new sCostCounter(late, excess_cap, m_context.m_variable_Store, sink));
}

std::vector<sInt_32> sSumOfCostsFormula::calc_Assumptions(sInt_32 excess, sInt_32 makespan_bound) const
{
    std::vector<sInt_32> assumptions;
    if (const sInt_32 at_most = m_counter->calc_AtMost(excess))
    {
        assumptions.push_back(at_most);
    }
    // Implied by the count, but at once: no robot is later than its excess allows.
    const sDirectLayout& layout = *m_context.m_direct_Layout;
    for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
    {
        const sInt_32 layer = std::min(makespan_bound, m_stays->get_FirstLayer(robot_id) + excess);
        if (layer < m_makespan)
        {
            assumptions.push_back(m_stays->get_Literal(robot_id, layer));
        }
    }
    return assumptions;
}

bool sSumOfCostsFormula::decode_Solution(const std::vector<sInt_32>& model, sMultirobotSolution& solution) const
{
    std::vector<bool> values(model.size() + 1, false);
    for (sInt_32 literal : model)
    {
        if (literal > 0 && size_t(literal) < values.size())
        {
            values[literal] = true;
        }
    }
    return m_context.m_direct_Layout->decode_Solution(values, solution);
}

} // namespace sMovra
