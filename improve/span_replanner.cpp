/*
 * Each round draws a kind of span by weight, picks its steps on the current plan, has a LaCAM
 * planner replan them, splices the piece in and keeps the result only if it is better under the
 * objective. The outcome then moves that kind's weight, which steers the next draw. The graph in
 * m_span, the goal distance rows, the seed counter and the random generator live across rounds,
 * while the plan belongs to the caller and is replaced only on a gain.
 */
#include "improve/span_replanner.h"

#include "search/move_schedule.h"
#include "search/solver_lacam.h"

#include <algorithm>

namespace sMovra
{

namespace
{

// A kind's weight moves this far towards 1 when a run paid and towards 0
// when it did not, and never falls below the floor, so that a kind that
// stopped paying is still tried now and then.
const double WEIGHT_RATE = 0.2;
const double WEIGHT_FLOOR = 0.05;
// Bytes the planner holds per stored configuration beyond the robots' vertices.
const sUInt_64 NODE_BYTES = 128;

} // namespace

// Lays out one row of robot positions per step, taken from the old plan, the piece and the old
// plan again, and lets the scheduler turn the rows into moves.
sPlanPaths sSplice_Piece(const sPlanPaths& paths, sInt_32 first, sInt_32 last,
                         const sMultirobotSolution& piece, sInt_32 vertex_count)
{
    const sInt_32 robot_count = paths.get_RobotCount();
    std::vector<sInt_32> span_Starts(robot_count);
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        span_Starts[robot] = paths.get_Position(robot, first);
    }
    const sPlanPaths inner(span_Starts, piece);
    const sInt_32 steps = inner.get_Cost().m_makespan;
    const sInt_32 makespan = paths.get_Cost().m_makespan;
    // With makespan 10, first 3, last 7 and a piece of 2 steps there are 3 + 1 + 2 + 3 = 9 rows:
    // rows 0 to 3 are the plan's, 4 and 5 the piece's steps 1 and 2, and 6 to 8 the plan's steps 8
    // to 10. The shared configurations at first and last thus appear once.
    const sInt_32 count = first + 1 + steps + (makespan - last);
    std::vector<sInt_32> cells(size_t(count) * size_t(robot_count));
    std::vector<const sInt_32*> configurations(count);
    for (sInt_32 step = 0; step < count; ++step)
    {
        sInt_32* row = cells.data() + size_t(step) * size_t(robot_count);
        for (sInt_32 robot = 0; robot < robot_count; ++robot)
        {
            row[robot] = step <= first           ? paths.get_Position(robot, step)
                         : step <= first + steps ? inner.get_Position(robot, step - first)
                                                 : paths.get_Position(robot, last + step - first - steps);
        }
        configurations[step] = row;
    }
    sMultirobotSolution plan;
    sSchedule_Moves(configurations, robot_count, vertex_count, plan);
    return sPlanPaths(std::vector<sInt_32>(cells.begin(), cells.begin() + robot_count), plan);
}

sSpanReplanner::sSpanReplanner(const sMultirobotInstance& instance, const sSpanOptions& options)
    : m_span(instance), m_options(options), m_next_Seed(options.m_seed), m_random(options.m_seed),
      m_weights(KIND_COUNT, 1.0)
{
    m_goal_Rows = std::make_shared<sDistanceTable>();
    m_goal_Rows->setup_Graph(instance.m_environment);
    std::vector<sInt_32> goals;
    for (sInt_32 robot = 1; robot <= instance.m_goal_arrangement.get_RobotCount(); ++robot)
    {
        goals.push_back(instance.m_goal_arrangement.get_RobotLocation(robot));
    }
    m_goal_Rows->add_Targets(goals, 1);
}

bool sSpanReplanner::replan_Span(sPlanPaths& paths, sInt_32 first, sInt_32 last, const sDeadline& deadline)
{
    sMultirobotSolution piece;
    const sInt_32 steps = plan_Piece(paths, first, last, deadline, piece);
    // A longer piece can still lower the sum of costs, which only that objective puts first.
    if (steps < 0 || (steps > last - first && m_options.m_objective != sCostObjective::SUM_OF_COSTS))
    {
        return false;
    }
    // The splice is a separate plan, so paths stays untouched when the result is no better. A
    // piece of equal length gets this far because rescheduling may still gain.
    sPlanPaths spliced = sSplice_Piece(paths, first, last, piece, m_span.m_environment.get_VertexCount());
    if (!sIs_Better(spliced.get_Cost(), paths.get_Cost(), m_options.m_objective))
    {
        return false;
    }
    paths = std::move(spliced);
    return true;
}

