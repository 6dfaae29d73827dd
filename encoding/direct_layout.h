#ifndef MOVRA_ENCODING_DIRECT_LAYOUT_H
#define MOVRA_ENCODING_DIRECT_LAYOUT_H

// The variables of the direct encoding of an instance for a number of layers.
//
// x(r, v, t), "robot r stands on vertex v at layer t", exists only where v
// lies within t steps of r's start and within T - 1 - t steps of r's goal (T
// layers, makespan T - 1); with a corridor k also only where a walk through v
// from start to goal is at most k steps longer than r's shortest one. These
// are the visible variables, numbered robot by robot, layer by layer, vertex
// by vertex in increasing order, from the store's next number on.
//
// Hidden variables follow them, numbered here but reserved by the writer:
// for every layer t and vertex v that m robots may occupy, a chain of m
// members whose last one is the occupancy o(v, t) ("some robot stands on v
// at t"); then, with EXACTLY_ONE positions, for every robot and layer with m
// candidate vertices a chain of m - 1 variables (its sequential at-most-one).
// With AT_LEAST_ONE positions the first member of an occupancy chain is the
// first occupant's own variable, so o(v, t) is that variable where only one
// robot may stand. (In the one-hot formula the same sharing made the wide
// corridor of room-32-32-4 with 100 robots eight times slower to solve.)
//
// Distances come from one breadth-first search from each start and each goal.

#include <memory>
#include <string>
#include <vector>

#include "cnf/variable_store.h"
#include "encoding/cell_filter.h"
#include "foundation/definitions.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

// What a formula says of a robot's positions at a layer. EXACTLY_ONE: a
// model is one-hot, so its true variables are the plan (as costs and walks
// read them). AT_LEAST_ONE leaves the robots' at-most-one out, a third of the
// variables and clauses: a model may then put a robot on several vertices at
// once, yet the walk decode_Solution follows through them is a plan all the
// same (no two robots share a vertex, and a robot enters only vertices that
// no other robot stood on), so the formula has a model exactly when a plan of
// the makespan exists.
enum class sDirectPositions
{
    EXACTLY_ONE,
    AT_LEAST_ONE
};

class sDirectLayout
{
public:
    // No corridor: every position that some plan of the makespan can visit.
    static const sInt_32 NO_CORRIDOR = -1;

    // Reserves the visible variables from the store. Pre: N_Layers >= 1.
    // Throws std::bad_alloc for a formula too large to number in 32 bits, or
    // whose table of layers by vertices would be. A filter (the caller's,
    // used during construction only) leaves out the cells it refuses.
    sDirectLayout(const sMultirobotInstance& instance, sInt_32 N_Layers, sInt_32 corridor,
                  sVariableStore_CNF& store, const sCellFilter* filter = nullptr,
                  sDirectPositions positions = sDirectPositions::EXACTLY_ONE);

    // The visible variables such a layout would have, counted without storing
    // them: two breadth-first searches per robot.
    static sInt_64 count_VisibleVariables(const sMultirobotInstance& instance, sInt_32 N_Layers, sInt_32 corridor,
                                          const sCellFilter* filter = nullptr);

    sInt_32 get_LayerCount() const { return m_N_Layers; }
    sInt_32 get_RobotCount() const { return m_N_Robots; }
    sInt_32 get_VertexCount() const { return m_N_Vertices; }
    sInt_32 get_Corridor() const { return m_corridor; }
    sDirectPositions get_Positions() const { return m_positions; }

    // Visible variables, and all variables once the writer reserved the hidden ones.
    sInt_32 get_VisibleCount() const { return sInt_32(m_vertices.size()); }
    sInt_32 get_HiddenCount() const { return m_hidden_Count; }
    sInt_32 get_FirstVariable() const { return m_first_Variable; }
    sInt_32 get_LastVariable() const { return m_first_Variable + get_VisibleCount() + m_hidden_Count - 1; }

