#ifndef MOVRA_SAT_LINKED_SAT_SOLVER_H
#define MOVRA_SAT_LINKED_SAT_SOLVER_H

// The SAT solver linked into the toolkit (CaDiCaL): no file and no process.
// Incremental: it keeps its clauses, learnt ones included, across calls, so
// a search that asks one formula several times under different assumptions
// pays for the formula once.

#include <memory>
#include <vector>

#include "sat/sat_solver.h"

namespace CaDiCaL
{
class Solver;
}

namespace sMovra
{

class sLinkedSATSolver : public sSATSolver
{
public:
    sLinkedSATSolver();
    ~sLinkedSATSolver() override;

    using sSATSolver::solve;

    void add_Clause(const sInt_32* literals, sInt_32 count) override;
    void reserve_Variables(sInt_32 count) override;
    void expect_Variables(sInt_32 count) override { reserve_Variables(count); }
    // The limits are looked at every few hundred steps of the search; the
    // CPU limit counts the calling thread's time.
    Answer solve(const Limits& limits, const std::vector<sInt_32>& assumptions) override;
    std::vector<sInt_32> get_Model(sInt_32 variable_count) const override;
    bool is_FailedAssumption(sInt_32 literal) const override;
    bool keeps_Learning() const override { return true; }
    std::string get_Name() const override;

    // Makes every later decision on these literals' variables take their
    // sign first, in place of the literals preferred before, so that a
    // search starts near a known model (the best plan so far, say).
    void prefer_Phases(const std::vector<sInt_32>& literals);

    // The name of the linked solver in the front ends' choices.
    static const char* const NAME;

private:
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    std::vector<sInt_32> m_preferred;
};

} // namespace sMovra

#endif
