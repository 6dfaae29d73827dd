#ifndef MOVRA_ENCODING_DIFFERENTIAL_ENCODING_H
#define MOVRA_ENCODING_DIFFERENTIAL_ENCODING_H

// Robot-centred encoding: the vertex of each robot at each layer. The
// heuristic form replaces the movement clauses of positions that no plan of
// the given length can visit by one exclusion clause each.

#include <vector>

#include "encoding/encoding_layout.h"

namespace sMovra
{

class sDifferentialEncoding
{
public:
    // Lays out and registers "robot_location". With heuristic set, positions
    // are judged by hop distances from the start and to the goal of a robot.
    sDifferentialEncoding(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                          bool heuristic = false);

    template <typename Pass>
    void visit_Constraints(Pass& pass) const
    {
        for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
        {
            for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
            {
                pass.add_Alignment(m_locations.get(robot_id, layer));
            }
        }
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            pass.add_AllDifferenceConstraint(m_layer_Locations[layer]);
        }
        for (sInt_32 next = 1; next < m_N_Layers; ++next)
        {
            sInt_32 layer = next - 1;
            for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
            {
                pass.add_DifferenceConstraint(m_locations.get(robot_id, next), collect_Others(robot_id, layer));

                // Case-split operands depend on the degree only, so each width is built once.
                std::vector<sStateOperands> split_Operands(m_max_Degree + 1);
                for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
                {
                    if (is_Excluded(robot_id, layer, vertex_id))
                    {
                        pass.add_Disequality(m_locations.get(robot_id, layer), vertex_id);
                        continue;
                    }
                    sInt_32 degree = static_cast<sInt_32>(m_split_Values[vertex_id].size()) - 2;
                    sStateOperands& operands = split_Operands[degree];
                    if (operands.empty())
                    {
                        operands.push_back(m_locations.get(robot_id, layer));
                        operands.insert(operands.end(), degree + 1, m_locations.get(robot_id, next));
                    }
                    pass.add_CaseSplitting(operands, m_split_Values[vertex_id]);
                }
            }
        }
        for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
        {
            pass.add_Equality(m_locations.get(robot_id, 0), m_initial_Locations[robot_id]);
        }
        for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
        {
            pass.add_Equality(m_locations.get(robot_id, m_N_Layers - 1), m_goal_Locations[robot_id]);
        }
    }

private:
    // loc(r, layer) of every robot r other than the given one, in robot order.
    sStateOperands collect_Others(sInt_32 robot_id, sInt_32 layer) const;
    bool is_Excluded(sInt_32 robot_id, sInt_32 layer, sInt_32 vertex_id) const;

private:
    sInt_32 m_N_Layers;
    sInt_32 m_N_Vertices;
    sInt_32 m_N_Robots;
    sInt_32 m_max_Degree;
    std::vector<sInt_32> m_initial_Locations;
    std::vector<sInt_32> m_goal_Locations;
    sLayeredStateOperands m_locations;
    std::vector<sStateOperands> m_layer_Locations;
    // v, v and then v's neighbours in neighbour order: the values of the case split at v.
    std::vector<std::vector<sInt_32>> m_split_Values;
    // Hop distances of every vertex from the start and to the goal of each
    // robot (indexed by robot, then vertex); empty unless the encoding is
    // heuristic, and for a robot without a start or a goal vertex.
    std::vector<std::vector<sInt_32>> m_start_Distances;
    std::vector<std::vector<sInt_32>> m_goal_Distances;
};

} // namespace sMovra

#endif
