#ifndef MOVRA_SEARCH_ASTAR_HEURISTIC_H
#define MOVRA_SEARCH_ASTAR_HEURISTIC_H

#include "graph/distance_table.h"
#include "multirobot/multirobot_instance.h"

#include <string>
#include <vector>

namespace sMovra
{

// Estimate of the remaining effort, used by the A* family of solvers. Owned by
// the caller; solvers only point to it and call setup_Instance on it from their
// own setup_Instance. Both estimates read only the robot locations; robots are
// 1..N with N the length of the locations array minus one.
class sAstarHeuristic
{
public:
    virtual ~sAstarHeuristic() {}

    // Prepares whatever the estimates need for this instance.
    virtual void setup_Instance(const sMultirobotInstance& instance) = 0;
    // Estimate for one robot standing on vertex_id whose goal is goal_vertex_id.
    virtual sInt_32 calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const = 0;
    // Estimate for a whole arrangement against the goal arrangement.
    virtual sInt_32 calc_Heuristic(const sRobotArrangement& current, const sRobotArrangement& goal) const = 0;
};

// Always 0: the solvers then expand states in the order they were generated.
class sAstarHeuristic_Trivial : public sAstarHeuristic
{
public:
    void setup_Instance(const sMultirobotInstance& instance) override;
    sInt_32 calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const override;
    sInt_32 calc_Heuristic(const sRobotArrangement& current, const sRobotArrangement& goal) const override;
};

// Number of misplaced robots (1 or 0 for a single robot). An arrangement
// without even the placeholder location gives -1.
class sAstarHeuristic_Placement : public sAstarHeuristic
{
public:
    void setup_Instance(const sMultirobotInstance& instance) override;
    sInt_32 calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const override;
    sInt_32 calc_Heuristic(const sRobotArrangement& current, const sRobotArrangement& goal) const override;
};

// Hop distances to the goal: for one robot its distance, for an arrangement the
// sum over the robots. An unreachable goal contributes -1 like any distance.
class sAstarHeuristic_Distance : public sAstarHeuristic
{
public:
    // Forgets the previous instance's distances and computes the rows of the
    // robots' goals; any other row is computed when an estimate or the print
    // first needs it.
    void setup_Instance(const sMultirobotInstance& instance) override;
    sInt_32 calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const override;
    sInt_32 calc_Heuristic(const sRobotArrangement& current, const sRobotArrangement& goal) const override;

    // Prints the matrix to standard output: a header line of column numbers,
    // then one line per row; every number is followed by a tab. An empty
    // matrix prints the title and an empty header line.
    void to_String_matrix(const std::string& indent) const;

    // Row i, column j: hops from vertex i to vertex j, -1 when unreachable;
    // one row per vertex of the instance last set up.
    sDistanceTable m_distance_Matrix;
};

} // namespace sMovra

#endif
