#ifndef MOVRA_TOOLS_MRP_OBJECTIVE_SEARCH_H
#define MOVRA_TOOLS_MRP_OBJECTIVE_SEARCH_H

// --objective of solve --algorithm sat and optimize --method optimal: after
// the makespan search, the proven sum of costs of the other objectives.

#include "cost/cost_objective.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "tools/mrp/option_table.h"

#include <string>

namespace sMovra
{
namespace mrp
{

// The --objective row, its choices from the library's table.
OptionSpec objective_Option(const char* help);

// The objective chosen. Pre: the option table checked the name.
sCostObjective chosen_Objective(const ParsedOptions& options);

// Runs the objective's cost search on the makespan search's plan (nothing
// for makespan), replacing plan with the best one found and proven with
// what is proven of the objective; fills the report's cost fields. Call
// after the makespan search ended without a stop; returns why the cost
// search ended early (NONE when it did not).
sStopReason run_CostObjective(const ParsedOptions& options, const sMultirobotInstance& instance, sMultirobotSolution& plan,
                       bool& proven);

// After note_Plan: the report's objective and optimality; and
// "makespan 49 (proven optimal)" or "sum of costs 233 (proven optimal, lower
// bound 232), makespan 53" for the final line.
std::string note_Objective(const ParsedOptions& options, const sMultirobotSolution& plan, bool proven);

} // namespace mrp
} // namespace sMovra

#endif
