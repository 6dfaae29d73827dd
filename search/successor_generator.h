#ifndef MOVRA_SEARCH_SUCCESSOR_GENERATOR_H
#define MOVRA_SEARCH_SUCCESSOR_GENERATOR_H

#include "graph/neighbor_table.h"

#include <vector>

namespace sMovra
{

// One step of the configuration planner, found greedily: robots in priority
// order each take the neighbour that brings them nearest to their goal, and a
// robot in the way is asked to make room (priority inheritance). The step
// obeys the toolkit's movement model: a robot waits or moves to a neighbour
// that is vacant at the start of the step, two robots never end on one
// vertex, so no robot follows another. A robot asked to make room that cannot
// move asks on in turn; the robot next to a vacant vertex moves, the others
// wait, and the vacancy travels back one vertex a step.
//
// Robots are 0 ... R - 1 here. Use: begin_Successor, fix_Robot for each
// constraint, complete_Successor, end_Successor.
class sSuccessorGenerator
{
public:
    // goal_rows[r] is robot r's goal row of a distance table (hops to the
    // goal from every vertex). Both stay the caller's and must outlive the use.
    void setup_Generator(const sNeighborTable& neighbor_table, const std::vector<const sInt_32*>& goal_rows,
                         sUInt_64 seed);

    // Starts a successor of the configuration (one vertex per robot), no robot fixed yet.
    void begin_Successor(const sInt_32* from);
    // Fixes the robot's vertex in the successor. Pre: the vertex is one of
    // the robot's choices (list_Choices), so only another fixed robot on the
    // same vertex conflicts; then the answer is false.
    bool fix_Robot(sInt_32 robot, sInt_32 vertex);
    // The vertices an unfixed robot may take in the successor, waiting first,
    // that no fixed robot has taken.
    void list_Choices(sInt_32 robot, std::vector<sInt_32>& choices) const;
    // Decides every robot not fixed, in the given order (highest priority
    // first), and writes the successor into `to`. The move model leaves every
    // robot the choice of waiting, so a successor always exists.
    void complete_Successor(const sInt_32* order, sInt_32* to);
    // Clears the marks of this successor; call before the next begin_Successor.
    void end_Successor();

    // A random number for the caller's own tie-breaking, from the same sequence.
    sUInt_64 draw_Random();

private:
    // Decides robot (and, asking for room, maybe others); true when it moved,
    // or waits for a vacancy that another robot opens in this step. A robot
    // asked for room by a requester (-1: none) may not simply wait.
    bool decide_Robot(sInt_32 robot, sInt_32 requester);
    void sort_Candidates(sInt_32 robot, bool must_leave);

    const sNeighborTable* m_neighbor_Table = nullptr;
    std::vector<const sInt_32*> m_goal_Rows;
    sUInt_64 m_random_State = 0;

    const sInt_32* m_from = nullptr;
    std::vector<sInt_32> m_Occupants; // per vertex: robot + 1 standing there at the start, 0 for none
    std::vector<sInt_32> m_Holders;   // per vertex: robot + 1 entering it in this step, 0 for none
    std::vector<sInt_32> m_Next;      // per robot: its vertex in the successor, -1 while undecided
    // Candidate vertices with their sort keys, one block of slots per depth of asking.
    struct Candidate
    {
        sUInt_64 m_key;
        sInt_32 m_vertex;
    };
    std::vector<Candidate> m_Candidates;
    sInt_32 m_candidate_Top = 0;
};

} // namespace sMovra

#endif
