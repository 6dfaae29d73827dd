#ifndef MOVRA_SEARCH_MULTIROBOT_SOLVER_H
#define MOVRA_SEARCH_MULTIROBOT_SOLVER_H

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "search/search_limits.h"

namespace sMovra
{

// Common base of the search solvers. Calling order: construct, the solver's own
// setup_Solver(parameters), setup_Instance(instance), solve_Instance(solution)
// with an empty solution. One object serves one instance.
class sMultirobotSolver
{
public:
    sMultirobotSolver() : m_expansion_Count(0) {}
    // Solvers are handed around through this base, so they must be deletable through it.
    virtual ~sMultirobotSolver() {}

    // Does nothing; solvers with parameters add their own overload.
    virtual void setup_Solver() {}
    // Keeps a private copy of the instance's graph and arrangements.
    virtual void setup_Instance(const sMultirobotInstance& instance);
    // True when a solution was found and its moves were added to solution.
    virtual bool solve_Instance(sMultirobotSolution& solution) = 0;

    // Bounds of the next solve_Instance; set before it, like setup_Solver.
    void set_Limits(const sSearchLimits& limits) { m_limits = limits; }
    // How the last solve_Instance ended.
    sSearchOutcome get_Outcome() const { return m_outcome; }

    sMultirobotInstance m_instance;
    // States expanded by the last solve_Instance, for measurements.
    sUInt_64 m_expansion_Count;
    sSearchLimits m_limits;
    // Set by solve_Instance; solvers that do not tell report GAVE_UP for false.
    sSearchOutcome m_outcome = sSearchOutcome::GAVE_UP;

protected:
    // Expansions between two looks at the clock and the interruption.
    static constexpr sUInt_64 CHECK_PERIOD = 1024;

    // Starts the count of expansions for a new solve_Instance.
    void begin_Search();
    // Asked before each expansion, which m_expansion_Count counts afterwards:
    // true when the search must stop, m_outcome then telling why. The deadline,
    // interruptions and the cut (m_limits.m_cut, as TIME_LIMIT) are asked every 1024 expansions (the first one
    // included), which costs nothing next to the expansions; the state cap
    // (stored_states against m_limits.m_max_States) every time.
    bool is_LimitReached(sUInt_64 stored_states);
    // Ends the search for a limit of the solver's own: end_Search keeps the outcome.
    void stop_Search(sSearchOutcome outcome);
    bool is_Stopped() const { return m_limit_Reached; }
    // What solve_Instance returns: sets m_outcome to SOLVED when found, keeps
    // the outcome of a limit that stopped the search, and else sets failure.
    bool end_Search(bool found, sSearchOutcome failure);

private:
    bool m_limit_Reached = false;
};

} // namespace sMovra

#endif
