/*
 * Ranks the robots for planning by their distance to the goal, less one for each other robot whose
 * goal they might block by parking, highest score first.
 */
#include "search/start_order.h"

#include <algorithm>
#include <numeric>

namespace sMovra
{

std::vector<sInt_32> sOrder_RobotsAtStart(const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals,
                                          const std::vector<const sInt_32*>& goal_rows)
{
    const sInt_32 robot_count = static_cast<sInt_32>(starts.size());
    std::vector<sInt_64> scores(robot_count);
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        const sInt_32 goal = goals[robot];
        const sInt_32* to_goal = goal_rows[robot];
        sInt_64 blocked = 0;
        for (sInt_32 other = 0; other < robot_count; ++other)
        {
            const sInt_32* other_row = goal_rows[other];
            // The goal lies on a shortest way of the other robot when both legs add up to its
            // direct distance, as 3 + 2 == 5. The robot itself would otherwise count.
            blocked += other != robot && to_goal[starts[other]] + other_row[goal] == other_row[starts[other]] ? 1 : 0;
        }
        scores[robot] = to_goal[starts[robot]] - blocked;
    }
    std::vector<sInt_32> order(robot_count);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal scores keep ascending robot index.
    std::stable_sort(order.begin(), order.end(),
                     [&scores](sInt_32 robot, sInt_32 other) { return scores[robot] > scores[other]; });
    return order;
}

} // namespace sMovra
