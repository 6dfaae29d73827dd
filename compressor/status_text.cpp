#include "compressor/status_text.h"

#include "compressor/solution_compressor.h"
#include "multirobot/grid_instance_generator.h"
#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/solution_file.h"

namespace sMovra
{

std::string sDescribe_Status(sInt_32 code)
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
    case sGRID_INSTANCE_SIZE_ERROR:
        return "the grid needs a width and a height of at least 1, and at least 0 robots";
    case sGRID_INSTANCE_ROBOTS_ERROR:
        return "more robots than free cells in the grid's largest region";
    default:
        return "error " + std::to_string(code);
    }
}

} // namespace sMovra
