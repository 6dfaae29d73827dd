#ifndef MOVRA_TOOLS_MRP_PROGRESS_DISPLAY_H
#define MOVRA_TOOLS_MRP_PROGRESS_DISPLAY_H

// Progress of a running command on standard error, fed by the library's
// progress hook: in a terminal one line that rewrites itself (stage, window i
// of n, best makespan, SAT solver calls, elapsed seconds), elsewhere one line
// per stage and per improvement. The tool's own message lines go through here
// too, so that the two never run into each other.

#include <string>

namespace sMovra
{
namespace mrp
{

// Installs the progress hook. shown false: no progress at all (message lines
// still appear); updating: the rewriting line (standard error a terminal).
void start_ProgressDisplay(bool shown, bool updating);
// Clears the rewriting line and removes the hook.
void stop_ProgressDisplay();
// Prints one line (a line end is added) on standard error.
void print_MessageLine(const std::string& line);
// The text that clears a rewritten line, for a line printed around the
// display ("" while no such line is shown).
const char* get_LineClearing();

} // namespace mrp
} // namespace sMovra

#endif
