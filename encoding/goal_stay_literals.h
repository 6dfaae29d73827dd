#ifndef MOVRA_ENCODING_GOAL_STAY_LITERALS_H
#define MOVRA_ENCODING_GOAL_STAY_LITERALS_H

// "Robot r stands on its goal at layer t and stays there to the last layer",
// g(r, t), over a direct encoding's layout: the literals that costs and
// makespans are bounded with. A robot's cost is the number of layers before
// the first t with g(r, t); "makespan at most m" is g(r, m) for every robot.
//
// The clauses tie g exactly to the plan: g(r, t) holds if and only if x(r,
// goal, t) and g(r, t + 1) do; at the last layer g is x(r, goal, t) itself.
// Only layers where the layout lets r stand on its goal get a variable; at
// earlier ones g is false.

#include <vector>

#include "cnf/clause_sink.h"
#include "cnf/variable_store.h"
#include "encoding/direct_layout.h"
#include "foundation/definitions.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

class sGoalStayLiterals
{
public:
    // Numbers the literals from the store and hands their clauses to the
    // sink. Pre: the layout is the instance's, with at least one layer.
    sGoalStayLiterals(const sMultirobotInstance& instance, const sDirectLayout& layout, sVariableStore_CNF& store,
                      sClauseSink& sink);

    // The first layer at which robot r (1 ... R) may stand on its goal; the
    // layer count when it never may.
    sInt_32 get_FirstLayer(sInt_32 robot_id) const { return m_first_Layers[robot_id]; }

    // g(r, t) for 0 <= t < the layer count; 0 when it is false by the layout
    // (t before the first layer).
    sInt_32 get_Literal(sInt_32 robot_id, sInt_32 layer) const;

private:
    sInt_32 m_N_Layers;
    std::vector<sInt_32> m_first_Layers;
    // Where each robot's literals begin, in one run of variables per robot.
    std::vector<sInt_32> m_first_Variables;
};

} // namespace sMovra

#endif
