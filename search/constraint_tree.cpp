/*
 * Keeps one first-in, first-out queue of constraints per high-level node, threaded by number
 * through a single shared array. Popping only moves the queue's head; the constraint stays in the
 * array, so children added later can still name it as their parent and walk up to the root.
 */
#include "search/constraint_tree.h"

namespace sMovra
{

void sConstraintTree::reset_Tree()
{
    m_Constraints.clear();
    m_queue_Heads.clear();
    m_queue_Tails.clear();
}

void sConstraintTree::open_Node(sInt_32 node)
{
    m_queue_Heads.push_back(-1);
    m_queue_Tails.push_back(-1);
    append_Constraint(node, Constraint{-1, -1, -1, -1, 0});
}

sInt_32 sConstraintTree::pop_Pending(sInt_32 node)
{
    sInt_32 number = m_queue_Heads[node];
    m_queue_Heads[node] = m_Constraints[number].m_next;
    return number;
}

void sConstraintTree::add_Child(sInt_32 node, sInt_32 parent, sInt_32 robot, sInt_32 vertex)
{
    append_Constraint(node, Constraint{parent, -1, robot, vertex, m_Constraints[parent].m_depth + 1});
}

sInt_32 sConstraintTree::append_Constraint(sInt_32 node, const Constraint& constraint)
{
    sInt_32 number = static_cast<sInt_32>(m_Constraints.size());
    m_Constraints.push_back(constraint);
    // The queue is new or has been emptied. Its tail may then still name a popped constraint, so
    // the head is set instead of linking from there.
    if (m_queue_Heads[node] < 0)
    {
        m_queue_Heads[node] = number;
    }
    else
    {
        m_Constraints[m_queue_Tails[node]].m_next = number;
    }
    m_queue_Tails[node] = number;
    return number;
}

sUInt_64 sConstraintTree::get_MemoryBytes() const
{
    return m_Constraints.capacity() * sizeof(Constraint) +
           (m_queue_Heads.capacity() + m_queue_Tails.capacity()) * sizeof(sInt_32);
}

} // namespace sMovra
