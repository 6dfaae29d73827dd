/*
 * Keeps a tree of named phases and charges wall clock and CPU time to the one that is current.
 * Each phase change charges the time since the last start stamp to the old phase, moves the
 * current pointer and stamps a new start. A phase's time therefore excludes its sub-phases. The
 * public phase changes and the full report take one mutex shared by all statistics objects, while
 * the private steps they use expect it to be held already. Reports and the SAT call sums walk the
 * tree recursively.
 */
#include "foundation/phase_statistics.h"

#include <sys/time.h>
#include <sys/times.h>
#include <unistd.h>

#include <mutex>

namespace sMovra
{

double sGet_WC_Seconds()
{
    timeval now;
    if (gettimeofday(&now, nullptr) == -1)
    {
        return sPhaseStatistics::SECONDS_UNDEFINED;
    }
    return now.tv_sec + now.tv_usec / 1000000.0;
}

double sGet_CPU_Seconds()
{
    tms usage;
    if (times(&usage) == static_cast<clock_t>(-1))
    {
        return sPhaseStatistics::SECONDS_UNDEFINED;
    }
    // Adds user and system time of this process and of the children it has waited for, so a child
    // process counts once it is reaped. At 100 ticks per second, 250 ticks give 2.5 seconds.
    const clock_t ticks = usage.tms_utime + usage.tms_stime + usage.tms_cutime + usage.tms_cstime;
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
}

/*----------------------------------------------------------------------------*/

sPhaseStatistics::Phase::Phase(const std::string& name, Phase* parent_phase)
    : m_name(name), m_WC_Seconds(0.0), m_CPU_Seconds(0.0), m_total_SAT_Calls(0), m_satisfiable_SAT_Calls(0),
      m_unsatisfiable_SAT_Calls(0), m_indeterminate_SAT_Calls(0), m_move_Executions(0),
      m_produced_CNF_Variables(0), m_produced_CNF_Clauses(0), m_search_Steps(0), m_parent_Phase(parent_phase)
{
}

/*----------------------------------------------------------------------------*/

// The constructor names the root from this constant rather than from
// ROOT_PHASE_NAME, so a statistics object built by another unit's static
// initialiser never sees the string before it is constructed.
namespace
{
constexpr char ROOT_PHASE_TEXT[] = "root_phase";

// Phase changes and reports of every statistics object. A host may run
// procedures on several threads at once (two optimisations called from two
// Python threads), each of them changing phases: the tree and the clock stay
// sound, though the phases of such runs then nest into each other.
std::mutex s_phase_Mutex;
typedef std::lock_guard<std::mutex> sPhaseLock;
} // namespace

// Defined before the global object: static initialisation runs in this order.
const std::string sPhaseStatistics::ROOT_PHASE_NAME = ROOT_PHASE_TEXT;

// Its clock starts during static initialisation, so the root phase is also charged for time before
// main.
sPhaseStatistics s_GlobalPhaseStatistics;

sPhaseStatistics::sPhaseStatistics()
    : m_current_Phase(nullptr), m_phase_start_WC(0.0), m_phase_finish_WC(0.0), m_phase_start_CPU(0.0),
      m_phase_finish_CPU(0.0), m_root_Phase(new Phase(ROOT_PHASE_TEXT, nullptr))
{
    m_current_Phase = m_root_Phase;
    stamp_Start();
}

sPhaseStatistics::~sPhaseStatistics()
{
    // Each phase owns its sub-phases through unique pointers, so deleting the root frees the whole
    // tree. The current and parent pointers own nothing.
    delete m_root_Phase;
}

double sPhaseStatistics::get_WC_Seconds()
{
    return sGet_WC_Seconds();
}

double sPhaseStatistics::get_CPU_Seconds()
{
    return sGet_CPU_Seconds();
}

// Counters are reached through this on every thread, so the pointer is read
// and written atomically; the field keeps its plain type for its readers.
sPhaseStatistics::Phase* sPhaseStatistics::get_CurrentPhase()
{
    return __atomic_load_n(&m_current_Phase, __ATOMIC_ACQUIRE);
}

void sPhaseStatistics::set_CurrentPhase(Phase* phase)
{
    // The release store pairs with the acquire load in the getter: a thread that sees a new
    // phase's pointer also sees the phase fully constructed.
    __atomic_store_n(&m_current_Phase, phase, __ATOMIC_RELEASE);
}

void sPhaseStatistics::stamp_Start()
{
    m_phase_start_WC = sGet_WC_Seconds();
    m_phase_start_CPU = sGet_CPU_Seconds();
}

// Adds the time since the last stamp: a start of 10.0 and a finish of 12.5 add 2.5 seconds. It
// leaves the start as it is, so a new stamp must follow before the next charge, or the same
// interval counts twice.
void sPhaseStatistics::charge_CurrentPhase()
{
    m_phase_finish_WC = sGet_WC_Seconds();
    m_phase_finish_CPU = sGet_CPU_Seconds();
    m_current_Phase->m_WC_Seconds += m_phase_finish_WC - m_phase_start_WC;
    m_current_Phase->m_CPU_Seconds += m_phase_finish_CPU - m_phase_start_CPU;
}

void sPhaseStatistics::enter_Phase(const std::string& phase_name)
{
    sPhaseLock lock(s_phase_Mutex);
    // Entering the phase that is already current opens no level, and its clock runs on.
    if (phase_name == m_current_Phase->m_name)
    {
        return;
    }
    // Must come before the pointer moves, or the elapsed time would go to the new phase.
    charge_CurrentPhase();

    // Indexing creates an empty slot on the first visit. A later visit under the same parent finds
    // the existing phase and adds to its figures; the same name under another parent is a separate
    // phase.
    std::unique_ptr<Phase>& sub_phase = m_current_Phase->m_sub_Phases[phase_name];
    if (!sub_phase)
    {
        sub_phase.reset(new Phase(phase_name, m_current_Phase));
    }
    set_CurrentPhase(sub_phase.get());
    stamp_Start();
}

void sPhaseStatistics::leave_Phase()
{
    sPhaseLock lock(s_phase_Mutex);
    step_Out();
}

// Expects the mutex to be held. At the root there is no parent, so the phase stays current and
// just its clock is restarted.
void sPhaseStatistics::step_Out()
{
    charge_CurrentPhase();
    if (m_current_Phase->m_parent_Phase != nullptr)
    {
        set_CurrentPhase(m_current_Phase->m_parent_Phase);
    }
    stamp_Start();
}

void sPhaseStatistics::enter_Root()
{
    sPhaseLock lock(s_phase_Mutex);
    while (m_current_Phase->m_parent_Phase != nullptr)
    {
        // Calls the unlocked step because the mutex is not recursive; leave_Phase would lock it a
        // second time. The first step charges the open interval to the innermost phase, and the
        // outer ones get next to nothing.
        step_Out();
    }
}

// Charges the time so far without a new stamp; the restart then drops the pause. With a start at
// 10, suspension at 12, restart at 20 and leaving at 21, the phase gets 2 + 1 = 3 seconds. No
// other charge may come in between, as it would count from 10 again.
void sPhaseStatistics::suspend_CurrentPhase()
{
    sPhaseLock lock(s_phase_Mutex);
    charge_CurrentPhase();
}

void sPhaseStatistics::restart_CurrentPhase()
{
    sPhaseLock lock(s_phase_Mutex);
    stamp_Start();
}

void sPhaseStatistics::to_Screen(const std::string& indent)
{
    to_Stream(stdout, indent);
}

void sPhaseStatistics::to_Stream(FILE* output, const std::string& indent)
{
    sPhaseLock lock(s_phase_Mutex);
    // Brings the current phase's times up to date before they are printed; the new stamp at the
    // end keeps the printing time out of them.
    charge_CurrentPhase();
    fprintf(output, "%sPhase statistics (current phase = '%s') [\n", indent.c_str(),
            m_current_Phase->m_name.c_str());
    to_Stream_subphases(output, *m_root_Phase, indent + sMOVRA_INDENT);
    fprintf(output, "%s]\n", indent.c_str());
    stamp_Start();
}

void sPhaseStatistics::to_Screen_subphases(const Phase& phase, const std::string& indent) const
{
    to_Stream_subphases(stdout, phase, indent);
}

// Takes no lock itself. Headings stand one level deeper than the indent passed in: called from
// to_Stream with an empty indent, the root's heading gets 8 blanks, its counters 12, and a direct
// sub-phase's heading 12.
void sPhaseStatistics::to_Stream_subphases(FILE* output, const Phase& phase, const std::string& indent) const
{
    const char* i = indent.c_str();
    const char* I = sMOVRA_INDENT.c_str();

    fprintf(output, "%s%sPhase (name = '%s') [\n", i, I, phase.m_name.c_str());

    // Each format must take three strings and one long, the arguments the loop below passes. The
    // counters are held by reference and read when their line is printed.
    const struct
    {
        const char* m_format;
        const Counter& m_counter;
    } counter_lines[] = {
        {"%s%s%sTotal SAT solver calls         = %ld\n", phase.m_total_SAT_Calls},
        {"%s%s%sSatisfiable SAT solver calls   = %ld\n", phase.m_satisfiable_SAT_Calls},
        {"%s%s%sUnsatisfiable SAT solver calls = %ld\n", phase.m_unsatisfiable_SAT_Calls},
        {"%s%s%sIndeterminate SAT solver calls = %ld\n", phase.m_indeterminate_SAT_Calls},
        {"%s%s%sMove executions                = %ld\n", phase.m_move_Executions},
        {"%s%s%sProduced CNF variables         = %ld\n", phase.m_produced_CNF_Variables},
        {"%s%s%sProduced CNF clauses           = %ld\n", phase.m_produced_CNF_Clauses},
        {"%s%s%sSearch steps                   = %ld\n", phase.m_search_Steps},
    };
    for (const auto& line : counter_lines)
    {
        fprintf(output, line.m_format, i, I, I, static_cast<long>(line.m_counter.load()));
    }
    fprintf(output, "%s%s%sWall clock TIME (seconds)      = %.3f\n", i, I, I, phase.m_WC_Seconds);
    fprintf(output, "%s%s%sCPU/machine TIME (seconds)     = %.3f\n", i, I, I, phase.m_CPU_Seconds);
    fprintf(output, "%s%s]\n", i, I);

    if (!phase.m_sub_Phases.empty())
    {
        fprintf(output, "%s%sSub-phases {\n", i, I);
        for (const auto& sub_phase : phase.m_sub_Phases)
        {
            to_Stream_subphases(output, *sub_phase.second, indent + sMOVRA_INDENT);
        }
        fprintf(output, "%s%s}\n", i, I);
    }
}

// Adds a phase's own SAT calls to those of its whole subtree: 3 calls in a phase with two
// childless sub-phases of 2 and 5 give 10. No lock is taken, so the tree must not gain phases
// during the walk.
sSATCallTotals sSum_SATCalls(const sPhaseStatistics::Phase& phase)
{
    sSATCallTotals totals;
    totals.m_total = phase.m_total_SAT_Calls;
    totals.m_satisfiable = phase.m_satisfiable_SAT_Calls;
    totals.m_unsatisfiable = phase.m_unsatisfiable_SAT_Calls;
    totals.m_indeterminate = phase.m_indeterminate_SAT_Calls;
    for (const auto& sub_phase : phase.m_sub_Phases)
    {
        const sSATCallTotals below = sSum_SATCalls(*sub_phase.second);
        totals.m_total += below.m_total;
        totals.m_satisfiable += below.m_satisfiable;
        totals.m_unsatisfiable += below.m_unsatisfiable;
        totals.m_indeterminate += below.m_indeterminate;
    }
    return totals;
}

} // namespace sMovra
