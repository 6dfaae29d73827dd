/*
 * Pins down how an arrangement keeps two arrays in agreement, the vertex of each entity and the
 * entity on each vertex, while entities are placed, moved and removed. Entities count from 1 and
 * vertices from 0; -1 means an entity stands nowhere and 0 means a vertex is vacant. Many checks
 * compare printed text, which shows both arrays at once, so a change to either one is noticed.
 */
#include "export/entity_arrangement.h"
#include "support/stream_capture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace sMovra;

namespace
{

// Equal text means equal counts and equal arrays, which is stricter than operator==, as that
// ignores the occupancy.
std::string print(const sEntityArrangement& arrangement, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* output) { arrangement.to_Stream(output, indent); });
}

} // namespace

TEST(EntityArrangement, FreshArrangementPrintsCountsAndVacancies)
{
    // Both lists print entity#vertex pairs. So 1#-1 is entity 1 standing nowhere, and 0#2 is
    // vertex 2 with nobody on it.
    EXPECT_EQ(print(sEntityArrangement(3, 2), "  "), "  Entity arrangement: (|R| = 2, |V| = 3) [\n"
                                                     "       entity locations: {1#-1 2#-1 }\n"
                                                     "       vertex occupancy: {0#0 0#1 0#2 }\n"
                                                     "  ]\n");
    // A default arrangement has an entity count of -1, not 0, and still prints as two empty lists.
    sEntityArrangement empty;
    EXPECT_EQ(empty.get_EntityCount(), -1);
    EXPECT_EQ(empty.get_VertexCount(), 0);
    EXPECT_EQ(print(empty), "Entity arrangement: (|R| = -1, |V| = 0) [\n"
                            "     entity locations: {}\n"
                            "     vertex occupancy: {}\n"
                            "]\n");
}

TEST(EntityArrangement, OperationsKeepBothArraysConsistent)
{
    sEntityArrangement arrangement(4, 2);
    EXPECT_EQ(arrangement.place_Entity(1, 3), 0);
    EXPECT_EQ(arrangement.place_Entity(2, 0), 0);
    EXPECT_EQ(arrangement.get_EntityLocation(1), 3);
    EXPECT_EQ(arrangement.get_VertexOccupancy(3), 1);

    // A move has to write three entries: the entity's location, the vertex it enters and the
    // vertex it leaves. Vertex 3 must read vacant again.
    EXPECT_EQ(arrangement.move_Entity(1, 2), 0);
    EXPECT_EQ(arrangement.get_VertexOccupancy(3), 0);
    EXPECT_EQ(arrangement.get_VertexOccupancy(2), 1);
    EXPECT_EQ(arrangement.get_EntityLocation(1), 2);

    EXPECT_EQ(arrangement.remove_Entity(1), 0);
    EXPECT_EQ(arrangement.get_EntityLocation(1), -1);
    EXPECT_EQ(arrangement.get_VertexOccupancy(2), 0);
    // Removing an entity that stands nowhere and cleaning a vacant vertex change nothing.
    EXPECT_EQ(arrangement.remove_Entity(1), 0);
    EXPECT_EQ(arrangement.clean_Vertex(2), 0);

    // Clearing from the vertex side must also reset the location of entity 2, which stood there.
    // With both entities gone, the arrangement prints like a fresh one.
    EXPECT_EQ(arrangement.clean_Vertex(0), 0);
    EXPECT_EQ(arrangement.get_EntityLocation(2), -1);
    EXPECT_EQ(arrangement.get_VertexOccupancy(0), 0);
    EXPECT_EQ(print(arrangement), print(sEntityArrangement(4, 2)));

    // Moving onto the vertex it holds, and moving an entity that stands nowhere, both just place it.
    EXPECT_EQ(arrangement.move_Entity(2, 1), 0);
    EXPECT_EQ(arrangement.move_Entity(2, 1), 0);
    EXPECT_EQ(arrangement.get_EntityLocation(2), 1);
    EXPECT_EQ(arrangement.get_VertexOccupancy(1), 2);
}

TEST(EntityArrangement, ComparisonsLookAtLocationsOnly)
{
    // Same locations over different vertex counts: the occupancy arrays differ.
    sEntityArrangement small(3, 2), large(5, 2);
    small.place_Entity(1, 2);
    large.place_Entity(1, 2);
    EXPECT_TRUE(small == large);
    EXPECT_FALSE(small < large);
    EXPECT_FALSE(large < small);

    // Entity 1 now stands on 2 in one arrangement and on 4 in the other, and 2 < 4 decides the
    // order. Exactly one direction of < may hold.
    large.move_Entity(1, 4);
    EXPECT_FALSE(small == large);
    EXPECT_TRUE(small < large);
    EXPECT_FALSE(large < small);
}

