#ifndef MOVRA_EXCHANGE_CONFIGURATION_FILE_H
#define MOVRA_EXCHANGE_CONFIGURATION_FILE_H

// The plan files of the field's grid planners and visualisers: a few
// "key=value" lines, then "solution=" and one line per time,
// "T:(x,y),(x,y),..." with the robots' cells (column, row) in the order of
// the scenario, from time 0 (the start) on.

#include "exchange/configuration_plan.h"
#include "multirobot/read_error.h"

#include <string>

namespace sMovra
{

// Writes the plan of a grid instance: agents, solver, solved, soc,
// makespan, starts and goals, then the solution. False when the file cannot
// be written. Pre: the grid has cells, the plan's vertices are the grid's.
bool sWrite_ConfigurationFile(const std::string& file_name, const sGridInstance& grid,
                              const sConfigurationPlan& plan);

// Reads the configurations of the file's solution section for the grid
// instance: the lines before "solution=" must be "key=value" lines (any
// keys), the times must count 0, 1, 2, ... and every line must place every
// robot of the instance on a cell of a vertex. Lines are read up to a length
// bound, at most 1000 lines before "solution=" and times up to 2^20. False with the line and the reason otherwise.
bool sRead_ConfigurationFile(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan,
                             sReadError& error);

} // namespace sMovra

#endif
