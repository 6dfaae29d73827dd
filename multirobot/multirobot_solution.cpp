/*
 * Builds a plan by appending moves to numbered steps and keeps a running move total beside them.
 * The shifted copy, the union and the cut-out all go through add_Move, which creates steps on
 * demand and is the one place here that raises m_move_Count. That total must match the lists,
 * since it is printed and also written out as the length of the text form. Executing a plan
 * changes an arrangement, not the plan.
 */
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

const sMultirobotSolution::Move sMultirobotSolution::UNDEFINED_MOVE(0, 0, 0);

sMultirobotSolution::Move::Move(sInt_32 robot_id, sInt_32 src_vrtx_id, sInt_32 dest_vrtx_id)
    : m_robot_id(robot_id), m_src_vrtx_id(src_vrtx_id), m_dest_vrtx_id(dest_vrtx_id)
{
}

bool sMultirobotSolution::Move::is_Undefined() const
{
    return m_robot_id <= 0;
}

sMultirobotSolution::Step::Step(sInt_32 id) : m_id(id) {}

sMultirobotSolution::sMultirobotSolution() : m_move_Count(0) {}

sMultirobotSolution::sMultirobotSolution(sInt_32 start_step, const sMultirobotSolution& solution)
    : m_move_Count(0)
{
    // Steps without moves never reach add_Move, so trailing empty steps of the source are lost:
    // move counts 1, 0, 2, 0 with start_step 3 give six steps, 0 to 5, of which 3 and 5 hold
    // moves.
    for (size_t k = 0; k < solution.m_Steps.size(); ++k)
    {
        for (const Move& move : solution.m_Steps[k].m_Moves)
        {
            add_Move(start_step + static_cast<sInt_32>(k), move);
        }
    }
}

sMultirobotSolution::sMultirobotSolution(const sMultirobotSolution& solution_A,
                                         sMultirobotSolution solution_B)
    : sMultirobotSolution(0, solution_A)
{
    // Step k of the second solution lands on step k of the first, so the result is only as long as
    // the later of the two last moves requires.
    for (size_t k = 0; k < solution_B.m_Steps.size(); ++k)
    {
        for (const Move& move : solution_B.m_Steps[k].m_Moves)
        {
            add_Move(static_cast<sInt_32>(k), move);
        }
    }
}

void sMultirobotSolution::add_Move(sInt_32 step_id, const Move& move)
{
    // Each new step takes the current size as its id, which keeps m_id equal to the index; adding
    // to step 3 of an empty plan creates steps 0, 1, 2 and 3.
    while (static_cast<sInt_32>(m_Steps.size()) <= step_id)
    {
        m_Steps.push_back(Step(static_cast<sInt_32>(m_Steps.size())));
    }
    m_Steps[step_id].m_Moves.push_back(move);
    ++m_move_Count;
}

sInt_32 sMultirobotSolution::get_MoveCount() const
{
    return m_move_Count;
}

sInt_32 sMultirobotSolution::get_StepCount() const
{
    return static_cast<sInt_32>(m_Steps.size());
}

sInt_32 sMultirobotSolution::calc_EmptySteps() const
{
    sInt_32 empty_steps = 0;
    for (const Step& step : m_Steps)
    {
        if (step.m_Moves.empty())
        {
            ++empty_steps;
        }
    }
    return empty_steps;
}

void sMultirobotSolution::remove_EmptySteps()
{
    std::vector<Step> kept_steps;
    for (Step& step : m_Steps)
    {
        if (!step.m_Moves.empty())
        {
            // The id is the index the step is about to get, so it is set before the push. Move
            // counts 2, 0, 1 leave ids 0 and 1; m_move_Count stays right because the dropped steps
            // held nothing.
            step.m_id = static_cast<sInt_32>(kept_steps.size());
            kept_steps.push_back(std::move(step));
        }
    }
    m_Steps.swap(kept_steps);
}

sMultirobotSolution sMultirobotSolution::extract_Subsolution(sInt_32 first_step, sInt_32 last_step) const
{
    sMultirobotSolution subsolution;
    // With first_step above last_step the loop does not run and the result has no steps.
    for (sInt_32 i = first_step; i <= last_step; ++i)
    {
        for (const Move& move : m_Steps[i].m_Moves)
        {
            subsolution.add_Move(i, move);
        }
    }
    return subsolution;
}

void sMultirobotSolution::execute_Solution(const sRobotArrangement& initial_arrangement,
                                           sRobotArrangement& final_arrangement, sInt_32 step_count) const
{
    final_arrangement = initial_arrangement;
    // Counts beyond the plan run it whole, and negative counts other than -1 run nothing: on a
    // plan of 5 steps, 9 gives 5 and -2 gives 0.
    const size_t executed_steps = (step_count == -1 || step_count > get_StepCount())
                                      ? m_Steps.size()
                                      : static_cast<size_t>(step_count < 0 ? 0 : step_count);
    for (size_t s = 0; s < executed_steps; ++s)
    {
        for (const Move& move : m_Steps[s].m_Moves)
        {
            // The recorded source is not consulted: the robot leaves whatever vertex the
            // arrangement has it on.
            final_arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
        }
    }
}

void sMultirobotSolution::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sMultirobotSolution::to_Stream(FILE* output, const std::string& indent) const
{
    // Empty steps count in the divisor, so 6 moves over 4 steps give 1.500 even if one step is
    // empty.
    const double parallelism = m_Steps.empty() ? 0.0 : static_cast<double>(m_move_Count) / m_Steps.size();
    std::fprintf(output, "%sMulirobot solution: (|moves| = %d, paralellism = %.3f) [\n", indent.c_str(),
                 m_move_Count, parallelism);
    for (const Step& step : m_Steps)
    {
        std::fprintf(output, "%s%sStep %d: ", indent.c_str(), sMOVRA_INDENT.c_str(), step.m_id);
        for (const Move& move : step.m_Moves)
        {
            std::fprintf(output, "%d#%d->%d ", move.m_robot_id, move.m_src_vrtx_id, move.m_dest_vrtx_id);
        }
        std::fprintf(output, "\n");
    }
    std::fprintf(output, "%s]\n", indent.c_str());
}

} // namespace sMovra
