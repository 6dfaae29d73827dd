/*
 * Emits the direct encoding over makespan + 1 layers, then adds the goal-stay literals, whose
 * negations say that a robot is late. The clauses go to the caller's sink, while the context kept
 * here numbers the variables, so counters added later continue the same numbering. The layout
 * translates both ways: a plan into the literals of its positions, and a model back into a plan.
 */
#include "cost/sum_of_costs_formula.h"

#include "cost/lateness_filter.h"
#include "encoding/direct_encoding.h"

namespace sMovra
{

sSumOfCostsFormula::sSumOfCostsFormula(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor,
                                       sClauseSink& sink)
    : m_makespan(makespan), m_context(makespan + 1)
{
    if (corridor >= 0)
    {
        const sLatenessFilter lateness(instance, corridor);
        sEmit_DirectCNFsat(instance, m_context, corridor, sink, &lateness);
    }
    else
    {
        sEmit_DirectCNFsat(instance, m_context, corridor, sink);
    }
    // Needs the layout in the context, so it comes after the encoding has been emitted.
    m_stays.reset(new sGoalStayLiterals(instance, *m_context.m_direct_Layout, m_context.m_variable_Store, sink));
}

sInt_64 sSumOfCostsFormula::count_VisibleVariables(const sMultirobotInstance& instance, sInt_32 makespan,
                                                   sInt_32 corridor)
{
    if (corridor < 0)
    {
        return sDirectLayout::count_VisibleVariables(instance, makespan + 1, corridor);
    }
    const sLatenessFilter lateness(instance, corridor);
    // Uses the same filter and corridor as the constructor, so the estimate counts the same cells.
    return sDirectLayout::count_VisibleVariables(instance, makespan + 1, corridor, &lateness);
}

sInt_32 sSumOfCostsFormula::get_LateLiteral(sInt_32 robot_id, sInt_32 steps) const
{
    // With first layer 4 and makespan 6, steps 2 negates the stay from layer 5, while steps 3
    // reaches layer 6 and gives 0.
    const sInt_32 layer = m_stays->get_FirstLayer(robot_id) + steps - 1;
    return layer < m_makespan ? -m_stays->get_Literal(robot_id, layer) : 0;
}

std::unique_ptr<sCostCounter> sSumOfCostsFormula::add_Counter(const std::vector<sCostCounter::Unary>& numbers,
                                                              sInt_32 cap, sClauseSink& sink)
{
    // Drawing on the formula's own store keeps the counter's variables apart from the others.
    return std::unique_ptr<sCostCounter>(new sCostCounter(numbers, cap, m_context.m_variable_Store, sink));
}

std::vector<sInt_32> sSumOfCostsFormula::calc_PlanLiterals(const sMultirobotInstance& instance,
                                                             const sMultirobotSolution& plan) const
{
    const sDirectLayout& layout = *m_context.m_direct_Layout;
    // Robots are numbered from 1, so entry 0 stays unused.
    std::vector<sInt_32> locations(size_t(layout.get_RobotCount()) + 1);
    for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
    {
        locations[robot_id] = instance.m_initial_arrangement.get_RobotLocation(robot_id);
    }
    std::vector<sInt_32> literals;
    for (sInt_32 layer = 0; layer < layout.get_LayerCount(); ++layer)
    {
        for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
        {
            const sInt_32 variable = layout.find_Variable(robot_id, locations[robot_id], layer);
            // The layout gives 0 for a cell it has no variable for, and such positions are
            // skipped.
            if (variable != 0)
            {
                literals.push_back(variable);
            }
        }
        // Step t leads from layer t to layer t + 1, so its moves are applied only after layer t's
        // literals are taken.
        if (layer < plan.get_StepCount())
        {
            for (const sMultirobotSolution::Move& move : plan.m_Steps[layer].m_Moves)
            {
                locations[move.m_robot_id] = move.m_dest_vrtx_id;
            }
        }
    }
    return literals;
}

bool sSumOfCostsFormula::decode_Solution(const std::vector<sInt_32>& model, sMultirobotSolution& solution) const
{
    // Indexed by variable, hence the extra entry: the model 1, -2, 3 sets entries 1 and 3.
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
