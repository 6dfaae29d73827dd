#ifndef MOVRA_SEARCH_CONSTRAINT_TREE_H
#define MOVRA_SEARCH_CONSTRAINT_TREE_H

#include "foundation/definitions.h"

#include <vector>

namespace sMovra
{

// The low-level search of the configuration planner: for every high-level
// node a tree of constraints "robot r goes to vertex v", grown breadth first
// and handed out in that order. A constraint stands for itself and every
// constraint on the way to its root (the empty constraint), so a node at
// depth d fixes d robots. All constraints of all nodes live in one array and
// refer to each other by number; nothing is allocated per constraint.
class sConstraintTree
{
public:
    struct Constraint
    {
        sInt_32 m_parent; // -1 for the root
        sInt_32 m_next;   // next constraint in its node's queue, -1 for none
        sInt_32 m_robot;
        sInt_32 m_vertex;
        sInt_32 m_depth; // number of robots fixed, the root's 0
    };

    // Forgets every node and constraint.
    void reset_Tree();
    // Gives high-level node `node` (numbered 0, 1, 2, ... in order) its root
    // constraint. Pre: node is the number of nodes opened so far.
    void open_Node(sInt_32 node);
    bool has_Pending(sInt_32 node) const { return m_queue_Heads[node] >= 0; }
    // Removes and returns the node's first pending constraint. Pre: has_Pending(node).
    sInt_32 pop_Pending(sInt_32 node);
    // Queues the constraint "robot goes to vertex" below parent for the node.
    void add_Child(sInt_32 node, sInt_32 parent, sInt_32 robot, sInt_32 vertex);

    const Constraint& get_Constraint(sInt_32 number) const { return m_Constraints[number]; }
    // Calls fix(robot, vertex) for the constraint and each of its ancestors but the root.
    template <typename Fix> void visit_Fixed(sInt_32 number, const Fix& fix) const
    {
        for (; m_Constraints[number].m_parent >= 0; number = m_Constraints[number].m_parent)
        {
            fix(m_Constraints[number].m_robot, m_Constraints[number].m_vertex);
        }
    }
    // Bytes held, for measurements.
    sUInt_64 get_MemoryBytes() const;

private:
    sInt_32 append_Constraint(sInt_32 node, const Constraint& constraint);

    std::vector<Constraint> m_Constraints;
    std::vector<sInt_32> m_queue_Heads; // per node: first pending constraint, -1 when none
    std::vector<sInt_32> m_queue_Tails; // per node: last queued constraint
};

} // namespace sMovra

#endif
