// The solution's multirobot text form: the "Fine solution" section.

#include "foundation/file_access.h"
#include "foundation/text_scanner.h"
#include "multirobot/multirobot_solution.h"

#include <utility>

namespace sMovra
{

sInt_32 sMultirobotSolution::to_File_multirobot(const std::string& file_name, const std::string& indent) const
{
    return sWrite_ToFile(file_name, SOLUTION_FILE_ERROR,
                         [&](FILE* file) { to_Stream_multirobot(file, indent); });
}

// Empty steps show only as gaps in the step numbers, so reading the text back restores those
// before the last move but not those after it. The number in parentheses is the index in m_Steps,
// not m_id.
void sMultirobotSolution::to_Stream_multirobot(FILE* output, const std::string& indent) const
{
    std::fprintf(output, "%sFine solution\n", indent.c_str());
    std::fprintf(output, "%sLength:%d\n", indent.c_str(), m_move_Count);
    for (size_t s = 0; s < m_Steps.size(); ++s)
    {
        for (const Move& move : m_Steps[s].m_Moves)
        {
            std::fprintf(output, "%s%d # %d ---> %d (%d)\n", indent.c_str(), move.m_robot_id,
                         move.m_src_vrtx_id, move.m_dest_vrtx_id, static_cast<int>(s));
        }
    }
}

sInt_32 sMultirobotSolution::from_File_multirobot(const std::string& file_name)
{
    return sRead_FromFile(file_name, SOLUTION_FILE_ERROR,
                          [&](FILE* file) { return from_Stream_multirobot(file); });
}

sInt_32 sMultirobotSolution::from_Stream_multirobot(FILE* input)
{
    sTextScanner scanner(input);
    if (!scanner.find_Section('F'))
    {
        return SOLUTION_SECTION_ERROR;
    }
    sInt_32 length = 0;
    // The pattern starts after the F, which find_Section has already taken. The length counts
    // moves, not steps; 0 is accepted and adds nothing.
    if (!scanner.scan_Pattern("ine solution\nLength:%d\n", &length, 1) || length < 0)
    {
        return SOLUTION_HEADER_ERROR;
    }
    // Moves are kept aside until the whole section has been read, so that a
    // damaged file adds nothing.
    std::vector<std::pair<sInt_32, Move>> moves;
    for (sInt_32 i = 0; i < length; ++i)
    {
        sInt_32 values[4];
        // The values arrive as robot, source, destination, step: "1 # 4 ---> 7 (2)" takes robot 1
        // from vertex 4 to 7 in step 2.
        if (!scanner.scan_Pattern("%d # %d ---> %d (%d)\n", values, 4))
        {
            return SOLUTION_MISSING_MOVES_ERROR;
        }
        const Move move(values[0], values[1], values[2]);
        const sInt_32 step_id = values[3];
        // Robot and vertex numbers get no upper bound because no arrangement is at hand to supply
        // one. Step 1048575 still passes, 1048576 does not.
        if (move.m_robot_id < 1 || move.m_src_vrtx_id < 0 || move.m_dest_vrtx_id < 0 || step_id < 0 ||
            step_id > MAX_READ_STEP)
        {
            return SOLUTION_MOVE_RANGE_ERROR;
        }
        moves.emplace_back(step_id, move);
    }
    // This has to come before the first add_Move, or a negative code could be returned after the
    // plan has changed.
    if (scanner.read_Failed())
    {
        return SOLUTION_FILE_ERROR;
    }
    for (const auto& step_move : moves)
    {
        // Moves go behind those the step already holds, and the move total grows with them.
        add_Move(step_move.first, step_move.second);
    }
    return 0;
}

} // namespace sMovra
