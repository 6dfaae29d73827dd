// The solution reader on arbitrary bytes: it must return, and a solution it
// accepts must hold exactly the moves it counts, none of them undefined.

#include "fuzz_input.h"
#include "multirobot/multirobot_solution.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace sMovra;
    sRead_FuzzInput(data, size,
                    [](FILE* stream)
                    {
                        sMultirobotSolution solution;
                        if (solution.from_Stream_multirobot(stream) < 0)
                        {
                            if (solution.get_MoveCount() != 0 || solution.get_StepCount() != 0)
                            {
                                std::abort();
                            }
                            return;
                        }
                        sInt_32 moves = 0;
                        for (const sMultirobotSolution::Step& step : solution.m_Steps)
                        {
                            for (const sMultirobotSolution::Move& move : step.m_Moves)
                            {
                                if (move.is_Undefined() || move.m_src_vrtx_id < 0 || move.m_dest_vrtx_id < 0)
                                {
                                    std::abort();
                                }
                                ++moves;
                            }
                        }
                        if (moves != solution.get_MoveCount() ||
                            solution.get_StepCount() > sMultirobotSolution::MAX_READ_STEP + 1)
                        {
                            std::abort();
                        }
                    });
    return 0;
}
