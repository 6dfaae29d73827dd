#include "sat/linked_sat_solver.h"

#include <cadical.hpp>
#include <time.h>

namespace sMovra
{

const char* const sLinkedSATSolver::NAME = "builtin";

namespace
{

double sGet_ThreadCPUSeconds()
{
    timespec now;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
    {
        return 0.0;
    }
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Asked by the solver between its steps whether to give up.
class sLimitTerminator : public CaDiCaL::Terminator
{
public:
    explicit sLimitTerminator(const sSATLimits& limits) : m_limits(limits), m_start_CPU(sGet_ThreadCPUSeconds()) {}

    bool terminate() override
    {
        if (!m_fired)
        {
            m_fired = check_Limits();
        }
        return m_fired;
    }

    sSATSolver::Answer get_Answer() const
    {
        if (m_stop != sStopReason::NONE)
        {
            return sSATSolver::STOPPED;
        }
        return m_cancelled ? sSATSolver::CANCELLED : sSATSolver::UNDECIDED;
    }
    sStopReason get_Stop() const { return m_stop; }

private:
    bool check_Limits()
    {
        if (m_limits.m_cancel != nullptr && m_limits.m_cancel->load(std::memory_order_relaxed))
        {
            m_cancelled = true;
            return true;
        }
        if (sIs_Interrupted())
        {
            m_stop = sStopReason::INTERRUPT;
            return true;
        }
        // The wall clock costs little (no system call), and a step of the
        // search over a large formula may take milliseconds: look at it
        // every time. The thread's CPU clock costs a system call: now and then.
        if (m_limits.m_deadline.has_Passed())
        {
            m_stop = sStopReason::DEADLINE;
            return true;
        }
        if ((m_calls++ & CLOCK_PERIOD) != 0)
        {
            return false;
        }
        // Out of CPU time: undecided.
        return m_limits.m_cpu_Seconds >= 0 && sGet_ThreadCPUSeconds() - m_start_CPU >= m_limits.m_cpu_Seconds;
    }

    static const unsigned CLOCK_PERIOD = 255;

    const sSATLimits& m_limits;
    double m_start_CPU;
    unsigned m_calls = 0;
    bool m_fired = false;
    bool m_cancelled = false;
    sStopReason m_stop = sStopReason::NONE;
};

} // namespace

sLinkedSATSolver::sLinkedSATSolver() : m_solver(new CaDiCaL::Solver())
{
    // Tuned for satisfiable formulas, and false first: in the one-hot
    // formulas of the direct encoding nearly every variable is false. On the
    // benchmark this made the hardest satisfiable corridor formulas some ten
    // times faster than the default configuration.
    m_solver->configure("sat");
    m_solver->set("phase", 0);
    // The library speaks on standard output otherwise; its messages are not ours to print.
    m_solver->set("quiet", 1);
}

sLinkedSATSolver::~sLinkedSATSolver() = default;

std::string sLinkedSATSolver::get_Name() const
{
    return NAME;
}

void sLinkedSATSolver::add_Clause(const sInt_32* literals, sInt_32 count)
{
    if (!accept_Clause())
    {
        return;
    }
    for (sInt_32 k = 0; k < count; ++k)
    {
        m_solver->add(literals[k]);
    }
    m_solver->add(0);
}

void sLinkedSATSolver::reserve_Variables(sInt_32 count)
{
    if (count > 0)
    {
        m_solver->reserve(count);
    }
}

sSATSolver::Answer sLinkedSATSolver::solve(const Limits& limits, const std::vector<sInt_32>& assumptions)
{
    const Answer closed = begin_Call();
    if (closed != SATISFIABLE)
    {
        return closed;
    }
    sLimitTerminator terminator(limits);
    // A limit reached before the search starts is still a limit.
    if (terminator.terminate())
    {
        m_stop_Reason = terminator.get_Stop();
        return terminator.get_Answer();
    }
    for (sInt_32 literal : assumptions)
    {
        m_solver->assume(literal);
    }
    m_solver->connect_terminator(&terminator);
    const int result = m_solver->solve();
    m_solver->disconnect_terminator();
    if (result == 10)
    {
        return SATISFIABLE;
    }
    if (result == 20)
    {
        return UNSATISFIABLE;
    }
    m_stop_Reason = terminator.get_Stop();
    return terminator.get_Answer();
}

std::vector<sInt_32> sLinkedSATSolver::get_Model(sInt_32 variable_count) const
{
    std::vector<sInt_32> model;
    model.reserve(variable_count > 0 ? variable_count : 0);
    const sInt_32 known = m_solver->vars();
    for (sInt_32 variable = 1; variable <= variable_count; ++variable)
    {
        model.push_back(variable <= known && m_solver->val(variable) > 0 ? variable : -variable);
    }
    return model;
}

void sLinkedSATSolver::prefer_Phases(const std::vector<sInt_32>& literals)
{
    for (sInt_32 literal : m_preferred)
    {
        m_solver->unphase(literal);
    }
    for (sInt_32 literal : literals)
    {
        m_solver->phase(literal);
    }
    m_preferred = literals;
}

bool sLinkedSATSolver::is_FailedAssumption(sInt_32 literal) const
{
    return m_solver->failed(literal);
}

} // namespace sMovra