sInt_32 sSpanReplanner::plan_Piece(const sPlanPaths& paths, sInt_32 first, sInt_32 last,
                                   const sDeadline& deadline, sMultirobotSolution& piece)
{
    const sInt_32 robot_count = paths.get_RobotCount();
    const sInt_32 vertex_count = m_span.m_environment.get_VertexCount();
    sRobotArrangement starts(vertex_count, robot_count);
    sRobotArrangement goals(vertex_count, robot_count);
    // Paths count robots from 0, arrangements from 1.
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        starts.place_Robot(robot + 1, paths.get_Position(robot, first));
        goals.place_Robot(robot + 1, paths.get_Position(robot, last));
    }
    m_span.m_initial_arrangement = std::move(starts);
    m_span.m_goal_arrangement = std::move(goals);

    sLaCAMOptions options;
    // The counter moves on with every run, and multiplying by an odd number modulo 2^64 maps
    // different counters to different seeds.
    options.m_seed = ++m_next_Seed * 0x9E3779B97F4A7C15ULL;
    options.m_report = false;
    const double seconds =
        deadline.is_Set() ? std::min(m_options.m_run_Seconds, m_options.m_run_Share * deadline.seconds_Left())
                          : m_options.m_run_Seconds;
    sSearchLimits limits;
    limits.m_deadline = sDeadline::after(seconds).earliest(deadline);
    // Each stored configuration is charged two 32-bit numbers per robot plus NODE_BYTES: with 256
    // MiB and 100 robots that is 268435456 / 928, or 289262 states. The lower limit of 1 holds
    // even for a tiny budget.
    limits.m_max_States = std::max<sUInt_64>(
        1, m_options.m_run_Memory / (sizeof(sInt_32) * sUInt_64(robot_count) * 2 + NODE_BYTES));
    sMultirobotSolver_LaCAM planner;
    planner.setup_Solver(options);
    // Only a span ending at the makespan has the instance's goals as its targets; the shared rows
    // would not fit any other span.
    if (last == paths.get_Cost().m_makespan)
    {
        planner.share_Distances(m_goal_Rows);
    }
    planner.setup_Instance(m_span);
    planner.set_Limits(limits);
    return planner.solve_Instance(piece) ? planner.get_PlanCost().m_makespan : -1;
}

bool sSpanReplanner::improve_Plan(sPlanPaths& paths, const sDeadline& deadline)
{
    bool paid = false;
    sInt_32 failures = 0;
    while (!sMust_Stop(deadline) && (deadline.is_Set() || failures < m_options.m_patience) &&
           paths.get_Cost().m_makespan > 0)
    {
        const bool better = try_Span(paths, deadline);
        failures = better ? 0 : failures + 1;
        paid = paid || better;
    }
    return paid;
}

bool sSpanReplanner::try_Span(sPlanPaths& paths, const sDeadline& deadline)
{
    // A plan without steps has no span with first < last, which replan_Span requires.
    if (paths.get_Cost().m_makespan == 0)
    {
        return false;
    }
    const Kind kind = draw_Kind();
    const std::pair<sInt_32, sInt_32> span = draw_Span(paths, kind);
    const bool better = replan_Span(paths, span.first, span.second, deadline);
    // Starting at 1.0, a failure gives 0.8 and a second 0.64; a success then gives 0.712. Fourteen
    // failures in a row reach the floor.
    m_weights[kind] =
        std::max(WEIGHT_FLOOR, m_weights[kind] + WEIGHT_RATE * ((better ? 1.0 : 0.0) - m_weights[kind]));
    return better;
}

sSpanReplanner::Kind sSpanReplanner::draw_Kind()
{
    double total = 0.0;
    for (double weight : m_weights)
    {
        total += weight;
    }
    double point = std::uniform_real_distribution<double>(0.0, total)(m_random);
    for (sInt_32 kind = 0; kind + 1 < KIND_COUNT; ++kind)
    {
        point -= m_weights[kind];
        if (point < 0.0)
        {
            return Kind(kind);
        }
    }
    // Reached when the point lies in the last kind's share, or when rounding leaves it just past
    // the end.
    return Kind(KIND_COUNT - 1);
}

std::pair<sInt_32, sInt_32> sSpanReplanner::draw_Span(const sPlanPaths& paths, Kind kind)
{
    const sInt_32 makespan = paths.get_Cost().m_makespan;
    const sInt_32 length = kind == WHOLE         ? makespan
                           : kind == LONG_SUFFIX ? draw_Between(makespan / 3, makespan * 2 / 3)
                                                 : draw_Between(makespan / 8, makespan / 4);
    // For makespan 3 the short kinds draw length 0, which is raised to 1 here.
    const sInt_32 span = std::max(1, std::min(makespan, length));
    if (kind == WHOLE || kind == LONG_SUFFIX || kind == SUFFIX)
    {
        return {makespan - span, makespan};
    }
    const sInt_32 centre = kind == WAITS ? draw_WaitingStep(paths) : draw_Between(0, makespan);
    // Shifts the span to fit inside the plan: with makespan 30, span 6 and centre 29, first is 24
    // rather than 26.
    const sInt_32 first = std::max(0, std::min(makespan - span, centre - span / 2));
    return {first, first + span};
}

sInt_32 sSpanReplanner::draw_WaitingStep(const sPlanPaths& paths)
{
    const sInt_32 makespan = paths.get_Cost().m_makespan;
    std::vector<sInt_64> waits(makespan, 0);
    sInt_64 total = 0;
    for (sInt_32 robot = 0; robot < paths.get_RobotCount(); ++robot)
    {
        // Standing still from the arrival step on is not counted as waiting.
        for (sInt_32 step = 0; step < paths.get_Arrival(robot); ++step)
        {
            if (paths.get_Position(robot, step) == paths.get_Position(robot, step + 1))
            {
                ++waits[step];
                ++total;
            }
        }
    }
    if (total == 0)
    {
        return draw_Between(0, makespan);
    }
    // With waits 2, 0, 3 and point 3 the remainders are 1, 1 and -2, so step 2 is drawn; a step
    // without waits cannot be.
    sInt_64 point = std::uniform_int_distribution<sInt_64>(0, total - 1)(m_random);
    for (sInt_32 step = 0; step < makespan; ++step)
    {
        point -= waits[step];
        if (point < 0)
        {
            return step;
        }
    }
    return makespan - 1;
}

sInt_32 sSpanReplanner::draw_Between(sInt_32 low, sInt_32 high)
{
    // Both ends are included, and high is raised to low because the distribution requires an
    // ordered range.
    return std::uniform_int_distribution<sInt_32>(low, std::max(low, high))(m_random);
}

} // namespace sMovra
