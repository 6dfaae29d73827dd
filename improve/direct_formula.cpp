/*
 * Emits the clauses of a layered multirobot plan into one SAT solver and then asks it repeatedly
 * under changing assumptions. The constructor keeps the layout, which maps robot, vertex and layer
 * to a variable, and the variable store, from which the arrival counter later draws its numbers.
 * Callers gather literals with assume_Arrival or, once add_ArrivalCounter has run,
 * assume_ArrivalSum, hand them to solve, and after a satisfiable answer read the plan with
 * get_Walks. Bounds go in as assumptions, not clauses, so one call's bound does not bind the next.
 */
#include "improve/direct_formula.h"

#include "encoding/direct_encoding.h"
#include "foundation/phase_statistics.h"

namespace sMovra
{

sDirectFormula::sDirectFormula(const sMultirobotInstance& instance, sInt_32 layer_count, sInt_32 corridor,
                               const sCellFilter* filter, const sSATLimits& intake)
{
    sMultirobotEncodingContext_CNFsat context(layer_count);
    // Must precede the emission, since the limits are watched while clauses go in.
    m_solver.watch_Intake(intake);
    sEmit_DirectCNFsat(instance, context, corridor, m_solver, filter);
    m_layout = context.m_direct_Layout;
    m_variables = context.m_variable_Store;
    m_solver.reserve_Variables(m_layout->get_LastVariable());
}

bool sDirectFormula::assume_Arrival(sInt_32 robot_id, sInt_32 goal_id, sInt_32 layer,
                                    std::vector<sInt_32>& assumptions) const
{
    const size_t before = assumptions.size();
    for (sInt_32 at = std::max(layer, 0); at < m_layout->get_LayerCount(); ++at)
    {
        const sInt_32 variable = m_layout->find_Variable(robot_id, goal_id, at);
        if (variable == 0)
        {
            // Drops only the literals of this call; those the caller gathered earlier stay.
            assumptions.resize(before);
            return false;
        }
        assumptions.push_back(variable);
    }
    return true;
}

sInt_32 sDirectFormula::add_ArrivalCounter(const std::vector<sInt_32>& robot_ids,
                                           const std::vector<sInt_32>& goal_ids, sInt_32 cap)
{
    const sInt_32 last = m_layout->get_LayerCount() - 1;
    std::vector<sCostCounter::Unary> numbers;
    m_least_Sum = 0;
    for (size_t k = 0; k < robot_ids.size(); ++k)
    {
        // Walks back from the last layer while the goal cell exists without a gap; an earlier cell
        // beyond a gap does not count, as the robot could not stay from there.
        sInt_32 first = last;
        while (first > 0 && m_layout->find_Variable(robot_ids[k], goal_ids[k], first - 1) != 0)
        {
            --first;
        }
        m_least_Sum += first;
        if (first == last)
        {
            // Such a robot arrives at the last layer in any plan, so it adds a constant and needs
            // no variables.
            continue;
        }
        // home[t - first]: "on its goal from layer t on", implied one way,
        // which is all an upper bound needs; its negations count the layers late.
        const sInt_32 home = m_variables.alloc_CNFVariables(last - first);
        // With first 3 and last 5 there are two variables, for layers 3 and 4. A robot arriving at
        // layer 4 forces the first one false, so it is one layer late: 3 + 1 = 4.
        sCostCounter::Unary late;
        for (sInt_32 layer = first; layer < last; ++layer)
        {
            const sInt_32 variable = home + layer - first;
            const sInt_32 on_Goal[] = {-variable, m_layout->find_Variable(robot_ids[k], goal_ids[k], layer)};
            m_solver.add_Clause(on_Goal, 2);
            if (layer + 1 < last)
            {
                const sInt_32 stays[] = {-variable, variable + 1};
                m_solver.add_Clause(stays, 2);
            }
            late.push_back(-variable);
        }
        numbers.push_back(late);
    }
    if (!numbers.empty())
    {
        m_arrivals.reset(new sCostCounter(numbers, std::max(0, cap), m_variables, m_solver));
    }
    return m_least_Sum;
}

bool sDirectFormula::assume_ArrivalSum(sInt_32 sum, std::vector<sInt_32>& assumptions) const
{
    if (sum < m_least_Sum)
    {
        return false;
    }
    // The counter holds only lateness beyond the least sum: with a least sum of 10, a sum of 12
    // asks for at most 2. Without a counter every arrival is fixed, and no literal is needed.
    const sInt_32 literal = m_arrivals ? m_arrivals->calc_AtMost(sum - m_least_Sum) : 0;
    if (literal != 0)
    {
        assumptions.push_back(literal);
    }
    return true;
}

sSATSolver::Answer sDirectFormula::solve(const std::vector<sInt_32>& assumptions, const sSATLimits& limits)
{
    const sSATSolver::Answer answer = m_solver.solve(limits, assumptions);
    // Decided calls count in the current phase, as every solver call does;
    // a call cut short by its slice goes on later and counts then.
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    if (answer == sSATSolver::SATISFIABLE || answer == sSATSolver::UNSATISFIABLE)
    {
        ++phase->m_total_SAT_Calls;
        ++(answer == sSATSolver::SATISFIABLE ? phase->m_satisfiable_SAT_Calls : phase->m_unsatisfiable_SAT_Calls);
    }
    return answer;
}

std::vector<std::vector<sInt_32>> sDirectFormula::get_Walks() const
{
    const std::vector<sInt_32> model = m_solver.get_Model(m_layout->get_LastVariable());
    std::vector<std::vector<sInt_32>> walks(m_layout->get_RobotCount());
    for (sInt_32 robot_id = 1; robot_id <= m_layout->get_RobotCount(); ++robot_id)
    {
        for (sInt_32 layer = 0; layer < m_layout->get_LayerCount(); ++layer)
        {
            sInt_32 vertex_id = -1;
            for (sInt_32 p = m_layout->get_GroupBegin(robot_id, layer);
                 vertex_id < 0 && p < m_layout->get_GroupEnd(robot_id, layer); ++p)
            {
                // Variables count from 1, the model from 0. The vertex stays -1 if no cell of the
                // group is true.
                if (model[m_layout->get_Variable(p) - 1] > 0)
                {
                    vertex_id = m_layout->get_Vertex(p);
                }
            }
            walks[robot_id - 1].push_back(vertex_id);
        }
    }
    return walks;
}

} // namespace sMovra
