#ifndef MOVRA_GRAPH_UNDIRECTED_GRAPH_H
#define MOVRA_GRAPH_UNDIRECTED_GRAPH_H

// The environment robots move in: an undirected graph with vertices numbered
// 0 ... V - 1, edges numbered in insertion order, and hop-count shortest
// paths (every edge has length 1, -1 marks a vertex that cannot be reached).
//
// Neighbour order: the arcs leaving a vertex are kept in the order in which
// their edges were added. The encodings and the decoders rely on it, and
// every copy of a graph reproduces it.

#include <cstdio>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "foundation/definitions.h"

namespace sMovra
{

class sArc;
class sEdge;

class sVertex
{
public:
    typedef std::list<sArc*> Arcs_list;

    sVertex();
    explicit sVertex(sInt_32 id);
    // Copies the id only: adjacency belongs to the graph, which rebuilds it on
    // copy. The copy starts with no neighbours; assignment keeps the target's.
    sVertex(const sVertex& vertex);
    sVertex& operator=(const sVertex& vertex);

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    // Declared after the printers so that they keep the first slots.
    virtual ~sVertex() = default;

    // Number of arcs leaving this vertex.
    sInt_32 calc_NeighborCount() const;
    // Position (from 0, in neighbour order) of the first arc leading to the
    // vertex with this id; -1 if there is none.
    sInt_32 calc_NeighborOrder(sInt_32 neighbor_id) const;
    // Id of the vertex the arc at this position leads to.
    // Pre: 0 <= order < calc_NeighborCount() (not checked).
    sInt_32 calc_NeighborID(sInt_32 order) const;

public:
    sInt_32 m_id;
    // Arcs leaving this vertex, owned by the edges of the graph.
    Arcs_list m_Neighbors;
};

// One direction of an edge.
class sArc
{
public:
    sArc();
    sArc(sEdge* edge, sVertex* target);
    sArc(const sArc& arc) = default;
    sArc& operator=(const sArc& arc) = default;

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    virtual ~sArc() = default;

public:
    sEdge* m_edge;
    sVertex* m_target;
};

// An undirected edge {u, v}: u is its first end (holding m_arc_uv in its
// neighbour list), v its second end (holding m_arc_vu).
class sEdge
{
public:
    sEdge(sInt_32 id, sVertex* vertex_u, sVertex* vertex_v);
    // Both forms make the arcs of the new (or assigned) edge refer to it.
    sEdge(const sEdge& edge);
    sEdge& operator=(const sEdge& edge);

    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    virtual ~sEdge() = default;

public:
    sInt_32 m_id;
    sArc m_arc_uv; // target: the second end v
    sArc m_arc_vu; // target: the first end u
};

class sUndirectedGraph
{
public:
    // Vertices never move once added (so arcs never dangle, even when vertices
    // are added after edges); edges never move either.
    typedef std::deque<sVertex> Vertices_vector;
    typedef std::list<sEdge> Edges_list;
    typedef std::vector<sInt_32> Distances_vector;
    typedef std::vector<Distances_vector> Distances_2d_vector;

    // Empty graph.
    sUndirectedGraph();
    // The copy has the same vertex ids, the same edges with the same ids and
    // orientation, and the same neighbour order at every vertex; its arcs
    // point into the copy. Self-assignment leaves the graph as it is.
    sUndirectedGraph(const sUndirectedGraph& graph);
    sUndirectedGraph& operator=(const sUndirectedGraph& graph);

    sInt_32 get_VertexCount() const;
    // Pre: 0 <= vertex_id < get_VertexCount() (not checked).
    sVertex* get_Vertex(sInt_32 vertex_id);
    const sVertex* get_Vertex(sInt_32 vertex_id) const;
    sInt_32 get_EdgeCount() const;

    // Appends a vertex whose id is the current vertex count.
    void add_Vertex();
    // Appends vertex_count vertices; nothing for vertex_count <= 0.
    void add_Vertices(sInt_32 vertex_count);
    // Appends the edge {u, v} with the next edge id; its arcs go to the end of
    // u's and then v's neighbour list. Repeated edges and loops are accepted.
    // Pre: both ids are vertices of the graph (not checked).
    void add_Edge(sInt_32 vertex_u_id, sInt_32 vertex_v_id);

    // Whether an edge joins u and v; symmetric, costs the shorter neighbour list.
    bool is_Adjacent(sInt_32 vertex_u_id, sInt_32 vertex_v_id) const;

    // distances becomes a vector of get_VertexCount() hop distances from the
    // source: 0 for the source, -1 for vertices it cannot reach. Whatever the
    // vector held before is discarded.
    void calc_SingleSourceShortestPaths(sInt_32 source_id, Distances_vector& distances) const;
    // distances[u][v] becomes the hop distance from u to v (-1: unreachable).
    void calc_AllPairsShortestPaths(Distances_2d_vector& distances) const;
    // Hop distance from u to v, -1 if unreachable; a full single-source search.
    sInt_32 calc_ShortestPath(sInt_32 vertex_u_id, sInt_32 vertex_v_id) const;

    virtual void to_Screen(const std::string& indent = "") const;
    // Title and vertices only.
    virtual void to_Screen_vertices(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    virtual void to_Stream_vertices(FILE* output, const std::string& indent = "") const;

    // Multirobot text format. The writer emits the edge section only ("E ="
    // and one "{second,first} (-1)" line per edge); the reader takes a vertex
    // section followed directly by an edge section and replaces the graph by
    // it. A vertex section without edge section gives a graph without edges.
    // File forms return 0, or GRAPH_FILE_ERROR when the file cannot be opened,
    // read or fully written; on any negative code the reader leaves the graph
    // unchanged.
    virtual sInt_32 to_File_multirobot(const std::string& filename, const std::string& indent = "") const;
    virtual void to_Stream_multirobot(FILE* output, const std::string& indent = "") const;
    virtual sInt_32 from_File_multirobot(const std::string& filename);
    virtual sInt_32 from_Stream_multirobot(FILE* input);
    virtual ~sUndirectedGraph() = default;

private:
    // Releases all vertices and edges and restarts edge numbering.
    void clear_Graph();

public:
    // the file cannot be opened, or reading or writing it failed (also for
    // the stream forms: a read error is not taken for the end of the input)
    static constexpr sInt_32 GRAPH_FILE_ERROR = -1001;
    // the input ends before a "V" section
    static constexpr sInt_32 GRAPH_SECTION_ERROR = -1002;
    // an edge line does not start with "{%d,%d"
    static constexpr sInt_32 GRAPH_EDGE_LINE_ERROR = -1003;
    // an edge line names a vertex outside 0 ... V - 1
    static constexpr sInt_32 GRAPH_EDGE_VERTEX_ERROR = -1004;

    // Number of edges added since the graph was last emptied; the next edge id.
    sInt_32 m_edge_Counter;
    Vertices_vector m_Vertices;
    Edges_list m_Edges;
};

} // namespace sMovra

#endif
