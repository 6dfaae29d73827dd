#ifndef MOVRA_SEARCH_SUCCESSOR_GENERATOR_H
#define MOVRA_SEARCH_SUCCESSOR_GENERATOR_H

#include "foundation/split_mix64.h"
#include "graph/neighbor_table.h"

#include <vector>

namespace sMovra
{

// One step of the configuration planner, found greedily: robots in priority
// order each take the neighbour nearest to their goal, and a robot in the way
// is asked to make room (priority inheritance).
//
// Two rules for a step. In the toolkit's own (vacant) rule a robot waits or
// enters a vertex vacant at the start of the step. A robot asked for room
// that has no vacant neighbour asks on in turn: the robot next to a vacancy
// moves, the others wait, and the vacancy travels back one vertex a step.
// A robot whose ways on are all held by robots that stay, also once those it
// asked for room there could not make it, goes round that jam instead of
// waiting. A robot asked for room steps out of the requester's
// way, unless it goes that way too and further on: then it leads, so robots
// bound into one aisle enter it deeper goal first. Of equally good vertices
// a robot takes the one with more ways on nearer its goal, then the one with
// fewer robots around it; only then do ties go by the seed.
// Under the following rule a robot may also enter the vertex another leaves
// in the same step (never around a cycle, so no swaps or rotations): whole
// chains move at once, which takes several steps of the toolkit's model once
// pulled apart. The planner uses it sparingly, where the vacant rule makes no
// headway. Under both rules two robots meeting head-on in a corridor pass
// each other at the nearest branching: the one that would only push the
// other the wrong way backs off, pulling the other behind it; in the vacant
// rule that pull is the one exception, a chain of two.
//
// Robots are 0 ... R - 1 here. Use: begin_Successor, fix_Robot for each
// constraint, complete_Successor, end_Successor.
class sSuccessorGenerator
{
public:
    // goals[r] is robot r's goal vertex and goal_rows[r] the hops from every
    // vertex to it. The table and the rows stay the caller's.
    void setup_Generator(const sNeighborTable& neighbor_table, const std::vector<sInt_32>& goals,
                         const std::vector<const sInt_32*>& goal_rows, sUInt_64 seed);

    // Starts a successor of the configuration (one vertex per robot, kept by
    // the caller until end_Successor) under the chosen rule; no robot fixed.
    void begin_Successor(const sInt_32* from, bool following);
    // Fixes the robot's vertex in the successor. Pre: the vertex is one of the
    // robot's choices (list_Choices) after the robots fixed so far.
    void fix_Robot(sInt_32 robot, sInt_32 vertex);
    // The vertices a robot not fixed yet may take in the successor, waiting
    // first; each keeps the fixed robots' vertices apart.
    void list_Choices(sInt_32 robot, std::vector<sInt_32>& choices) const;
    // Decides every robot not fixed, in the given order (highest priority
    // first), and writes the successor into `to`. False when the fixed robots
    // allow none (only under the following rule, where they may close a cycle).
    bool complete_Successor(const sInt_32* order, sInt_32* to);
    // Steps of the toolkit's model that the successor takes: its longest
    // chain of robots entering vertices left in the same step, 1 without any.
    sInt_32 get_StepCount() const { return m_step_Count; }
    // Clears the marks of this successor; due before the next begin_Successor.
    void end_Successor();

    // A random number for the caller's own tie-breaking, from the same sequence.
    sUInt_64 draw_Random();

private:
    struct Candidate
    {
        sUInt_64 m_key;
        sInt_32 m_vertex;
    };

    // Decides the robot and, asking for room, maybe others. True when it
    // moved, or waits for room that another robot makes in this step; a robot
    // asked for room by a requester (-1: none) may not just wait.
    bool decide_Robot(sInt_32 robot, sInt_32 requester);
    // Pushes the robot's candidate vertices, best first, above m_candidate_Top.
    void push_Candidates(sInt_32 robot, sInt_32 requester);
    void take_Vertex(sInt_32 robot, sInt_32 vertex);
    // No neighbour nearer to the robot's goal is free, held by a robot that
    // may still be asked, or left in this step: the robot stands in a jam.
    bool is_Jammed(sInt_32 robot) const;
    // Ranks ties between equal candidates, less first (below 256): the vertex
    // with more neighbours nearer the robot's goal, which keeps more ways on
    // open, then the one with fewer robots around it at the start of the step.
    sUInt_64 rank_Room(sInt_32 robot, sInt_32 vertex) const;
    // Robots not decided yet that would come nearer to their goals on the
    // vertex, the robot aside (at most 7).
    sUInt_64 count_Contenders(sInt_32 robot, sInt_32 vertex) const;
    // The robot to pull behind this one instead of pushing it the wrong way,
    // -1 for none; pull_vertex receives where it goes.
    sInt_32 find_Swap(sInt_32 robot, sInt_32 best, sInt_32& pull_vertex) const;
    // Pushing the puller on from its vertex along the pusher's way finds no
    // place to step aside before it hurts both.
    bool is_SwapRequired(sInt_32 pusher, sInt_32 puller, sInt_32 pusher_vertex, sInt_32 puller_vertex) const;
    // Backing off from the pusher's vertex, away from the puller's, reaches a branching.
    bool is_SwapPossible(sInt_32 puller_vertex, sInt_32 pusher_vertex) const;
    // Neighbours of the vertex other than `entry` that a robot could move on
    // to (a dead end holding a robot on its goal does not count); `exit` gets one.
    sInt_32 count_Exits(sInt_32 vertex, sInt_32 entry, sInt_32& exit) const;
    // Measures the chains into m_step_Count; false for a cycle.
    bool measure_Chains();
    sInt_32 get_Degree(sInt_32 vertex) const
    {
        return static_cast<sInt_32>(m_neighbor_Table->end_Neighbors(vertex) -
                                    m_neighbor_Table->begin_Neighbors(vertex));
    }

    const sNeighborTable* m_neighbor_Table = nullptr;
    std::vector<sInt_32> m_Goals;
    std::vector<const sInt_32*> m_goal_Rows;
    sSplitMix64 m_random{0};

    const sInt_32* m_from = nullptr;
    bool m_following = false;
    sInt_32 m_step_Count = 1;
    std::vector<sInt_32> m_Occupants; // per vertex: robot + 1 standing there at the start, 0 for none
    std::vector<sInt_32> m_Holders;   // per vertex: robot + 1 ending there, 0 for none yet
    std::vector<sInt_32> m_Next;      // per robot: its vertex in the successor, -1 while undecided
    std::vector<char> m_in_Asking;    // per robot: on the current chain of requests
    std::vector<sInt_32> m_chain_Lengths;
    std::vector<sInt_32> m_Chain;
    // One block of candidates per robot on the chain of requests.
    std::vector<Candidate> m_Candidates;
    sInt_32 m_candidate_Top = 0;
};

} // namespace sMovra

#endif
