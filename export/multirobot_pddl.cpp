/*
 * Writes multirobot instances as PDDL: one constant domain, and one problem for each instance. The
 * problem is built as three lists of text (objects, initial facts, goal facts) that
 * sWrite_PDDL_Problem then prints in order. Both arrangements go through the same collector, so
 * start and goal are described with the same predicates. The member writer and the file form both
 * end in the stream form of sWrite_ProblemPDDL, which keeps their text alike apart from the
 * problem name.
 */
#include "export/pddl_problem.h"
#include "export/pddl_writing.h"
#include "foundation/file_access.h"

namespace sMovra
{

namespace
{

// Each entry is a nesting depth and a line of text. Under :strips a precondition cannot be
// negated, so an empty vertex needs its own predicate, no_robot, and move has to keep it in step
// with robot_location: it sets it for the vertex left and removes it for the vertex entered.
const std::vector<sPDDLLine> MULTIROBOT_DOMAIN = {
    {0, "(define (domain multirobot)"},
    {1, "(:requirements :strips)"},
    {1, "(:predicates"},
    {2, "(adjacent ?u ?v)"},
    {2, "(robot_location ?r ?v)"},
    {2, "(no_robot ?v)"},
    {1, ")"},
    {1, "(:action move"},
    {2, ":parameters (?r ?u ?v)"},
    {2, ":precondition (and"},
    {3, "(robot_location ?r ?u) (no_robot ?v) (adjacent ?u ?v)"},
    {2, ")"},
    {2, ":effect (and"},
    {3, "(robot_location ?r ?v) (no_robot ?u) (not (no_robot ?v)) (not (robot_location ?r ?u))"},
    {2, ")"},
    {1, ")"},
    {0, ")"},
};

// Locations of robots 1 ... robot_count, then the vacant vertices. A robot
// that stands nowhere (or that the arrangement does not have) gets no fact,
// since "v-1" would name no object; vertices beyond the arrangement count as vacant.
void collect_Arrangement(const sRobotArrangement& arrangement, sInt_32 robot_count, sInt_32 vertex_count,
                         std::vector<std::string>& facts)
{
    // Robots are numbered from 1 and vertices from 0, hence the different loop bounds.
    for (sInt_32 robot = 1; robot <= robot_count; ++robot)
    {
        // The count is tested first, so the location is asked only for a robot this arrangement
        // has.
        sInt_32 location = robot <= arrangement.get_RobotCount() ? arrangement.get_RobotLocation(robot)
                                                                 : sRobotArrangement::UNDEFINED_LOCATION;
        if (location != sRobotArrangement::UNDEFINED_LOCATION)
        {
            facts.push_back(sPDDL_Fact("robot_location", sPDDL_Name('r', robot), sPDDL_Name('v', location)));
        }
    }
    // For the goal these facts demand that the other vertices end empty. With three vertices and
    // robot 1 on vertex 2 the result is (robot_location r1 v2), (no_robot v0), (no_robot v1).
    for (sInt_32 vertex = 0; vertex < vertex_count; ++vertex)
    {
        if (vertex >= arrangement.get_VertexCount() ||
            arrangement.get_VertexOccupancy(vertex) == sRobotArrangement::VACANT_VERTEX)
        {
            facts.push_back(sPDDL_Fact("no_robot", sPDDL_Name('v', vertex)));
        }
    }
}

} // namespace

void sMultirobotInstance::to_Stream_domainPDDL(FILE* output, const std::string& indent) const
{
    sWrite_PDDL_Lines(output, indent, MULTIROBOT_DOMAIN);
}

void sMultirobotInstance::to_Stream_problemPDDL(FILE* output, const std::string& indent) const
{
    sWrite_ProblemPDDL(output, *this, "multirobot_instance", indent);
}

void sWrite_ProblemPDDL(FILE* output, const sMultirobotInstance& instance, const std::string& problem_name,
                        const std::string& indent)
{
    // The initial arrangement sets the robot count for the objects and for both fact lists, so no
    // fact can name a robot missing from the objects.
    const sInt_32 robot_count = instance.m_initial_arrangement.get_RobotCount();
    const sInt_32 vertex_count = instance.m_environment.get_VertexCount();

    std::vector<std::string> objects;
    sCollect_PDDL_Vertices(instance.m_environment, objects);
    for (sInt_32 robot = 1; robot <= robot_count; ++robot)
    {
        objects.push_back(sPDDL_Name('r', robot));
    }

    std::vector<std::string> init_facts;
    sCollect_PDDL_Adjacency(instance.m_environment, init_facts);
    collect_Arrangement(instance.m_initial_arrangement, robot_count, vertex_count, init_facts);

    std::vector<std::string> goal_facts;
    collect_Arrangement(instance.m_goal_arrangement, robot_count, vertex_count, goal_facts);

    // The domain name must match the one defined in MULTIROBOT_DOMAIN.
    sWrite_PDDL_Problem(output, indent, problem_name, "multirobot", objects, init_facts, goal_facts);
}

sInt_32 sWrite_ProblemPDDL(const std::string& file_name, const sMultirobotInstance& instance,
                           const std::string& problem_name, const std::string& indent)
{
    return sWrite_ToFile(file_name, sMultirobotInstance::INSTANCE_PDDL_FILE_ERROR,
                         [&](FILE* file) { sWrite_ProblemPDDL(file, instance, problem_name, indent); });
}

} // namespace sMovra
