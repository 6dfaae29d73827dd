/*
 * Checks a pair of entity arrangements, one for objects and one for agents, that share the same
 * vertices. An object and an agent may stand together, but two of a kind may not. Combined moves
 * take both halves of such a pair along, while an agent can also move alone. The tests follow
 * legal moves through both halves, then confirm that a refused move changes neither, also when the
 * halves cover different numbers of vertices.
 */
#include "export/hierarchical_arrangement.h"
#include "support/stream_capture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace sMovra;

namespace
{

std::string print(const sHierarchicalArrangement& arrangement)
{
    return sCapture_Stream([&](FILE* output) { arrangement.to_Stream(output, ""); });
}

// Holds both occupants of one vertex, with 0 for a missing one.
struct Occupancy
{
    sInt_32 m_object;
    sInt_32 m_agent;
};

Occupancy occupancy(const sHierarchicalArrangement& arrangement, sInt_32 vertex)
{
    // The value -9 is neither an entity number nor the vacant mark 0, so an output that the call
    // left unwritten would show up in the comparisons.
    Occupancy result{-9, -9};
    arrangement.get_VertexOccupancy(vertex, result.m_object, result.m_agent);
    return result;
}

} // namespace

TEST(HierarchicalArrangement, PrintsObjectsThenAgents)
{
    // The constructor takes the vertex count, then the objects, then the agents.
    sHierarchicalArrangement arrangement(2, 1, 1);
    arrangement.place_Object(1, 1);
    arrangement.place_Agent(1, 1);
    EXPECT_EQ(print(arrangement), "Hierarchical arrangement: [\n"
                                  "    Objects:\n"
                                  "        Entity arrangement: (|R| = 1, |V| = 2) [\n"
                                  "             entity locations: {1#1 }\n"
                                  "             vertex occupancy: {0#0 1#1 }\n"
                                  "        ]\n"
                                  "    Agents:\n"
                                  "        Entity arrangement: (|R| = 1, |V| = 2) [\n"
                                  "             entity locations: {1#1 }\n"
                                  "             vertex occupancy: {0#0 1#1 }\n"
                                  "        ]\n"
                                  "]\n");
    EXPECT_EQ(arrangement.get_VertexCount(), 2);
    EXPECT_EQ(arrangement.get_ObjectCount(), 1);
    EXPECT_EQ(arrangement.get_AgentCount(), 1);
}

TEST(HierarchicalArrangement, AgentsMoveAloneOrCarryTheirObject)
{
    sHierarchicalArrangement arrangement(6, 2, 2);
    arrangement.place_Object(1, 2);
    arrangement.place_Agent(1, 2);
    arrangement.place_Object(2, 0);
    arrangement.place_Agent(2, 0);

    // The partner is found through the shared vertex: agent 1 is on 2, and so is object 1. Both
    // leave 2 and both arrive on 5, so both arrays of both arrangements change.
    EXPECT_EQ(arrangement.move_AgentCombined(1, 5), 0);
    EXPECT_EQ(occupancy(arrangement, 2).m_object, 0);
    EXPECT_EQ(occupancy(arrangement, 2).m_agent, 0);
    EXPECT_EQ(occupancy(arrangement, 5).m_object, 1);
    EXPECT_EQ(occupancy(arrangement, 5).m_agent, 1);
    EXPECT_EQ(arrangement.get_ObjectLocation(1), 5);
    EXPECT_EQ(arrangement.get_AgentLocation(1), 5);

    // The same carry, started from the object's side: object 2 on vertex 0 takes along the agent
    // found there.
    EXPECT_EQ(arrangement.move_ObjectCombined(2, 3), 0);
    EXPECT_EQ(arrangement.get_ObjectLocation(2), 3);
    EXPECT_EQ(arrangement.get_AgentLocation(2), 3);
    EXPECT_EQ(occupancy(arrangement, 0).m_object, 0);
    EXPECT_EQ(occupancy(arrangement, 0).m_agent, 0);

    // Alone, the agent leaves its object behind.
    EXPECT_EQ(arrangement.move_Agent(2, 4), 0);
    EXPECT_EQ(arrangement.get_ObjectLocation(2), 3);
    EXPECT_EQ(arrangement.get_AgentLocation(2), 4);
    EXPECT_EQ(occupancy(arrangement, 3).m_object, 2);
    EXPECT_EQ(occupancy(arrangement, 3).m_agent, 0);

    // Cleaning one vertex clears object and agent together. Object 2 and agent 2 now stand apart,
    // on 3 and 4, so each is removed by its own call.
    EXPECT_EQ(arrangement.clean_Vertex(5), 0);
    EXPECT_EQ(arrangement.get_ObjectLocation(1), -1);
    EXPECT_EQ(arrangement.get_AgentLocation(1), -1);
    EXPECT_EQ(arrangement.remove_Object(2), 0);
    EXPECT_EQ(arrangement.remove_Agent(2), 0);
    EXPECT_EQ(print(arrangement), print(sHierarchicalArrangement(6, 2, 2)));
}

TEST(HierarchicalArrangement, CopiesAreIndependent)
{
    sEntityArrangement objects(3, 1), agents(3, 1);
    objects.place_Entity(1, 0);
    agents.place_Entity(1, 0);
    sHierarchicalArrangement original(objects, agents);
    sHierarchicalArrangement copy(original);
    // Moving the pair in the copy must leave the original on vertex 0, for both are built from
    // separate arrays. The assignment further down then carries the moved state back.
    EXPECT_EQ(copy.move_AgentCombined(1, 2), 0);
    EXPECT_EQ(original.get_AgentLocation(1), 0);
    original = copy;
    EXPECT_EQ(print(original), print(copy));
}

