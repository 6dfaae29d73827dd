/*
 * Stores an undirected graph whose edges each contain two arcs, one per direction, while the
 * vertices' neighbour lists hold pointers to those arcs. Everything that walks the graph follows
 * these pointers, so vertices and edges must keep their addresses while the graph is in use.
 * Copying therefore rebuilds the graph through add_Vertices and add_Edge instead of copying its
 * members. The distance methods hand the adjacency to one shared breadth-first search, either
 * directly from the lists or through a flattened table.
 */
#include "graph/undirected_graph.h"

#include "graph/breadth_first_search.h"
#include "graph/neighbor_table.h"

namespace sMovra
{

/*----------------------------------------------------------------------------*/
// sVertex

sVertex::sVertex() : m_id(0) {}

sVertex::sVertex(sInt_32 id) : m_id(id) {}

// Only the id is copied. The neighbour list holds pointers to arcs inside the other graph's edges,
// so the new vertex starts with an empty list.
sVertex::sVertex(const sVertex& vertex) : m_id(vertex.m_id) {}

// Takes over the id alone and leaves this vertex's own neighbour list as it was.
sVertex& sVertex::operator=(const sVertex& vertex)
{
    m_id = vertex.m_id;
    return *this;
}

sInt_32 sVertex::calc_NeighborCount() const
{
    return static_cast<sInt_32>(m_Neighbors.size());
}

// Gives the 0-based position of the first arc leading to the neighbour, or -1 if there is none.
// calc_NeighborID goes the other way: for neighbours 4, 7, 9, id 7 gives order 1 and order 1 gives
// id 7.
sInt_32 sVertex::calc_NeighborOrder(sInt_32 neighbor_id) const
{
    sInt_32 order = 0;
    for (const sArc* arc : m_Neighbors)
    {
        if (arc->m_target->m_id == neighbor_id)
        {
            return order;
        }
        ++order;
    }
    return -1;
}

// Pre: 0 <= order < calc_NeighborCount(). The walk has no end test, and the arc it stops on is
// dereferenced.
sInt_32 sVertex::calc_NeighborID(sInt_32 order) const
{
    Arcs_list::const_iterator arc = m_Neighbors.begin();
    for (sInt_32 i = 0; i < order; ++i)
    {
        ++arc;
    }
    return (*arc)->m_target->m_id;
}

void sVertex::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sVertex::to_Stream(FILE* output, const std::string& indent) const
{
    fprintf(output, "%sVertex: (id = %d)", indent.c_str(), m_id);
    if (m_Neighbors.empty())
    {
        fprintf(output, "\n");
        return;
    }
    fprintf(output, " {");
    for (const sArc* arc : m_Neighbors)
    {
        fprintf(output, "%d ", arc->m_target->m_id);
    }
    fprintf(output, "}\n");
}

/*----------------------------------------------------------------------------*/
// sArc

sArc::sArc() : m_edge(nullptr), m_target(nullptr) {}

sArc::sArc(sEdge* edge, sVertex* target) : m_edge(edge), m_target(target) {}

void sArc::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sArc::to_Stream(FILE* output, const std::string& indent) const
{
    fprintf(output, "%sArc: (edge = %p, target = %p)\n", indent.c_str(), static_cast<const void*>(m_edge),
            static_cast<const void*>(m_target));
}

/*----------------------------------------------------------------------------*/
// sEdge

sEdge::sEdge(sInt_32 id, sVertex* vertex_u, sVertex* vertex_v)
    : m_id(id), m_arc_uv(this, vertex_v), m_arc_vu(this, vertex_u)
{
}

// The arcs are built anew so that they point back to this edge; a memberwise copy would leave them
// pointing to the source edge. The targets stay the source's vertices, and no neighbour list
// learns of the copy.
sEdge::sEdge(const sEdge& edge)
    : m_id(edge.m_id), m_arc_uv(this, edge.m_arc_uv.m_target), m_arc_vu(this, edge.m_arc_vu.m_target)
{
}

// As in the copy constructor, the arcs must name this edge as their owner, not the one assigned
// from.
sEdge& sEdge::operator=(const sEdge& edge)
{
    m_id = edge.m_id;
    m_arc_uv = sArc(this, edge.m_arc_uv.m_target);
    m_arc_vu = sArc(this, edge.m_arc_vu.m_target);
    return *this;
}

void sEdge::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sEdge::to_Stream(FILE* output, const std::string& indent) const
{
    fprintf(output, "%sEdge  %d:%d <-> %d [\n", indent.c_str(), m_id, m_arc_vu.m_target->m_id,
            m_arc_uv.m_target->m_id);
    m_arc_uv.to_Stream(output, indent + sMOVRA_INDENT);
    m_arc_vu.to_Stream(output, indent + sMOVRA_INDENT);
    fprintf(output, "%s]\n", indent.c_str());
}

/*----------------------------------------------------------------------------*/
// sUndirectedGraph

sUndirectedGraph::sUndirectedGraph() : m_edge_Counter(0) {}

// Starts as an empty graph and leaves the rebuilding to the assignment.
sUndirectedGraph::sUndirectedGraph(const sUndirectedGraph& graph) : m_edge_Counter(0)
{
    *this = graph;
}

sUndirectedGraph& sUndirectedGraph::operator=(const sUndirectedGraph& graph)
{
    // Clearing first would destroy the source when a graph is assigned to itself.
    if (this == &graph)
    {
        return *this;
    }
    clear_Graph();
    add_Vertices(graph.get_VertexCount());
    for (const sEdge& edge : graph.m_Edges)
    {
        // Adding the edges in stored order, with u and v the same way round, gives the copy the
        // same neighbour order as repeated add_Edge calls gave the source. Edge ids are assigned
        // afresh from 0.
        add_Edge(edge.m_arc_vu.m_target->m_id, edge.m_arc_uv.m_target->m_id);
    }
    return *this;
}

void sUndirectedGraph::clear_Graph()
{
    m_Edges.clear();
    m_Vertices.clear();
    // The counter supplies both the next edge id and the edge count, so it has to restart along
    // with the empty edge list.
    m_edge_Counter = 0;
}

sInt_32 sUndirectedGraph::get_VertexCount() const
{
    return static_cast<sInt_32>(m_Vertices.size());
}

// The id is used directly as a position and is not checked. Pre: 0 <= vertex_id <
// get_VertexCount().
sVertex* sUndirectedGraph::get_Vertex(sInt_32 vertex_id)
{
    return &m_Vertices[vertex_id];
}

const sVertex* sUndirectedGraph::get_Vertex(sInt_32 vertex_id) const
{
    return &m_Vertices[vertex_id];
}

sInt_32 sUndirectedGraph::get_EdgeCount() const
{
    return m_edge_Counter;
}

void sUndirectedGraph::add_Vertex()
{
    // The id is the count before insertion, which keeps each vertex's id equal to its position.
    m_Vertices.emplace_back(get_VertexCount());
}

void sUndirectedGraph::add_Vertices(sInt_32 vertex_count)
{
    for (sInt_32 i = 0; i < vertex_count; ++i)
    {
        add_Vertex();
    }
}

// add_Edge(2, 5) puts the arc targeting 5 into the list of vertex 2 and the arc targeting 2 into
// that of vertex 5. Each call adds a new edge, even between vertices already joined. Both ids must
// name existing vertices.
void sUndirectedGraph::add_Edge(sInt_32 vertex_u_id, sInt_32 vertex_v_id)
{
    sVertex* vertex_u = &m_Vertices[vertex_u_id];
    sVertex* vertex_v = &m_Vertices[vertex_v_id];

    m_Edges.emplace_back(m_edge_Counter++, vertex_u, vertex_v);
    // The lists need the addresses of the arcs inside the stored edge, so they are taken only
    // after the edge is in its container.
    sEdge& edge = m_Edges.back();
    vertex_u->m_Neighbors.push_back(&edge.m_arc_uv);
    vertex_v->m_Neighbors.push_back(&edge.m_arc_vu);
}

bool sUndirectedGraph::is_Adjacent(sInt_32 vertex_u_id, sInt_32 vertex_v_id) const
{
    const sVertex& vertex_u = m_Vertices[vertex_u_id];
    const sVertex& vertex_v = m_Vertices[vertex_v_id];

    // Either end's list can answer the question, so the shorter one is scanned: with 1 and 1000
    // neighbours, one comparison is enough.
    const sVertex& scanned = vertex_v.m_Neighbors.size() <= vertex_u.m_Neighbors.size() ? vertex_v : vertex_u;
    // Comparing addresses tells which end was chosen; the id to look for is that of the other end.
    const sInt_32 sought_id = &scanned == &vertex_v ? vertex_u_id : vertex_v_id;

    for (const sArc* arc : scanned.m_Neighbors)
    {
        if (arc->m_target->m_id == sought_id)
        {
            return true;
        }
    }
    return false;
}

// Walks the neighbour lists directly, as a single search reads each list at most once and would
// gain little from a flattened copy.
void sUndirectedGraph::calc_SingleSourceShortestPaths(sInt_32 source_id, Distances_vector& distances) const
{
    std::vector<sInt_32> queue;
    queue.reserve(m_Vertices.size());
    sSearch_BreadthFirst(
        get_VertexCount(), source_id,
        [this](sInt_32 vertex_id, const auto& visit) {
            for (const sArc* arc : m_Vertices[vertex_id].m_Neighbors)
            {
                visit(arc->m_target->m_id);
            }
        },
        queue, distances);
}

void sUndirectedGraph::calc_AllPairsShortestPaths(Distances_2d_vector& distances) const
{
    // V searches over the same adjacency: lay it out flat once instead of
    // chasing list nodes V times.
    const sInt_32 vertex_count = get_VertexCount();
    sNeighborTable table;
    table.build_Table(*this);
    const auto flat_neighbors = [&table](sInt_32 vertex_id, const auto& visit) {
        table.visit_Neighbors(vertex_id, visit);
    };

    // Rows are overwritten whole, so their storage is reused across calls.
    distances.resize(vertex_count);
    std::vector<sInt_32> queue;
    queue.reserve(vertex_count);
    for (sInt_32 source_id = 0; source_id < vertex_count; ++source_id)
    {
        sSearch_BreadthFirst(vertex_count, source_id, flat_neighbors, queue, distances[source_id]);
    }
}

// Searches everything reachable from u without stopping at v, then reads one entry, which is -1 if
// v is unreachable. For many pairs, calc_AllPairsShortestPaths avoids repeating that work.
sInt_32 sUndirectedGraph::calc_ShortestPath(sInt_32 vertex_u_id, sInt_32 vertex_v_id) const
{
    Distances_vector distances;
    calc_SingleSourceShortestPaths(vertex_u_id, distances);
    return distances[vertex_v_id];
}

void sUndirectedGraph::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sUndirectedGraph::to_Screen_vertices(const std::string& indent) const
{
    to_Stream_vertices(stdout, indent);
}

namespace
{

// The title format must take a string and two longs in that order; the sizes are cast to long to
// match its %ld fields.
void print_Title_and_Vertices(FILE* output, const char* title_format, const std::string& indent,
                              const sUndirectedGraph& graph)
{
    fprintf(output, title_format, indent.c_str(), static_cast<long>(graph.m_Vertices.size()),
            static_cast<long>(graph.m_Edges.size()));
    for (const sVertex& vertex : graph.m_Vertices)
    {
        vertex.to_Stream(output, indent + sMOVRA_INDENT);
    }
}

} // namespace

void sUndirectedGraph::to_Stream(FILE* output, const std::string& indent) const
{
    print_Title_and_Vertices(output, "%sUndirected graph: (|V|=%ld |E|=%ld) [\n", indent, *this);
    for (const sEdge& edge : m_Edges)
    {
        edge.to_Stream(output, indent + sMOVRA_INDENT);
    }
    fprintf(output, "%s]\n", indent.c_str());
}

void sUndirectedGraph::to_Stream_vertices(FILE* output, const std::string& indent) const
{
    print_Title_and_Vertices(output, "%sUndirected graph: (|V|=%ld, |E|=%ld) [\n", indent, *this);
    fprintf(output, "%s]\n", indent.c_str());
}

} // namespace sMovra
