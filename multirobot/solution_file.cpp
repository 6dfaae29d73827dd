/*
 * Parses the solution section of a text stream line by line and hands over its moves only once the
 * whole section has passed. Control runs from the header search through the length line to the
 * move lines, each parsed and range-checked before it is collected. The stated length drives the
 * move loop, and what follows is tested for a surplus move. The first fault ends the parsing, so
 * the caller's solution is replaced only when the result is 0.
 */
#include "multirobot/solution_file.h"

#include "multirobot/line_cursor.h"
#include "multirobot/line_reader.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

namespace sMovra
{

namespace
{

typedef sMultirobotSolution::Move Move;

// Move is built from robot, source and destination alone, so the step is kept beside it until
// add_Move takes both.
struct MoveLine
{
    sInt_32 m_step;
    Move m_move;
};

// Call read first, and build only after it returned 0: after a fault m_moves may hold the moves
// accepted before it.
class SolutionReader : public sLineReader
{
public:
    using sLineReader::sLineReader;

    sInt_32 read()
    {
        sInt_32 result = read_Header();
        if (result == 0)
        {
            result = read_Moves();
        }
        return finish(result, sMultirobotSolution::SOLUTION_FILE_ERROR);
    }

    void build(sMultirobotSolution& solution) const
    {
        // Without this reset the file's moves would join those the solution already held.
        solution = sMultirobotSolution();
        for (const MoveLine& line : m_moves)
        {
            solution.add_Move(line.m_step, line.m_move);
        }
    }

private:
    // The next line that is not blank.
    bool next_TextLine()
    {
        while (next_Line())
        {
            if (!sLineCursor(m_line).at_End())
            {
                return true;
            }
        }
        return false;
    }

    // "Fine solution" and "Length: N", on one line or two.
    sInt_32 read_Header()
    {
        // The first line with "F" in front decides: "Finished" there is a header error, not a
        // reason to search on.
        while (next_Line() && (m_line.empty() || m_line[0] != 'F'))
        {
        }
        if (m_line.empty() || m_line[0] != 'F')
        {
            return fail(sMultirobotSolution::SOLUTION_SECTION_ERROR, 0,
                        "no solution section (a line \"Fine solution\")");
        }
        sLineCursor header(m_line);
        if (!header.take("Fine solution"))
        {
            return fail(sMultirobotSolution::SOLUTION_HEADER_ERROR, m_line_number,
                        "a line starting with \"F\" begins the solution section: expected \"Fine solution\"");
        }
        if (header.at_End())
        {
            if (!next_TextLine())
            {
                return fail(sMultirobotSolution::SOLUTION_HEADER_ERROR, m_line_number,
                            "expected the length line \"Length: N\" after \"Fine solution\"");
            }
            return read_Length(sLineCursor(m_line));
        }
        return read_Length(header);
    }

    sInt_32 read_Length(sLineCursor cursor)
    {
        cursor.skip_Blanks();
        // A length of 0 is valid: no move is then required, but the surplus test in read_Moves
        // still runs.
        if (!cursor.take("Length:") || !cursor.take_Integer(m_length) || !cursor.at_End() || m_length < 0)
        {
            return fail(sMultirobotSolution::SOLUTION_HEADER_ERROR, m_line_number,
                        "expected the length line \"Length: N\" with N from 0");
        }
        m_length_Line = m_line_number;
        return 0;
    }

    // One move per line, "ROBOT # FROM ---> TO (STEP)", blanks where the
    // ordinary reader allows them (none before ")").
    bool parse_Move(MoveLine& line)
    {
        sLineCursor cursor(m_line);
        sInt_32 robot = 0, from = 0, to = 0;
        // Each comma expression skips blanks and yields the result of take. The chain stops at the
        // first mismatch, which can leave m_step from an earlier line, so the caller may use line
        // only after true. "3 # 7 ---> 9 (2)" gives robot 3, source 7, destination 9 and step 2.
        bool parsed = cursor.take_Integer(robot) && (cursor.skip_Blanks(), cursor.take('#')) &&
                      cursor.take_Integer(from) && (cursor.skip_Blanks(), cursor.take("--->")) &&
                      cursor.take_Integer(to) && (cursor.skip_Blanks(), cursor.take('(')) &&
                      cursor.take_Integer(line.m_step) && cursor.take(')') &&
                      cursor.at_End();
        line.m_move = Move(robot, from, to);
        return parsed;
    }