// Fixture: vertices 0..3; object 1 with agent 1 on 0, object 2 alone on 1,
// agent 2 alone on 2, object 3 standing nowhere.
TEST(HierarchicalArrangement, InvalidMovesAreRejectedWithoutChange)
{
    struct Case
    {
        const char* m_name;
        std::function<sInt_32(sHierarchicalArrangement&)> m_call;
        sInt_32 m_result;
    };
    const sInt_32 RANGE = sEntityArrangement::RESULT_OUT_OF_RANGE;
    const sInt_32 NO_PARTNER = sEntityArrangement::RESULT_NO_PARTNER;
    const sInt_32 CONFLICT = sEntityArrangement::RESULT_CONFLICT;
    using H = sHierarchicalArrangement;
    // The partner is whoever shares the vertex, not whoever has the same number: agent 2 stands on
    // 2 and object 2 on 1, so neither can be carried. Those rows aim at the free vertex 3, so that
    // only the missing partner can be the reason. In the conflict rows for carrying, vertex 2
    // holds just an agent and vertex 1 just an object: one blocked half is enough to refuse the
    // whole move.
    const Case cases[] = {
        {"carry without an object", [](H& h) { return h.move_AgentCombined(2, 3); }, NO_PARTNER},
        {"object without an agent", [](H& h) { return h.move_ObjectCombined(2, 3); }, NO_PARTNER},
        {"object standing nowhere", [](H& h) { return h.move_ObjectCombined(3, 3); }, NO_PARTNER},
        {"carry onto an agent", [](H& h) { return h.move_AgentCombined(1, 2); }, CONFLICT},
        {"carry onto an object", [](H& h) { return h.move_ObjectCombined(1, 1); }, CONFLICT},
        {"carry agent 0", [](H& h) { return h.move_AgentCombined(0, 3); }, RANGE},
        {"carry agent M+1", [](H& h) { return h.move_AgentCombined(3, 3); }, RANGE},
        {"carry object K+1", [](H& h) { return h.move_ObjectCombined(4, 3); }, RANGE},
        {"carry to vertex V", [](H& h) { return h.move_AgentCombined(1, 4); }, RANGE},
        {"carry to vertex -1", [](H& h) { return h.move_ObjectCombined(1, -1); }, RANGE},
        {"agent onto an agent", [](H& h) { return h.move_Agent(1, 2); }, CONFLICT},
        {"agent to vertex V", [](H& h) { return h.move_Agent(2, 4); }, RANGE},
        {"place object 0", [](H& h) { return h.place_Object(0, 3); }, RANGE},
        {"place agent on an agent", [](H& h) { return h.place_Agent(1, 2); }, CONFLICT},
        {"remove agent -1", [](H& h) { return h.remove_Agent(-1); }, RANGE},
        {"remove object K+1", [](H& h) { return h.remove_Object(4); }, RANGE},
        {"clean vertex V", [](H& h) { return h.clean_Vertex(4); }, RANGE},
    };
    for (const Case& c : cases)
    {
        // With 4 vertices, 3 objects and 2 agents, the first values out of range are vertex 4,
        // object 4 and agent 3.
        sHierarchicalArrangement arrangement(4, 3, 2);
        arrangement.place_Object(1, 0);
        arrangement.place_Agent(1, 0);
        arrangement.place_Object(2, 1);
        arrangement.place_Agent(2, 2);
        // The text covers both halves, so a carry that moved one half before being refused would
        // be seen.
        const std::string before = print(arrangement);
        EXPECT_EQ(c.m_call(arrangement), c.m_result) << c.m_name;
        EXPECT_EQ(print(arrangement), before) << c.m_name;
    }

    // A read past the last vertex must still write both outputs, as 0, and not leave the -9 from
    // the helper.
    sHierarchicalArrangement arrangement(2, 1, 1);
    EXPECT_EQ(occupancy(arrangement, 7).m_object, 0);
    EXPECT_EQ(occupancy(arrangement, 7).m_agent, 0);
}

// The two arrangements of a pair may be built over different vertex counts;
// a target beyond either one is out of range.
TEST(HierarchicalArrangement, CombinedMovesRespectBothVertexRanges)
{
    // Objects may use vertices 0 and 1, agents 0 to 3. The pair reports 2 vertices, the range that
    // both can use.
    sEntityArrangement objects(2, 1), agents(4, 1);
    objects.place_Entity(1, 1);
    agents.place_Entity(1, 1);
    sHierarchicalArrangement arrangement(objects, agents);
    EXPECT_EQ(arrangement.get_VertexCount(), 2);
    // Vertex 3 would suit the agent, but the object cannot follow. The move is refused as a whole,
    // and the agent must still be on 1 afterwards. Vertex 0 lies in both ranges, so the last carry
    // succeeds.
    EXPECT_EQ(arrangement.move_AgentCombined(1, 3), sEntityArrangement::RESULT_OUT_OF_RANGE);
    EXPECT_EQ(arrangement.clean_Vertex(3), sEntityArrangement::RESULT_OUT_OF_RANGE);
    EXPECT_EQ(arrangement.get_AgentLocation(1), 1);
    EXPECT_EQ(arrangement.move_AgentCombined(1, 0), 0);
    EXPECT_EQ(arrangement.get_ObjectLocation(1), 0);
}
