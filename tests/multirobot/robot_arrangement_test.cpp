/*
 * Exercises the arrangement's two arrays, robot to vertex and vertex to robot, which have to
 * mirror each other after placing, moving, removing and cleaning. Moves also add to a counter in
 * the global phase statistics, read here before and after. Further tests cover the check that a
 * move is legal on a graph, the comparisons, which look at the robot locations alone, and
 * destruction through a base pointer.
 */
#include "foundation/phase_statistics.h"
#include "multirobot/robot_arrangement.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace sMovra
{
namespace
{

// The counter belongs to the current phase and is shared with other code that moves robots, so
// callers compare two readings and not an absolute value.
sInt_64 current_MoveExecutions()
{
    return s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
}

TEST(RobotArrangement, FreshArrangementPrintsSizesAndSentinels)
{
    // The two lists pair their numbers differently: "1#-1" is robot 1 with no location, while
    // "0#3" is vertex 3 with no occupant.
    const sRobotArrangement arrangement(4, 2);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { arrangement.to_Stream(file, "  "); }),
              "  Robot arrangement: (|R| = 2, |V| = 4) [\n"
              "       robot locations: {1#-1 2#-1 }\n"
              "       vertex occupancy: {0#0 0#1 0#2 0#3 }\n"
              "  ]\n");
    EXPECT_EQ(sRobotArrangement().get_RobotCount(), -1);
    EXPECT_EQ(sRobotArrangement().get_VertexCount(), 0);
}

TEST(RobotArrangement, PlaceMoveRemoveKeepBothArraysConsistent)
{
    sRobotArrangement arrangement(4, 2);
    arrangement.place_Robot(1, 3);
    EXPECT_EQ(arrangement.get_RobotLocation(1), 3);
    EXPECT_EQ(arrangement.get_VertexOccupancy(3), 1);

    // Read after the placement, so the difference covers the move alone.
    const sInt_64 executions_before = current_MoveExecutions();
    arrangement.move_Robot(1, 2);
    EXPECT_EQ(current_MoveExecutions(), executions_before + 1);
    EXPECT_EQ(arrangement.get_VertexOccupancy(3), sRobotArrangement::VACANT_VERTEX);
    EXPECT_EQ(arrangement.get_VertexOccupancy(2), 1);
    EXPECT_EQ(arrangement.get_RobotLocation(1), 2);

    arrangement.remove_Robot(1);
    EXPECT_EQ(arrangement.get_RobotLocation(1), sRobotArrangement::UNDEFINED_LOCATION);
    EXPECT_EQ(arrangement.get_VertexOccupancy(2), sRobotArrangement::VACANT_VERTEX);

    arrangement.place_Robot(2, 0);
    // Cleaning starts from the vertex and removal from the robot, but both have to clear the entry
    // in the other array too.
    arrangement.clean_Vertex(0);
    EXPECT_EQ(arrangement.get_RobotLocation(2), sRobotArrangement::UNDEFINED_LOCATION);
    EXPECT_EQ(arrangement.get_VertexOccupancy(0), sRobotArrangement::VACANT_VERTEX);
}

TEST(RobotArrangement, CleaningAVacantVertexChangesNothing)
{
    sRobotArrangement arrangement(3, 1);
    arrangement.place_Robot(1, 2);
    const sRobotArrangement before = arrangement;
    // The occupant of a vacant vertex is 0, which is also the index of the unused slot in the
    // locations. Comparing the whole vectors would reveal a write to that slot.
    arrangement.clean_Vertex(0);
    EXPECT_EQ(arrangement.m_robot_Locations, before.m_robot_Locations);
    EXPECT_EQ(arrangement.m_vertex_Occupancy, before.m_vertex_Occupancy);
}

TEST(RobotArrangement, VerifyMoveRejectsEveryBrokenCondition)
{
    const sUndirectedGraph path = sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}});
    // With three robots and four vertices, robot 4 and vertex 4 are the first numbers out of
    // range.
    sRobotArrangement arrangement(4, 3);
    arrangement.place_Robot(1, 1);
    arrangement.place_Robot(2, 2);
    // Robot 3 stands nowhere.
    struct Case
    {
        const char* name;
        sInt_32 robot;
        // The occupied destination 2 is a neighbour of robot 1's vertex, so only the occupancy can
        // refuse it. Vertex 0 is free but two edges away from robot 2, so there only the missing
        // edge can.
        sInt_32 destination;
        bool expected;
    } cases[] = {
        {"legal move", 1, 0, true},
        {"robot 0", 0, 0, false},
        {"robot R + 1", 4, 0, false},
        {"negative destination", 1, -1, false},
        {"destination V", 1, 4, false},
        {"occupied destination", 1, 2, false},
        {"robot standing nowhere", 3, 0, false},
        {"not adjacent", 2, 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(arrangement.verify_Move(c.robot, c.destination, path), c.expected) << c.name;
    }
}

TEST(RobotArrangement, ComparisonsLookAtLocationsOnly)
{
    const sRobotArrangement a = sMake_Arrangement(4, {0, 3});
    sRobotArrangement b = a;
    b.m_vertex_Occupancy.assign(4, 2); // garbage occupancy, same locations
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);

    const sRobotArrangement c = sMake_Arrangement(4, {0, 1});
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(c < a); // robot 1 ties, robot 2 decides: 1 < 3
    EXPECT_FALSE(a < c);
}

// A derived printer, as the printing convention allows, that counts how often
// its own part is destroyed.
struct CountingArrangement : public sRobotArrangement
{
    explicit CountingArrangement(sInt_32* destructions)
        : sRobotArrangement(2, 1), m_destructions(destructions)
    {
    }
    // Counts through a pointer, so the number can still be read once the object is gone.
    ~CountingArrangement() override { ++*m_destructions; }
    void to_Stream(FILE* output, const std::string& indent) const override
    {
        std::fprintf(output, "%s*\n", indent.c_str());
    }

    sInt_32* m_destructions;
};

TEST(RobotArrangement, DerivedArrangementsAreDestroyedWhole)
{
    // Declaring a destructor suppresses the implicit move constructor. Moves would then fall back
    // to copying the vectors, which may throw, and this check would fail.
    static_assert(std::is_nothrow_move_constructible<sRobotArrangement>::value, "moves stay cheap");
    sInt_32 destructions = 0;
    sRobotArrangement* arrangement = new CountingArrangement(&destructions);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { arrangement->to_Stream(file, "> "); }), "> *\n");
    // The pointer has the base type, so the derived part is destroyed only because the base
    // destructor is virtual.
    delete arrangement;
    EXPECT_EQ(destructions, 1);
}

} // namespace
} // namespace sMovra