    sInt_32 read_Moves()
    {
        MoveLine line{0, Move(0, 0, 0)};
        for (sInt_32 count = 0; count < m_length; ++count)
        {
            if (!next_TextLine())
            {
                // The fault is pinned to the length line, as the missing moves have no line of
                // their own; count is the number of moves already accepted.
                return fail(sMultirobotSolution::SOLUTION_MISSING_MOVES_ERROR, m_length_Line,
                            "the length line states " + std::to_string(m_length) + " moves, the file holds " +
                                std::to_string(count));
            }
            if (!parse_Move(line))
            {
                return fail(sMultirobotSolution::SOLUTION_MISSING_MOVES_ERROR, m_line_number,
                            "expected move " + std::to_string(count + 1) + " of " + std::to_string(m_length) +
                                " as \"ROBOT # FROM ---> TO (STEP)\"");
            }
            const sInt_32 result = check_Range(line);
            if (result != 0)
            {
                return result;
            }
            m_moves.push_back(line);
        }
        // Only the next line that is not blank is looked at. Text that is no whole move ends the
        // section without a fault, while a whole move is surplus even with numbers out of range,
        // since check_Range is not asked.
        if (next_TextLine() && parse_Move(line))
        {
            return fail(sSOLUTION_FILE_EXTRA_MOVES_ERROR, m_line_number,
                        "a move line beyond the " + std::to_string(m_length) + " that the length line (line " +
                            std::to_string(m_length_Line) + ") states");
        }
        return 0;
    }

    // Reports the first breach in the order robot, vertices, step. Robots and vertices get no
    // upper bound here, as no instance is at hand.
    sInt_32 check_Range(const MoveLine& line)
    {
        std::string reason;
        if (line.m_move.m_robot_id < 1)
        {
            reason = "robot " + std::to_string(line.m_move.m_robot_id) + ": robots are numbered from 1";
        }
        else if (line.m_move.m_src_vrtx_id < 0 || line.m_move.m_dest_vrtx_id < 0)
        {
            // At least one of the two is negative here, so the smaller is at fault: 4 and -2
            // report vertex -2.
            reason = "vertex " + std::to_string(std::min(line.m_move.m_src_vrtx_id, line.m_move.m_dest_vrtx_id)) +
                     ": vertices are numbered from 0";
        }
        else if (line.m_step < 0 || line.m_step > sMultirobotSolution::MAX_READ_STEP)
        {
            reason = "step " + std::to_string(line.m_step) + " lies outside 0 to " +
                     std::to_string(sMultirobotSolution::MAX_READ_STEP);
        }
        return reason.empty() ? 0 : fail(sMultirobotSolution::SOLUTION_MOVE_RANGE_ERROR, m_line_number, reason);
    }

    sInt_32 m_length = 0;
    sInt_32 m_length_Line = 0;
    std::vector<MoveLine> m_moves;
};

} // namespace

sInt_32 sRead_SolutionStream(std::istream& input, sMultirobotSolution& solution, sReadError& error)
{
    error = sReadError();
    SolutionReader reader(input, error);
    const sInt_32 result = reader.read();
    if (result == 0)
    {
        reader.build(solution);
    }
    return result;
}

sInt_32 sRead_SolutionFile(const std::string& file_name, sMultirobotSolution& solution, sReadError& error)
{
    std::ifstream input;
    if (!sOpen_TextFile(file_name, "file", input, error))
    {
        return sMultirobotSolution::SOLUTION_FILE_ERROR;
    }
    return sRead_SolutionStream(input, solution, error);
}

} // namespace sMovra
