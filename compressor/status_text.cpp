/*
 * Turns status codes, stop reasons, search outcomes and unreadable solver answers into text for
 * messages. Numeric codes go through three lookup functions in a fixed order, and the first one
 * that knows the code supplies the sentence. The enum values have a switch of their own, and an
 * unreadable answer is described from its command and the first bytes of its file, escaped for
 * display. Nothing here keeps state, so the functions can be called in any order.
 */
#include "compressor/status_text.h"

#include "export/entity_arrangement.h"
#include "export/hierarchical_relocation_instance.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/grid_instance_generator.h"
#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/solution_file.h"

#include <cstdio>

namespace sMovra
{

namespace
{

// Covers failures while reading graphs, arrangements, solutions, instance files and grid
// benchmarks. Null means that the code belongs to another table, which sends sDescribe_Status on
// to the next one. Constants of several classes and headers share this switch, so it compiles only
// while their values all differ.
const char* describe_ReaderStatus(sInt_32 code)
{
    switch (code)
    {
    case sUndirectedGraph::GRAPH_FILE_ERROR:
    case sRobotArrangement::ARRANGEMENT_FILE_ERROR:
    case sMultirobotSolution::SOLUTION_FILE_ERROR:
    case sINSTANCE_FILE_OPEN_ERROR:
        return "cannot open the file";
    case sUndirectedGraph::GRAPH_SECTION_ERROR:
    case sRobotArrangement::ARRANGEMENT_SECTION_ERROR:
        return "no vertex section (a line starting with \"V\")";
    case sUndirectedGraph::GRAPH_EDGE_LINE_ERROR:
        return "an edge line does not start with \"{U,V\"";
    case sUndirectedGraph::GRAPH_EDGE_VERTEX_ERROR:
        return "an edge names a vertex that does not exist";
    case sRobotArrangement::ARRANGEMENT_REWIND_ERROR:
        return "cannot return to the start of the vertex lines";
    case sRobotArrangement::ARRANGEMENT_SELECTOR_ERROR:
        return "an arrangement was asked for with a field other than 0, 1 or 2";
    case sRobotArrangement::ARRANGEMENT_LINE_ERROR:
        return "a vertex line is malformed";
    case sRobotArrangement::ARRANGEMENT_VERTEX_ERROR:
        return "a vertex line names a vertex outside the graph";
    case sRobotArrangement::ARRANGEMENT_ROBOT_ERROR:
        return "a robot number is larger than the number of robots";
    case sRobotArrangement::ARRANGEMENT_DUPLICATE_ROBOT_ERROR:
        return "a robot stands on two vertices";
    case sRobotArrangement::ARRANGEMENT_OCCUPIED_VERTEX_ERROR:
        return "two robots stand on one vertex";
    case sMultirobotSolution::SOLUTION_SECTION_ERROR:
        return "no solution section (a line starting with \"F\")";
    case sMultirobotSolution::SOLUTION_HEADER_ERROR:
        return "the solution header or its length line is malformed";
    case sMultirobotSolution::SOLUTION_MISSING_MOVES_ERROR:
        return "fewer move lines than the length line states";
    case sMultirobotSolution::SOLUTION_MOVE_RANGE_ERROR:
        return "a move line holds a robot, vertex or step out of range";
    case sINSTANCE_FILE_ROBOTS_ERROR:
        return "the initial and the goal arrangement do not hold the same robots";
    case sINSTANCE_FILE_POSITION_ERROR:
        // One code stands for all these causes, so the sentence has to list them; narrowing it to
        // one would mislead for the others.
        return "a malformed grid line or vertex cell, two vertices on one cell, or an edge between cells that "
               "are no neighbours";
    case sINSTANCE_FILE_VERTEX_ERROR:
        return "two vertex lines give the same vertex";
    case sINSTANCE_FILE_EDGE_ERROR:
        return "an edge is a loop or is given twice";
    case sINSTANCE_FILE_LAYOUT_ERROR:
        return "the edge section does not follow the vertex lines directly";
    case sSOLUTION_FILE_EXTRA_MOVES_ERROR:
        return "more move lines than the length line states";
    case GRID_BENCHMARK_OPEN_ERROR:
        return "cannot open the map or scenario file";
    case GRID_MAP_FORMAT_ERROR:
        return "the map file is malformed";
    case GRID_SCENARIO_FORMAT_ERROR:
        return "the scenario file is malformed";
    case GRID_SCENARIO_CELL_ERROR:
        return "an agent starts or ends outside the map or on a blocked cell";
    case GRID_SCENARIO_CONFLICT_ERROR:
        return "two agents share a start or a goal cell";
    case GRID_SCENARIO_AGENT_COUNT_ERROR:
        return "more agents were asked for than the scenario holds";
    }
    return nullptr;
}

// Covers failed PDDL and CNF output, grid instance generation and entity moves, with null for
// foreign codes as in describe_ReaderStatus. The compiler rejects equal values only within one
// switch: a code that also appeared in the reader table would get the reader's sentence.
const char* describe_WriterStatus(sInt_32 code)
{
    switch (code)
    {
    case sMultirobotInstance::INSTANCE_PDDL_FILE_ERROR:
    case sHierarchicalRelocationInstance::RESULT_PDDL_FILE_ERROR:
        return "cannot write the PDDL file";
    case sMultirobotInstance::INSTANCE_CNF_FILE_ERROR:
    case sHierarchicalRelocationInstance::RESULT_CNF_FILE_ERROR:
        return "cannot write the CNF file";
    case sGRID_INSTANCE_SIZE_ERROR:
        return "the grid needs a width and a height of at least 1, and at least 0 robots";
    case sGRID_INSTANCE_ROBOTS_ERROR:
        return "more robots than free cells in the grid's largest region";
    case sEntityArrangement::RESULT_OUT_OF_RANGE:
        return "an entity or vertex number is out of range";
    case sEntityArrangement::RESULT_NO_PARTNER:
        return "a combined move has no partner on its vertex";
    case sEntityArrangement::RESULT_CONFLICT:
        return "the target vertex is taken, or the entity already stands somewhere";
    }
    return nullptr;
}

// Covers the plan compressor and the SAT solver runs it starts. It is asked last, so a null from
// here leads to the "unknown status" text.
const char* describe_CompressorStatus(sInt_32 code)
{
    switch (code)
    {
    case sCOMPRESSOR_SYSTEM_CALL_ERROR:
        return "cannot start the shell that runs the SAT solver";
    case sCOMPRESSOR_OPEN_ERROR:
        return "the SAT solver wrote no result file (is it missing, did it crash, or does it not take "
               "minisat's command line?)";
    case sCOMPRESSOR_THREAD_ATTRIBUTE_ERROR:
        return "cannot set up the attributes of a worker thread";
    case sCOMPRESSOR_THREAD_CREATE_ERROR:
        return "cannot start a worker thread";
    case sCOMPRESSOR_THREAD_JOIN_ERROR:
        return "cannot wait for a worker thread to finish";
    case sCOMPRESSOR_UNLINK_ERROR:
        return "cannot remove a working file of the SAT solver";
    case sCOMPRESSOR_DECODING_ERROR:
        return "the SAT solver's model does not fit its formula (truncated output, or a different solver's "
               "format)";
    case sCOMPRESSOR_VERIFICATION_ERROR:
        return "the shortened plan failed its final check, so the input plan stands";
    case sCOMPRESSOR_CONFIGURATION_ERROR:
        return "the optimiser's settings cannot drive it (unknown encoding, or no threads or makespan limit "
               "below 1)";
    case sCOMPRESSOR_MEMORY_ERROR:
        return "out of memory (a formula or a worker thread's data did not fit)";
    }
    return nullptr;
}

// The start of a result file for a message: printable characters as they
// are, the others escaped, "..." when there may be more.
std::string show_Bytes(const std::string& bytes)
{
    std::string shown;
    // The unsigned type matters: where plain char is signed, byte 0xff would reach snprintf as -1
    // and print as ffffffff instead of ff.
    for (unsigned char c : bytes)
    {
        if (c == '\n')
        {
            shown += "\\n";
        }
        else if (c == '"' || c == '\\')
        {
            // Quotes are escaped because sDescribe_Unreadable puts the text between quotes, and
            // backslashes so that a literal \n in the file differs from an escaped newline.
            shown += '\\';
            shown += static_cast<char>(c);
        }
        else if (c >= 0x20 && c < 0x7f)
        {
            shown += static_cast<char>(c);
        }
        else
        {
            // An escape takes four characters and a terminator, so eight bytes are enough: a tab
            // becomes \x09.
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02x", c);
            shown += escape;
        }
    }
    // The raw byte count decides, not the length of the escaped text. A file of exactly the limit
    // also gets the dots, since its length alone cannot show whether more followed.
    if (bytes.size() >= static_cast<size_t>(sMultirobotSolutionCompressor::UNREADABLE_BYTES_LIMIT))
    {
        shown += "...";
    }
    return shown;
}

} // namespace

std::string sDescribe_Status(sInt_32 code)
{
    // The braced list gives the loop plain function pointers, so every table must keep the same
    // signature. A new table has to be added here to be consulted.
    for (auto describe : {describe_ReaderStatus, describe_WriterStatus, describe_CompressorStatus})
    {
        if (const char* sentence = describe(code))
        {
            return sentence;
        }
    }
    // The number is kept so that a code without a sentence can still be looked up.
    return "unknown status " + std::to_string(code);
}

// Gives an empty string for NONE, so a caller can append the text or test it for emptiness without
// checking the reason first.
std::string sDescribe_StopReason(sStopReason reason)
{
    switch (reason)
    {
    case sStopReason::DEADLINE:
        return "deadline reached";
    case sStopReason::INTERRUPT:
        return "interrupted";
    // NONE has its own case instead of a default label, which lets compilers that check enum
    // switches warn when a new reason has no text.
    case sStopReason::NONE:
        break;
    }
    return "";
}

// Each known outcome returns from inside the switch, again without a default label, so a new
// enumerator can be noticed at compile time.
std::string sDescribe_Outcome(sSearchOutcome outcome)
{
    switch (outcome)
    {
    case sSearchOutcome::SOLVED:
        return "solved";
    case sSearchOutcome::NO_SOLUTION:
        return "no solution: the search tried every reachable arrangement";
    // sMultirobotSolver_SAT also reports GAVE_UP when an attempt failed; its get_Status and
    // get_UnreadableResult tell that case apart.
    case sSearchOutcome::GAVE_UP:
        return "found no solution within its limits";
    case sSearchOutcome::TIME_LIMIT:
        return "time limit reached before a solution was found";
    case sSearchOutcome::STATE_LIMIT:
        return "state limit reached before a solution was found";
    case sSearchOutcome::MEMORY_LIMIT:
        return "memory limit reached before a solution was found";
    case sSearchOutcome::INTERRUPTED:
        return "interrupted before a solution was found";
    }
    // Reached only by a value without a case above; it also keeps the function from running off
    // its end without a return value.
    return "ended";
}

std::string sDescribe_Unreadable(const sMultirobotSolutionCompressor::UnreadableResult& result)
{
    // A missing file is tested first, because with no bytes recorded it would otherwise be
    // described as empty. Only a file with content is quoted: the bytes NO"X appear as "NO\"X".
    const std::string what = result.m_file_Missing ? "wrote no result file"
                             : result.m_first_Bytes.empty()
                                 ? "wrote an empty result file"
                                 : "wrote \"" + show_Bytes(result.m_first_Bytes) + "\" into its result file";
    return "the SAT solver's answer cannot be read: '" + result.m_command + "' " + what +
           "; minisat's protocol puts SAT, UNSAT or INDET first in that file";
}

} // namespace sMovra
