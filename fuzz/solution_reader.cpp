// The solution readers on arbitrary bytes: both must return; a solution the
// ordinary reader accepts must hold exactly the moves it counts, none of them
// undefined; and what the line-checking reader accepts, the ordinary reader
// must read to the same moves.

#include "fuzz_input.h"
#include "multirobot/solution_file.h"

#include <sstream>
#include <string>

namespace
{

using namespace sMovra;

// Robot 1 going from 4 to 5 and robot 2 from 7 to 4 in step 0 give "0:1#4>5 2#7>4 ". A step
// without moves still leaves its id, so solutions that differ only in empty steps compare unequal.
std::string move_List(const sMultirobotSolution& solution)
{
    std::string text;
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        text += std::to_string(step.m_id) + ":";
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            text += std::to_string(move.m_robot_id) + "#" + std::to_string(move.m_src_vrtx_id) + ">" +
                    std::to_string(move.m_dest_vrtx_id) + " ";
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared outside the callback because the result is compared with the strict reader's at the
    // end.
    sMultirobotSolution ordinary;
    bool ordinary_Accepted = false;
    sRead_FuzzInput(data, size,
                    [&](FILE* stream)
                    {
                        if (ordinary.from_Stream_multirobot(stream) < 0)
                        {
                            // A rejected read must not leave a partly filled solution behind. The
                            // return below leaves only the callback, so the strict reader still
                            // runs on the same bytes.
                            sFuzz_Require(ordinary.get_MoveCount() == 0 && ordinary.get_StepCount() == 0);
                            return;
                        }
                        ordinary_Accepted = true;
                        sInt_32 moves = 0;
                        for (const sMultirobotSolution::Step& step : ordinary.m_Steps)
                        {
                            for (const sMultirobotSolution::Move& move : step.m_Moves)
                            {
                                sFuzz_Require(!move.is_Undefined() && move.m_src_vrtx_id >= 0 &&
                                              move.m_dest_vrtx_id >= 0);
                                ++moves;
                            }
                        }
                        // The moves are recounted from the steps, so a stored count that drifted
                        // from the contents shows up here.
                        sFuzz_Require(moves == ordinary.get_MoveCount() &&
                                      ordinary.get_StepCount() <= sMultirobotSolution::MAX_READ_STEP + 1);
                    });
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    sMultirobotSolution strict;
    sReadError error;
    if (sRead_SolutionStream(input, strict, error) != 0)
    {
        // Rejection by the strict reader ends the run even if the ordinary one accepted, as
        // agreement is required in one direction only.
        sFuzz_Require(!error.m_reason.empty() && strict.get_MoveCount() == 0);
        return 0;
    }
    // Acceptance is tested first, since without it the ordinary solution is empty and has nothing
    // to compare.
    sFuzz_Require(ordinary_Accepted && move_List(strict) == move_List(ordinary));
    return 0;
}
