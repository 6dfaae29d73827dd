#include "search/multirobot_solver.h"

namespace sMovra
{

void sMultirobotSolver::setup_Instance(const sMultirobotInstance& instance)
{
    m_instance.m_environment = instance.m_environment;
    m_instance.m_initial_arrangement = instance.m_initial_arrangement;
    m_instance.m_goal_arrangement = instance.m_goal_arrangement;
}

} // namespace sMovra
