#ifndef MOVRA_IMPROVE_DIRECT_FORMULA_H
#define MOVRA_IMPROVE_DIRECT_FORMULA_H

// One direct formula of an instance in the linked SAT solver, asked again
// and again: under assumptions that robots have arrived by some layer, or
// that their arrivals add up to at most a sum, and across calls cut short
// by a deadline (the solver keeps what it learnt, so a later call goes on
// where the last one stopped).

#include "cnf/variable_store.h"
#include "encoding/cell_filter.h"
#include "encoding/cost_counter.h"
#include "encoding/direct_layout.h"
#include "multirobot/multirobot_instance.h"
#include "sat/linked_sat_solver.h"

#include <memory>
#include <vector>

namespace sMovra
{

class sDirectFormula
{
public:
    // The formula of the instance for layer_count layers (makespan
    // layer_count - 1), with the corridor (sDirectLayout::NO_CORRIDOR for
    // none) and the filter (may be null), straight into a new solver.
    // While clauses go in the intake limits are watched: once one is reached
    // the formula stays incomplete (is_Complete false) and is not to be asked.
    // Throws std::bad_alloc for a formula too large to number.
    sDirectFormula(const sMultirobotInstance& instance, sInt_32 layer_count, sInt_32 corridor,
                   const sCellFilter* filter, const sSATLimits& intake);

    bool is_Complete() const { return !m_solver.is_Closed(); }
    sInt_32 get_LayerCount() const { return m_layout->get_LayerCount(); }
    sInt_64 get_VariableCount() const { return m_layout->get_LastVariable(); }

    // Appends the literals "robot r (1 ... R) stands on its goal at every
    // layer from `layer` on"; false (nothing appended) when the layout has no
    // such cell, so that no plan can have it arrive so early.
    bool assume_Arrival(sInt_32 robot_id, sInt_32 goal_id, sInt_32 layer, std::vector<sInt_32>& assumptions) const;

    // Adds a counter over the arrivals of the robots (robot_ids[k], 1 ... R,
    // stands on goal_ids[k] at the last layer; a robot's arrival is the
    // first layer from which it stays there) that allows sums up to the
    // least they can be plus cap. Returns that least sum (each robot's
    // earliest layer on its goal by the layout). Once per formula.
    sInt_32 add_ArrivalCounter(const std::vector<sInt_32>& robot_ids, const std::vector<sInt_32>& goal_ids,
                               sInt_32 cap);
    // After add_ArrivalCounter: appends the literal "the arrivals add up to
    // at most sum"; false (nothing appended) when sum is below the least.
    // Pre: sum is at most the least plus cap.
    bool assume_ArrivalSum(sInt_32 sum, std::vector<sInt_32>& assumptions) const;

    sSATSolver::Answer solve(const std::vector<sInt_32>& assumptions, const sSATLimits& limits);

    // After SATISFIABLE: robot r's vertex at every layer, at index r - 1.
    std::vector<std::vector<sInt_32>> get_Walks() const;

private:
    sLinkedSATSolver m_solver;
    std::shared_ptr<const sDirectLayout> m_layout;
    sVariableStore_CNF m_variables; // numbers beyond the layout's, for counters
    std::unique_ptr<sCostCounter> m_arrivals;
    sInt_32 m_least_Sum = 0;
};

} // namespace sMovra

#endif
