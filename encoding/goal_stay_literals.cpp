/*
 * Creates, for each robot, a run of literals saying that it has reached its goal for good, and
 * emits the clauses that define them. Each literal is tied to the robot's goal variable in its
 * layer and to the literal one layer later, so the chain is anchored at the last layer.
 */
#include "encoding/goal_stay_literals.h"

namespace sMovra
{

sGoalStayLiterals::sGoalStayLiterals(const sMultirobotInstance& instance, const sDirectLayout& layout,
                                     sVariableStore_CNF& store, sClauseSink& sink)
    : m_N_Layers(layout.get_LayerCount()),
      m_first_Layers(size_t(layout.get_RobotCount()) + 1, layout.get_LayerCount()),
      m_first_Variables(size_t(layout.get_RobotCount()) + 1, 0)
{
    const sRobotArrangement& goal = instance.m_goal_arrangement;
    for (sInt_32 robot_id = 1; robot_id <= layout.get_RobotCount(); ++robot_id)
    {
        // A robot without a goal gets -1, which skips the search below and leaves it with no
        // literals.
        const sInt_32 target = robot_id <= goal.get_RobotCount() ? goal.get_RobotLocation(robot_id) : -1;
        sInt_32& first_layer = m_first_Layers[robot_id];
        // Walks back from the last layer and stops at the first gap. With 6 layers and goal
        // variables at layers 1, 3, 4 and 5, the result is 3 and three literals are reserved.
        while (target >= 0 && first_layer > 0 && layout.find_Variable(robot_id, target, first_layer - 1) != 0)
        {
            --first_layer;
        }
        const sInt_32 count = m_N_Layers - first_layer;
        if (count == 0)
        {
            continue;
        }
        m_first_Variables[robot_id] = store.alloc_CNFVariables(count);
        for (sInt_32 layer = first_layer; layer < m_N_Layers; ++layer)
        {
            const sInt_32 stay = get_Literal(robot_id, layer);
            const sInt_32 at_goal = layout.find_Variable(robot_id, target, layer);
            if (layer + 1 == m_N_Layers)
            {
                const sInt_32 same[][2] = {{-stay, at_goal}, {stay, -at_goal}};
                sink.add_Clause(same[0], 2);
                sink.add_Clause(same[1], 2);
                continue;
            }
            const sInt_32 later = get_Literal(robot_id, layer + 1);
            const sInt_32 here[] = {-stay, at_goal};
            const sInt_32 onward[] = {-stay, later};
            // Forces the literal true when both conditions hold; the two clauses before it give
            // just the other direction.
            const sInt_32 both[] = {stay, -at_goal, -later};
            sink.add_Clause(here, 2);
            sink.add_Clause(onward, 2);
            sink.add_Clause(both, 3);
        }
    }
}

sInt_32 sGoalStayLiterals::get_Literal(sInt_32 robot_id, sInt_32 layer) const
{
    // With first layer 3 and first variable 50, layer 5 gives 52. The 0 is no literal, so callers
    // must test for it before building a clause.
    return layer < m_first_Layers[robot_id] ? 0 : m_first_Variables[robot_id] + layer - m_first_Layers[robot_id];
}

} // namespace sMovra
