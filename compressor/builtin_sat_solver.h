#ifndef MOVRA_COMPRESSOR_BUILTIN_SAT_SOLVER_H
#define MOVRA_COMPRESSOR_BUILTIN_SAT_SOLVER_H

// The SAT solver linked into the toolkit (CaDiCaL), for one formula: clauses
// go in through the clause sink, solve() decides them within limits, and a
// satisfying model comes back as the literals a result file would list. No
// file and no process is involved.

#include <atomic>
#include <memory>
#include <vector>

#include "cnf/clause_sink.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"

namespace CaDiCaL
{
class Solver;
}

namespace sMovra
{

class sBuiltinSATSolver : public sClauseSink
{
public:
    enum Answer
    {
        SATISFIABLE,
        UNSATISFIABLE,
        // The CPU limit ran out: no answer, like an external solver's INDET.
        UNDECIDED,
        // The deadline passed or an interruption was requested (get_StopReason).
        STOPPED,
        // The caller's cancel flag was raised.
        CANCELLED
    };

    struct Limits
    {
        // CPU seconds of the solving thread; -1: none.
        sInt_32 m_cpu_Seconds = -1;
        sDeadline m_deadline;
        // Raised by another thread when the answer is no longer wanted.
        const std::atomic<bool>* m_cancel = nullptr;
    };

    sBuiltinSATSolver();
    ~sBuiltinSATSolver() override;

    sBuiltinSATSolver(const sBuiltinSATSolver&) = delete;
    sBuiltinSATSolver& operator=(const sBuiltinSATSolver&) = delete;

    void add_Clause(const sInt_32* literals, sInt_32 count) override;

    // Variables 1 ... count exist even if no clause names them.
    void reserve_Variables(sInt_32 count);

    // Decides the clauses added so far. The limits are looked at every few
    // hundred steps of the search, so it returns soon after one is reached.
    Answer solve(const Limits& limits);
    // The same with the assumptions taken as true for this call only; what
    // the solver learnt stays for the next call.
    Answer solve(const Limits& limits, const std::vector<sInt_32>& assumptions);

    // After SATISFIABLE: one literal per variable 1 ... variable_count,
    // positive for true.
    std::vector<sInt_32> get_Model(sInt_32 variable_count) const;

    // DEADLINE or INTERRUPT after STOPPED, NONE otherwise.
    sStopReason get_StopReason() const { return m_stop_Reason; }

private:
    std::unique_ptr<CaDiCaL::Solver> m_solver;
    sStopReason m_stop_Reason;
};

} // namespace sMovra

#endif
