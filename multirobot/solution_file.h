#ifndef MOVRA_MULTIROBOT_SOLUTION_FILE_H
#define MOVRA_MULTIROBOT_SOLUTION_FILE_H

// Reading a solution file (its "Fine solution" section) so that every fault
// names its line. Stricter than the ordinary solution reader, which takes
// what hand edits leave: a move line must hold one whole move, and move lines
// beyond the stated length are a fault rather than silently dropped.

#include "foundation/definitions.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/read_error.h"

#include <istream>
#include <string>

namespace sMovra
{

// Beside the ordinary reader's codes (-3001 cannot open or read, -3002 no
// section, -3003 a bad header or length line, -3004 fewer move lines than
// stated, -3005 a robot, vertex or step out of range):
constexpr sInt_32 sSOLUTION_FILE_EXTRA_MOVES_ERROR = -3006; // more move lines than stated

// On success solution holds exactly the file's moves (whatever it held
// before is dropped). On failure returns a negative code, says in error
// which line is at fault and why, and leaves solution unchanged.
sInt_32 sRead_SolutionFile(const std::string& file_name, sMultirobotSolution& solution, sReadError& error);
// The same from an open stream (the text of a file).
sInt_32 sRead_SolutionStream(std::istream& input, sMultirobotSolution& solution, sReadError& error);

} // namespace sMovra

#endif