    // The candidate vertices of robot r (1 ... R) at layer t, increasing;
    // x(r, vertex at position p, t) is get_Variable(begin + p).
    sInt_32 get_GroupBegin(sInt_32 robot_id, sInt_32 layer) const { return m_groups[group_Of(robot_id, layer)]; }
    sInt_32 get_GroupEnd(sInt_32 robot_id, sInt_32 layer) const { return m_groups[group_Of(robot_id, layer) + 1]; }
    sInt_32 get_Vertex(sInt_32 position) const { return m_vertices[position]; }
    sInt_32 get_Variable(sInt_32 position) const { return m_first_Variable + position; }
    // x(r, v, t), or 0 when the robot cannot stand there then.
    sInt_32 find_Variable(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const;

    // The positions that may occupy vertex v at layer t, in robot order.
    sInt_32 get_OccupantBegin(sInt_32 vertex_id, sInt_32 layer) const
    {
        return m_occupant_Offsets[size_t(layer) * (m_N_Vertices + 1) + vertex_id];
    }
    sInt_32 get_OccupantEnd(sInt_32 vertex_id, sInt_32 layer) const
    {
        return m_occupant_Offsets[size_t(layer) * (m_N_Vertices + 1) + vertex_id + 1];
    }
    sInt_32 get_Occupant(sInt_32 index) const { return m_occupants[index]; }
    // Member j (0 ...) of the occupancy chain of (v, t), a hidden variable
    // or, for the shared first member, the first occupant's own; the last is
    // o(v, t).
    sInt_32 get_OccupancyChain(sInt_32 vertex_id, sInt_32 layer, sInt_32 member) const
    {
        if (member < get_SharedMembers())
        {
            return get_Variable(m_occupants[get_OccupantBegin(vertex_id, layer)]);
        }
        return m_first_Variable + get_VisibleCount() + m_occupancy_Chain_Offsets[cell_Of(vertex_id, layer)] + member -
               get_SharedMembers();
    }
    // Leading members of an occupancy chain that are occupants' variables (0 or 1).
    sInt_32 get_SharedMembers() const { return m_positions == sDirectPositions::AT_LEAST_ONE ? 1 : 0; }
    // o(v, t), or 0 when no robot can stand on v at t.
    sInt_32 get_Occupancy(sInt_32 vertex_id, sInt_32 layer) const;
    // Member j (0 ... m - 2) of robot r's at-most-one chain at layer t.
    // Pre: EXACTLY_ONE positions.
    sInt_32 get_RobotChain(sInt_32 robot_id, sInt_32 layer, sInt_32 member) const
    {
        return m_first_Variable + get_VisibleCount() + m_occupancy_Chain_Offsets.back() +
               m_chain_Offsets[group_Of(robot_id, layer)] + member;
    }

    // The neighbours of a vertex in neighbour order, without loops and repeats.
    sInt_32 get_NeighborBegin(sInt_32 vertex_id) const { return m_neighbor_Offsets[vertex_id]; }
    sInt_32 get_NeighborEnd(sInt_32 vertex_id) const { return m_neighbor_Offsets[vertex_id + 1]; }
    sInt_32 get_Neighbor(sInt_32 index) const { return m_neighbors[index]; }

    // The plan a model describes: each robot follows its true variables from
    // its start, staying where it can and otherwise taking the first true
    // neighbour. values[v] is variable v's value (missing ones are false).
    // False (and the solution untouched) when the model holds no such walk
    // for some robot. The moves of a step are in robot order.
    bool decode_Solution(const std::vector<bool>& values, sMultirobotSolution& solution) const;

    // Readable name of a variable of this layout: robot_at_r^v/t,
    // occupied_v^t, occupancy_chain_v^t/j, robot_chain_r^t/j; "" for others.
    std::string calc_Name(sInt_32 variable) const;

private:
    // Working rows of one robot's candidates.
    struct Scratch
    {
        explicit Scratch(sInt_32 N_Layers) : m_layer_Counts(size_t(N_Layers) + 1) {}
        std::vector<sInt_32> m_from_Start, m_to_Goal, m_queue, m_candidates;
        std::vector<sInt_32> m_layer_Counts; // candidates per layer, one spare entry
    };

    // The neighbours only, for counting.
    sDirectLayout(const sMultirobotInstance& instance, sInt_32 N_Layers, sInt_32 corridor, const sCellFilter* filter);

    size_t group_Of(sInt_32 robot_id, sInt_32 layer) const { return size_t(robot_id - 1) * m_N_Layers + layer; }
    size_t cell_Of(sInt_32 vertex_id, sInt_32 layer) const { return size_t(layer) * (m_N_Vertices + 1) + vertex_id; }
    // The robot's candidate vertices, their distances and their count per
    // layer into scratch; returns the count over all layers.
    sInt_64 count_Candidates(const sMultirobotInstance& instance, sInt_32 robot_id, Scratch& scratch) const;
    void build_Neighbors(const sUndirectedGraph& graph);
    void build_Groups(const sMultirobotInstance& instance);
    void build_Occupants();

private:
    sInt_32 m_N_Layers;
    sInt_32 m_N_Robots;
    sInt_32 m_N_Vertices;
    sInt_32 m_corridor;
    sDirectPositions m_positions;
    sInt_32 m_first_Variable;
    sInt_32 m_hidden_Count;
    const sCellFilter* m_filter; // during construction only

    std::vector<sInt_32> m_neighbor_Offsets;
    std::vector<sInt_32> m_neighbors;

    // Vertex of every visible variable, in variable order.
    std::vector<sInt_32> m_vertices;
    // First position of every (robot, layer) group, and one past the last.
    std::vector<sInt_32> m_groups;
    // First member of every group's at-most-one chain among the robot chains.
    std::vector<sInt_32> m_chain_Offsets;
    // Positions by (layer, vertex), robots increasing within each.
    std::vector<sInt_32> m_occupant_Offsets;
    std::vector<sInt_32> m_occupants;
    // First hidden member of every (layer, vertex) occupancy chain, by the
    // same index as m_occupant_Offsets.
    std::vector<sInt_32> m_occupancy_Chain_Offsets;
};

} // namespace sMovra

#endif
