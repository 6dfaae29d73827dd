#ifndef MOVRA_MULTIROBOT_MULTIROBOT_SOLUTION_H
#define MOVRA_MULTIROBOT_MULTIROBOT_SOLUTION_H

// A plan: time steps, each holding the moves made in it. Steps are addressed
// by absolute index, so pieces can be cut out, shifted and joined without
// renumbering. The solution does not test its moves; step indices and ranges
// passed in are preconditions.

#include "foundation/definitions.h"
#include "multirobot/robot_arrangement.h"

#include <cstdio>
#include <list>
#include <string>
#include <vector>

namespace sMovra
{

class sMultirobotSolution
{
public:
    // One robot moving along one edge.
    struct Move
    {
        Move(sInt_32 robot_id, sInt_32 src_vrtx_id, sInt_32 dest_vrtx_id);

        // True for robot numbers 0 and below, as in UNDEFINED_MOVE.
        bool is_Undefined() const;

        sInt_32 m_robot_id;
        sInt_32 m_src_vrtx_id;
        sInt_32 m_dest_vrtx_id;
    };

    // One time step; its moves in the order they were added.
    struct Step
    {
        explicit Step(sInt_32 id);

        sInt_32 m_id;
        std::list<Move> m_Moves;
    };

    // All three fields 0: where solvers have no move.
    static const Move UNDEFINED_MOVE;

    // Result codes of the multirobot text form (0 is success). The reader
    // leaves the solution unchanged whenever it returns a negative code.
    // the file cannot be opened, or reading or writing it failed (also for
    // the stream forms: a read error is not taken for the end of the input)
    static constexpr sInt_32 SOLUTION_FILE_ERROR = -3001;
    // the input ends before an "F" section
    static constexpr sInt_32 SOLUTION_SECTION_ERROR = -3002;
    // "ine solution" or "Length:" with a count of 0 or more missing
    static constexpr sInt_32 SOLUTION_HEADER_ERROR = -3003;
    // fewer readable move lines than the length states
    static constexpr sInt_32 SOLUTION_MISSING_MOVES_ERROR = -3004;
    // a robot below 1, a negative vertex, or a step outside 0 ... MAX_READ_STEP
    static constexpr sInt_32 SOLUTION_MOVE_RANGE_ERROR = -3005;
    // The largest step index the reader accepts: a damaged index must not make
    // it create millions of empty steps.
    static constexpr sInt_32 MAX_READ_STEP = (1 << 20) - 1;

public:
    // No steps, no moves.
    sMultirobotSolution();
    // Shifted copy: every move of step k of the source goes to step start_step + k.
    sMultirobotSolution(sInt_32 start_step, const sMultirobotSolution& solution);
    // Step-wise union: in every step the first solution's moves come before
    // the second's.
    sMultirobotSolution(const sMultirobotSolution& solution_A, sMultirobotSolution solution_B);
    sMultirobotSolution(const sMultirobotSolution& solution) = default;
    sMultirobotSolution(sMultirobotSolution&& solution) = default;
    sMultirobotSolution& operator=(const sMultirobotSolution& solution) = default;
    sMultirobotSolution& operator=(sMultirobotSolution&& solution) = default;

    // Appends the move to the step, creating the missing steps up to it.
    // Pre: step_id >= 0.
    void add_Move(sInt_32 step_id, const Move& move);

    sInt_32 get_MoveCount() const;
    // Number of steps, empty ones included.
    sInt_32 get_StepCount() const;
    sInt_32 calc_EmptySteps() const;
    // Drops the empty steps and renumbers the others 0, 1, 2, ...
    void remove_EmptySteps();

    // The moves of steps first_step ... last_step, kept at their absolute
    // indices (the steps before first_step exist, empty, once any move is
    // extracted). Pre: both within 0 ... get_StepCount() - 1.
    sMultirobotSolution extract_Subsolution(sInt_32 first_step, sInt_32 last_step) const;

    // Copies the initial arrangement into the final one and executes on it the
    // first step_count steps (all of them for -1), moves in list order, each
    // as sRobotArrangement::move_Robot. No legality test is made.
    void execute_Solution(const sRobotArrangement& initial_arrangement, sRobotArrangement& final_arrangement,
                          sInt_32 step_count = -1) const;

    // The parallelism printed is moves per step, 0.000 without steps.
    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;

    // The "Fine solution" section of the multirobot format.
    virtual sInt_32 to_File_multirobot(const std::string& file_name, const std::string& indent = "") const;
    virtual void to_Stream_multirobot(FILE* output, const std::string& indent = "") const;
    // Adds the moves of the first "F" section to those the solution holds.
    virtual sInt_32 from_File_multirobot(const std::string& file_name);
    virtual sInt_32 from_Stream_multirobot(FILE* input);
    // After the slots above, so that they keep their order; virtual so that
    // every container of solutions destroys through this class soundly.
    virtual ~sMultirobotSolution() = default;

public:
    sInt_32 m_move_Count;
    std::vector<Step> m_Steps; // index = step index
};

} // namespace sMovra

#endif