// Each rejected call returns its code and leaves both arrays exactly as they were.
TEST(EntityArrangement, InvalidCallsAreRejectedWithoutChange)
{
    struct Case
    {
        const char* m_name;
        std::function<sInt_32(sEntityArrangement&)> m_call;
        sInt_32 m_result;
    };
    const sInt_32 RANGE = sEntityArrangement::RESULT_OUT_OF_RANGE;
    const sInt_32 CONFLICT = sEntityArrangement::RESULT_CONFLICT;
    // The sizes are V = 4 and E = 2, so vertex 4 and entity 3 are the first values past the end.
    // Placing entity 1 on the free vertex 3 is still a conflict, because it already stands on 1:
    // placing needs an entity that stands nowhere, while changing vertices is the job of
    // move_Entity.
    const Case cases[] = {
        {"place entity 0", [](sEntityArrangement& a) { return a.place_Entity(0, 2); }, RANGE},
        {"place entity E+1", [](sEntityArrangement& a) { return a.place_Entity(3, 2); }, RANGE},
        {"place on vertex -1", [](sEntityArrangement& a) { return a.place_Entity(2, -1); }, RANGE},
        {"place on vertex V", [](sEntityArrangement& a) { return a.place_Entity(2, 4); }, RANGE},
        {"place on an occupied vertex", [](sEntityArrangement& a) { return a.place_Entity(2, 1); }, CONFLICT},
        {"place a placed entity again", [](sEntityArrangement& a) { return a.place_Entity(1, 3); }, CONFLICT},
        {"remove entity 0", [](sEntityArrangement& a) { return a.remove_Entity(0); }, RANGE},
        {"remove entity -7", [](sEntityArrangement& a) { return a.remove_Entity(-7); }, RANGE},
        {"clean vertex -1", [](sEntityArrangement& a) { return a.clean_Vertex(-1); }, RANGE},
        {"clean vertex V", [](sEntityArrangement& a) { return a.clean_Vertex(4); }, RANGE},
        {"move entity E+1", [](sEntityArrangement& a) { return a.move_Entity(3, 0); }, RANGE},
        {"move to vertex V", [](sEntityArrangement& a) { return a.move_Entity(1, 4); }, RANGE},
        {"move onto another entity", [](sEntityArrangement& a) { return a.move_Entity(2, 1); }, CONFLICT},
    };
    for (const Case& c : cases)
    {
        // Rebuilt for each row, so rows cannot influence one another. Entity 1 stands on vertex 1
        // and entity 2 nowhere.
        sEntityArrangement arrangement(4, 2);
        arrangement.place_Entity(1, 1);
        const std::string before = print(arrangement);
        EXPECT_EQ(c.m_call(arrangement), c.m_result) << c.m_name;
        EXPECT_EQ(print(arrangement), before) << c.m_name;
    }
}

TEST(EntityArrangement, OutOfRangeReadsAndLocationlessArrangementsStayInside)
{
    // The valid reads are entity 1 and vertices 0 and 1. Reads just outside give the ordinary
    // "nowhere" and "vacant" values, so a caller cannot tell a bad index from an absent entity by
    // the result alone.
    sEntityArrangement arrangement(2, 1);
    arrangement.place_Entity(1, 1);
    EXPECT_EQ(arrangement.get_EntityLocation(0), -1);
    EXPECT_EQ(arrangement.get_EntityLocation(2), -1);
    EXPECT_EQ(arrangement.get_VertexOccupancy(-1), 0);
    EXPECT_EQ(arrangement.get_VertexOccupancy(2), 0);

    // An entity count of -1 leaves no placeholder entry to rewrite.
    sEntityArrangement no_entities(3, -1);
    EXPECT_EQ(no_entities.get_EntityCount(), -1);
    EXPECT_EQ(no_entities.get_VertexCount(), 3);
    // Vertices remain valid without entities, so cleaning one succeeds, whereas no entity number
    // can be placed.
    EXPECT_EQ(no_entities.clean_Vertex(1), 0);
    EXPECT_EQ(no_entities.place_Entity(1, 1), sEntityArrangement::RESULT_OUT_OF_RANGE);
}
