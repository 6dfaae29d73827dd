#ifndef MOVRA_SEARCH_SPACE_TIME_SEARCH_H
#define MOVRA_SEARCH_SPACE_TIME_SEARCH_H

#include "search/key_hash_set.h"
#include "search/open_queue.h"
#include "search/production_moves.h"

#include <vector>

namespace sMovra
{

// The open list, the known states and the production moves of one robot's
// search over (vertex, step) pairs, shared by the robot-by-robot planners.
// States come out by smallest key and, among equal keys, in the order they
// were opened; a (vertex, step) pair is generated at most once per search.
class sSpaceTimeSearch
{
public:
    struct StateRecord
    {
        sInt_32 m_vertex_id;
        sInt_32 m_step;       // time at which the robot stands on the vertex, from 0
        sInt_32 m_cost;       // the ranking key
        sInt_32 m_production; // number of the move that produced it, -1 for the start
    };

    // Forgets the previous robot's search.
    void reset_Search();
    // Opens the start state (vertex, step 0) with the given key.
    void open_Start(sInt_32 vertex_id, sInt_32 cost);
    // Whether (vertex, step) was generated in this search (open or expanded).
    bool is_Known(sInt_32 vertex_id, sInt_32 step) const
    {
        return m_known_States.contains_Key(make_Key(vertex_id, step));
    }
    // The successor (vertex, parent step + 1) reached by robot_id's move from
    // the parent's vertex (a wait when it is the same vertex), with its
    // production move recorded; marks it known but does not open it.
    StateRecord produce_State(const StateRecord& parent, sInt_32 robot_id, sInt_32 vertex_id, sInt_32 cost);
    void open_State(const StateRecord& state);
    bool has_Open() const { return !m_open_Queue.is_Empty(); }
    // States opened in this search, expanded ones included.
    sUInt_64 get_StateCount() const { return m_open_States.size(); }
    // Removes and returns the first state in expansion order.
    StateRecord pop_Open();
    // The moves leading from the start to the state, in chronological order.
    void collect_Moves(const StateRecord& state, std::vector<sMultirobotSolution::Move>& moves) const
    {
        m_production_Moves.collect_Moves(state.m_production, moves);
    }

private:
    static sUInt_64 make_Key(sInt_32 vertex_id, sInt_32 step)
    {
        return (static_cast<sUInt_64>(static_cast<sUInt_32>(step)) << 32) | static_cast<sUInt_32>(vertex_id);
    }

    std::vector<StateRecord> m_open_States; // every opened state, index = opening order
    sOpenQueue m_open_Queue;
    sKeyHashSet m_known_States;
    sProductionMoves m_production_Moves;
};

} // namespace sMovra

#endif
