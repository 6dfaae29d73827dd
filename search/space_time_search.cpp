/*
 * Does the bookkeeping of one best-first search: reset_Search, then open_Start, then pop_Open and
 * produce_State in turn, with open_State for the successors to be kept.
 */
#include "search/space_time_search.h"

namespace sMovra
{

void sSpaceTimeSearch::reset_Search()
{
    m_open_States.clear();
    m_open_Queue.clear_Queue();
    m_known_States.clear_Keys();
    m_production_Moves.clear_Moves();
}

void sSpaceTimeSearch::open_Start(sInt_32 vertex_id, sInt_32 cost)
{
    m_known_States.insert_Key(make_Key(vertex_id, 0));
    open_State(StateRecord{vertex_id, 0, cost, -1});
}

sSpaceTimeSearch::StateRecord sSpaceTimeSearch::produce_State(const StateRecord& parent, sInt_32 robot_id,
                                                              sInt_32 vertex_id, sInt_32 cost)
{
    sInt_32 production = m_production_Moves.add_Move(
        parent.m_production, sMultirobotSolution::Move(robot_id, parent.m_vertex_id, vertex_id));
    m_known_States.insert_Key(make_Key(vertex_id, parent.m_step + 1));
    return StateRecord{vertex_id, parent.m_step + 1, cost, production};
}

void sSpaceTimeSearch::open_State(const StateRecord& state)
{
    // The index is taken before the append: the third state opened gets number 2.
    m_open_Queue.push_State(state.m_cost, static_cast<sUInt_32>(m_open_States.size()));
    m_open_States.push_back(state);
}

// Returned by value, since a later open_State may move the records; the queue must not be empty.
sSpaceTimeSearch::StateRecord sSpaceTimeSearch::pop_Open()
{
    return m_open_States[m_open_Queue.pop_State()];
}

} // namespace sMovra
