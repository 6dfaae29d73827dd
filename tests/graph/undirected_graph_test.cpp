/*
 * Exercises an undirected graph from building to a text round trip: neighbour order, printed form,
 * copies, distances and file reading. The tests build a graph with make_Graph, then reduce it to
 * plain integers with neighbor_IDs and edge_Records so that whole results compare in one step.
 * Those integers cannot tell one graph's vertices from another's with the same ids, so
 * expect_Arcs_Inside adds pointer checks after steps that could leave arcs pointing elsewhere,
 * such as copying, adding vertices or reading a file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graph/undirected_graph.h"
#include "support/stream_capture.h"

using namespace sMovra;

namespace
{

typedef std::vector<std::pair<sInt_32, sInt_32>> Edge_pairs;

// Vertices go in before edges because add_Edge names its ends by vertex id. An edge's id is its
// position in the list: in the first test the third pair, {2, 1}, gets id 2.
sUndirectedGraph make_Graph(sInt_32 vertex_count, const Edge_pairs& edges)
{
    sUndirectedGraph graph;
    graph.add_Vertices(vertex_count);
    for (const auto& edge : edges)
    {
        graph.add_Edge(edge.first, edge.second);
    }
    return graph;
}

// Walks the orders 0 to count - 1, so the result keeps adjacency order and repeats. The vertex
// pointer is used unchecked: vertex_id must exist in the graph.
std::vector<sInt_32> neighbor_IDs(const sUndirectedGraph& graph, sInt_32 vertex_id)
{
    std::vector<sInt_32> ids;
    const sVertex* vertex = graph.get_Vertex(vertex_id);
    for (sInt_32 order = 0; order < vertex->calc_NeighborCount(); ++order)
    {
        ids.push_back(vertex->calc_NeighborID(order));
    }
    return ids;
}

// (first end, second end, id) of every edge, in list order.
std::vector<std::vector<sInt_32>> edge_Records(const sUndirectedGraph& graph)
{
    std::vector<std::vector<sInt_32>> records;
    for (const sEdge& edge : graph.m_Edges)
    {
        // m_arc_vu leads to the first end and m_arc_uv to the second, hence the seemingly swapped
        // reading. The edge added as {2, 4} gives {2, 4, 0}.
        records.push_back({edge.m_arc_vu.m_target->m_id, edge.m_arc_uv.m_target->m_id, edge.m_id});
    }
    return records;
}

// Every arc must lead into this graph's own vertices and belong to one of its
// own edges; a copy that shared or lost adjacency fails here.
void expect_Arcs_Inside(const sUndirectedGraph& graph)
{
    for (sInt_32 id = 0; id < graph.get_VertexCount(); ++id)
    {
        for (const sArc* arc : graph.get_Vertex(id)->m_Neighbors)
        {
            // Looks the target's id up in this graph and compares addresses, so a vertex of
            // another graph with an equal id fails.
            EXPECT_EQ(arc->m_target, graph.get_Vertex(arc->m_target->m_id));
            bool own_edge = false;
            for (const sEdge& edge : graph.m_Edges)
            {
                // Compares addresses with both arcs stored inside each edge; an equal arc in
                // another graph's edge does not count.
                own_edge = own_edge || arc == &edge.m_arc_uv || arc == &edge.m_arc_vu;
            }
            EXPECT_TRUE(own_edge) << "arc of vertex " << id;
            // The arc's back pointer is checked separately: an arc may lie in one of this graph's
            // edges while its m_edge still names a different one.
            EXPECT_TRUE(arc == &arc->m_edge->m_arc_uv || arc == &arc->m_edge->m_arc_vu);
        }
    }
}

} // namespace

TEST(UndirectedGraph, NeighbourOrderFollowsEdgeInsertion)
{
    // Star around 2, edges added out of id order, plus a loop and a repeated edge.
    sUndirectedGraph graph = make_Graph(5, {{2, 4}, {0, 2}, {2, 1}, {3, 3}, {4, 2}});

    // Edges 0, 1, 2 and 4 touch vertex 2 and contribute 4, 0, 1 and 4 in that order, whichever end
    // 2 was named as. Edge 3 is the loop at 3 and adds nothing here.
    EXPECT_EQ(neighbor_IDs(graph, 2), (std::vector<sInt_32>{4, 0, 1, 4}));
    EXPECT_EQ(neighbor_IDs(graph, 4), (std::vector<sInt_32>{2, 2}));
    EXPECT_EQ(neighbor_IDs(graph, 3), (std::vector<sInt_32>{3, 3})); // a loop puts both arcs at its vertex
    EXPECT_EQ(graph.get_Vertex(2)->calc_NeighborOrder(1), 2);
    EXPECT_EQ(graph.get_Vertex(2)->calc_NeighborOrder(4), 0); // first of the two arcs
    // Vertex 3 exists but shares no edge with 2, so the answer is -1, not an order.
    EXPECT_EQ(graph.get_Vertex(2)->calc_NeighborOrder(3), -1);
    EXPECT_EQ(graph.get_Vertex(0)->calc_NeighborOrder(0), -1);
    EXPECT_EQ(graph.get_EdgeCount(), 5);
    EXPECT_EQ(edge_Records(graph), (std::vector<std::vector<sInt_32>>{
                                       {2, 4, 0}, {0, 2, 1}, {2, 1, 2}, {3, 3, 3}, {4, 2, 4}}));
    expect_Arcs_Inside(graph);
}

TEST(UndirectedGraph, PathPrintsExactly)
{
    sUndirectedGraph graph = make_Graph(4, {{0, 1}, {1, 2}});
    const sEdge& e0 = graph.m_Edges.front();
    const sEdge& e1 = graph.m_Edges.back();
    // The expected text prints addresses with %p, so the vertices are kept as const void pointers,
    // taken once the graph is complete.
    const void* v[3] = {graph.get_Vertex(0), graph.get_Vertex(1), graph.get_Vertex(2)};

    EXPECT_EQ(graph.get_Vertex(1)->calc_NeighborOrder(2), 1);
    EXPECT_EQ(graph.get_Vertex(1)->calc_NeighborID(0), 0);

    // Vertex 3 has no neighbours and prints no braces at all, unlike the others.
    const std::string vertices = "  ..    Vertex: (id = 0) {1 }\n"
                                 "  ..    Vertex: (id = 1) {0 2 }\n"
                                 "  ..    Vertex: (id = 2) {1 }\n"
                                 "  ..    Vertex: (id = 3)\n";
    // Within each edge the first arc line shows the target at the second end: edge 0 lists vertex
    // 1, then vertex 0.
    const std::string edges =
        sFormat("  ..    Edge  0:0 <-> 1 [\n"
                "  ..        Arc: (edge = %p, target = %p)\n"
                "  ..        Arc: (edge = %p, target = %p)\n"
                "  ..    ]\n"
                "  ..    Edge  1:1 <-> 2 [\n"
                "  ..        Arc: (edge = %p, target = %p)\n"
                "  ..        Arc: (edge = %p, target = %p)\n"
                "  ..    ]\n",
                (const void*)&e0, v[1], (const void*)&e0, v[0], (const void*)&e1, v[2], (const void*)&e1, v[1]);

    // The two headers differ by a comma: to_Stream writes "|V|=4 |E|=2", to_Stream_vertices
    // "|V|=4, |E|=2". Both are compared character for character.
    EXPECT_EQ(sCapture_Stream([&](FILE* out) { graph.to_Stream(out, "  .."); }),
              "  ..Undirected graph: (|V|=4 |E|=2) [\n" + vertices + edges + "  ..]\n");
    EXPECT_EQ(sCapture_Stream([&](FILE* out) { graph.to_Stream_vertices(out, "  .."); }),
              "  ..Undirected graph: (|V|=4, |E|=2) [\n" + vertices + "  ..]\n");
    EXPECT_EQ(sCapture_Stream([&](FILE* out) { graph.get_Vertex(0)->to_Stream(out, ""); }),
              "Vertex: (id = 0) {1 }\n");
}

TEST(UndirectedGraph, CopiesRebuildTheirOwnAdjacency)
{
    const Edge_pairs edges = {{0, 1}, {3, 1}, {1, 2}, {2, 2}, {0, 3}};
    sUndirectedGraph* source = new sUndirectedGraph(make_Graph(5, edges));
    // Taken before the source is deleted. The vertices-only form holds ids but no addresses, so
    // equal graphs at different places in memory print alike; the full form would not.
    const std::string printed = sCapture_Stream([&](FILE* out) { source->to_Stream_vertices(out, ""); });

    sUndirectedGraph constructed(*source);
    // Starts larger in vertices (7) and with other edges, so the assignment has to drop the old
    // contents to reach the counts of 5 and 5 below.
    sUndirectedGraph assigned = make_Graph(7, {{5, 6}, {6, 6}, {0, 4}});
    assigned = *source;
    delete source; // the copies must not refer to it any more

    for (const sUndirectedGraph* copy : {&constructed, &assigned})
    {
        SCOPED_TRACE(copy == &constructed ? "constructed" : "assigned");
        EXPECT_EQ(copy->get_VertexCount(), 5);
        EXPECT_EQ(copy->get_EdgeCount(), 5);
        EXPECT_EQ(sCapture_Stream([&](FILE* out) { copy->to_Stream_vertices(out, ""); }), printed);
        EXPECT_EQ(edge_Records(*copy), edge_Records(make_Graph(5, edges)));
        expect_Arcs_Inside(*copy);
    }

    // Self-assignment through an alias, as it happens in real code.
    const sUndirectedGraph& same = assigned;
    // An assignment that cleared its target before reading the source would end with an empty
    // graph here, and the printed text would differ.
    assigned = same;
    EXPECT_EQ(sCapture_Stream([&](FILE* out) { assigned.to_Stream_vertices(out, ""); }), printed);
    expect_Arcs_Inside(assigned);

    // A vertex copy takes the id only.
    sVertex vertex_copy(*constructed.get_Vertex(1));
    EXPECT_EQ(vertex_copy.m_id, 1);
    // Vertex 1 has the neighbours 0, 3 and 2 in the graph, so a count of 0 shows that none of them
    // came along.
    EXPECT_EQ(vertex_copy.calc_NeighborCount(), 0);
}

TEST(UndirectedGraph, EdgeCopiesReferToThemselves)
{
    sVertex u(0), v(1);
    sEdge edge(7, &u, &v);
    sEdge copy(edge);
    // Begins with another id and with v at both ends, so the assignment must change the id and the
    // target of m_arc_vu.
    sEdge assigned(0, &v, &v);
    assigned = edge;
    for (const sEdge* e : {&copy, &assigned})
    {
        EXPECT_EQ(e->m_id, 7);
        // A plain memberwise copy would leave both back pointers at the original edge; each arc
        // has to name the edge that holds it.
        EXPECT_EQ(e->m_arc_uv.m_edge, e);
        EXPECT_EQ(e->m_arc_vu.m_edge, e);
        EXPECT_EQ(e->m_arc_uv.m_target, &v);
        EXPECT_EQ(e->m_arc_vu.m_target, &u);
    }
}

TEST(UndirectedGraph, VerticesAddedAfterEdgesKeepArcsValid)
{
    sUndirectedGraph graph = make_Graph(3, {{0, 1}, {1, 2}});
    // Arcs hold vertex addresses. Storage that moved its elements while growing would leave the
    // arcs of the first two edges dangling, so later additions must keep old vertices in place.
    graph.add_Vertices(5000);
    graph.add_Edge(2, 4999);
    EXPECT_EQ(graph.get_VertexCount(), 5003);
    EXPECT_EQ(neighbor_IDs(graph, 1), (std::vector<sInt_32>{0, 2}));
    // The path 0, 1, 2, 4999 has three edges and crosses from the old vertices to a new one.
    EXPECT_EQ(graph.calc_ShortestPath(0, 4999), 3);
    expect_Arcs_Inside(graph);
}

TEST(UndirectedGraph, AdjacencyIsSymmetricAndMatchesEdges)
{
    // Vertex 5 is isolated, 4 has a loop, 1 is a hub with more neighbours than the others.
    const Edge_pairs edges = {{0, 1}, {1, 2}, {3, 1}, {4, 4}, {2, 3}, {1, 4}};
    sUndirectedGraph graph = make_Graph(6, edges);

    for (sInt_32 u = 0; u < 6; ++u)
    {
        for (sInt_32 v = 0; v < 6; ++v)
        {
            bool expected = false;
            for (const auto& edge : edges)
            {
                // Scans the edge list for the pair in either direction. On the diagonal this is
                // true for 4 alone, which has the loop.
                expected = expected || (edge.first == u && edge.second == v) || (edge.first == v && edge.second == u);
            }
            EXPECT_EQ(graph.is_Adjacent(u, v), expected) << u << " " << v;
        }
    }
}

TEST(UndirectedGraph, DistancesMarkUnreachableVertices)
{
    // Component {0, 1, 2, 3} is a cycle with a chord, {4, 5} a separate edge, 6 isolated.
    sUndirectedGraph graph = make_Graph(7, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 3}, {4, 5}});

    sUndirectedGraph::Distances_2d_vector table;
    graph.calc_AllPairsShortestPaths(table);
    // Row is the source, column the target, -1 means no path. From 0 to 2 the way goes through 1
    // or 3, giving 2; the chord {1, 3} makes that pair 1 instead of 2.
    const sUndirectedGraph::Distances_2d_vector expected = {
        {0, 1, 2, 1, -1, -1, -1},     {1, 0, 1, 1, -1, -1, -1},     {2, 1, 0, 1, -1, -1, -1},
        {1, 1, 1, 0, -1, -1, -1},     {-1, -1, -1, -1, 0, 1, -1},   {-1, -1, -1, -1, 1, 0, -1},
        {-1, -1, -1, -1, -1, -1, 0}};
    EXPECT_EQ(table, expected);

    for (sInt_32 u = 0; u < 7; ++u)
    {
        for (sInt_32 v = 0; v < 7; ++v)
        {
            EXPECT_EQ(graph.calc_ShortestPath(u, v), expected[u][v]);
        }
    }

    // Stale contents of the output vectors do not leak into the result.
    sUndirectedGraph::Distances_vector row(20, 99);
    graph.calc_SingleSourceShortestPaths(4, row);
    EXPECT_EQ(row, expected[4]);
    graph.calc_AllPairsShortestPaths(table);
    EXPECT_EQ(table, expected);

    sUndirectedGraph single = make_Graph(1, {});
    // The same table goes from seven rows to one and then to none, so each call must set the size
    // anew.
    single.calc_AllPairsShortestPaths(table);
    EXPECT_EQ(table, (sUndirectedGraph::Distances_2d_vector{{0}}));
    EXPECT_EQ(single.calc_ShortestPath(0, 0), 0);

    sUndirectedGraph empty;
    empty.calc_AllPairsShortestPaths(table);
    EXPECT_TRUE(table.empty());
}

TEST(UndirectedGraphText, WritesEdgesSecondEndFirstAndReadsThemBack)
{
    sUndirectedGraph graph = make_Graph(3, {{0, 1}, {1, 2}});
    EXPECT_EQ(sCapture_Stream([&](FILE* out) { graph.to_Stream_multirobot(out, ""); }),
              "E =\n{1,0} (-1)\n{2,1} (-1)\n");

    const std::string file = "path.mrp";
    FILE* out = fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // to_Stream_multirobot writes the edge section alone, so the title and the vertex lines are
    // written by hand in front of it.
    fprintf(out, "Title line\n\nV =\n(0:-1)[0:-1:-1]\n(1:-1)[1:-1:-1]\n(2:-1)[0:-1:-1]\n");
    graph.to_Stream_multirobot(out, "");
    // Closing flushes the buffered text; the reader opens the file by name afterwards.
    fclose(out);

    sUndirectedGraph read = make_Graph(6, {{4, 5}, {5, 5}, {0, 3}});
    ASSERT_EQ(read.from_File_multirobot(file), 0);
    EXPECT_EQ(read.get_VertexCount(), 3);
    // Since the writer puts the second end first, {0, 1} comes back as {1, 0}: ids and order
    // survive, the ends are swapped.
    EXPECT_EQ(edge_Records(read), (std::vector<std::vector<sInt_32>>{{1, 0, 0}, {2, 1, 1}}));
    EXPECT_EQ(neighbor_IDs(read, 1), (std::vector<sInt_32>{0, 2}));
    expect_Arcs_Inside(read);

    EXPECT_EQ(graph.to_File_multirobot("missing-directory/g.mrp", ""), sUndirectedGraph::GRAPH_FILE_ERROR);
    EXPECT_EQ(read.from_File_multirobot("missing-directory/g.mrp"), -1001);
}
