#ifndef MOVRA_MULTIROBOT_ROBOT_ARRANGEMENT_H
#define MOVRA_MULTIROBOT_ROBOT_ARRANGEMENT_H

// Where each robot stands: robots 1 ... R on vertices 0 ... V - 1, at most one
// robot per vertex. Robot numbers, vertex ids and the consistency of calls are
// preconditions of every operation except verify_Move, which answers false.

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sMovra
{

class sRobotArrangement
{
public:
    static constexpr sInt_32 UNDEFINED_LOCATION = -1; // a robot on no vertex
    static constexpr sInt_32 VACANT_VERTEX = 0;       // a vertex without a robot

    // Result codes of the multirobot text form (0 is success). The reader
    // leaves the arrangement unchanged whenever it returns a negative code.
    // the file cannot be opened, or reading or writing it failed (also for
    // the stream forms: a read error is not taken for the end of the input)
    static constexpr sInt_32 ARRANGEMENT_FILE_ERROR = -2001;
    // cannot return to the start of the vertex lines
    static constexpr sInt_32 ARRANGEMENT_REWIND_ERROR = -2002;
    // the selector is not 0, 1 or 2
    static constexpr sInt_32 ARRANGEMENT_SELECTOR_ERROR = -2003;
    // the input ends before a "V" section
    static constexpr sInt_32 ARRANGEMENT_SECTION_ERROR = -2004;
    // a vertex line does not fit the selector's pattern
    static constexpr sInt_32 ARRANGEMENT_LINE_ERROR = -2005;
    // a vertex id outside 0 ... V - 1
    static constexpr sInt_32 ARRANGEMENT_VERTEX_ERROR = -2006;
    // a robot number above the number of robots counted
    static constexpr sInt_32 ARRANGEMENT_ROBOT_ERROR = -2007;
    // one robot named on two vertex lines
    static constexpr sInt_32 ARRANGEMENT_DUPLICATE_ROBOT_ERROR = -2008;
    // two robots on one vertex
    static constexpr sInt_32 ARRANGEMENT_OCCUPIED_VERTEX_ERROR = -2009;

public:
    // No vertices and no robots; get_RobotCount gives -1 until the arrangement
    // is assigned or read.
    sRobotArrangement();
    // V vacant vertices and R robots that stand nowhere.
    sRobotArrangement(sInt_32 vertex_count, sInt_32 robot_count);
    // Values: copies take both arrays, moves keep them cheap.
    sRobotArrangement(const sRobotArrangement& arrangement) = default;
    sRobotArrangement(sRobotArrangement&& arrangement) = default;
    sRobotArrangement& operator=(const sRobotArrangement& arrangement) = default;
    sRobotArrangement& operator=(sRobotArrangement&& arrangement) = default;

    // Equal locations over this arrangement's robots; occupancy is not
    // compared. Pre: both have the same robot count.
    bool operator==(const sRobotArrangement& arrangement) const;
    // Lexicographic order of the location arrays. Pre: same robot count.
    bool operator<(const sRobotArrangement& arrangement) const;

    sInt_32 get_RobotCount() const;
    sInt_32 get_VertexCount() const;
    // The robot's vertex or UNDEFINED_LOCATION.
    sInt_32 get_RobotLocation(sInt_32 robot_id) const;
    // The robot on the vertex or VACANT_VERTEX.
    sInt_32 get_VertexOccupancy(sInt_32 vertex_id) const;

    // Puts the robot on the vertex. Pre: the robot stands nowhere and the
    // vertex is vacant (neither is cleared here).
    void place_Robot(sInt_32 robot_id, sInt_32 vertex_id);
    // Takes the robot off its vertex. Pre: the robot stands on a vertex.
    void remove_Robot(sInt_32 robot_id);
    // Takes the robot, if any, off the vertex.
    void clean_Vertex(sInt_32 vertex_id);
    // Moves the robot from its vertex to the destination and counts one move
    // execution in the current phase. Legality is not tested.
    void move_Robot(sInt_32 robot_id, sInt_32 dest_vertex_id);
    // Whether the robot may step along an edge of the graph into the
    // destination: a valid robot standing on its vertex, and a valid, vacant
    // destination adjacent to that vertex.
    bool verify_Move(sInt_32 robot_id, sInt_32 dest_vertex_id, const sUndirectedGraph& graph) const;

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;

    // The vertex section of the multirobot format, robots in field 0.
    virtual sInt_32 to_File_multirobot(const std::string& file_name, const std::string& indent = "") const;
    virtual void to_Stream_multirobot(FILE* output, const std::string& indent = "") const;
    // Reads arrangement field 0, 1 or 2 of the first "V" section. On success
    // the arrangement holds exactly the robots of that field; on a negative
    // code it is unchanged. The stream must be seekable (-2002 otherwise).
    virtual sInt_32 from_File_multirobot(const std::string& file_name, sInt_32 selector);
    virtual sInt_32 from_Stream_multirobot(FILE* input, sInt_32 selector);
    // Declared after the slots above so that they keep their order; virtual so
    // that a derived printer, and every container of arrangements, destroys
    // through this class soundly.
    virtual ~sRobotArrangement() = default;

public:
    std::vector<sInt_32> m_robot_Locations; // entry 0 is a placeholder holding UNDEFINED_LOCATION
    std::vector<sInt_32> m_vertex_Occupancy;
};

// V vertices and robots 1 ... R, robot r + 1 standing on robot_locations[r].
// Pre: distinct vertex ids within 0 ... V - 1.
sRobotArrangement sMake_Arrangement(sInt_32 vertex_count, const std::vector<sInt_32>& robot_locations);

} // namespace sMovra

#endif
