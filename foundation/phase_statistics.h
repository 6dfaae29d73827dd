#ifndef MOVRA_FOUNDATION_PHASE_STATISTICS_H
#define MOVRA_FOUNDATION_PHASE_STATISTICS_H

// A tree of named phases, each with its own wall-clock time, CPU time and
// eight event counters, and the process-wide instance s_GlobalPhaseStatistics.
//
// Time goes to the current phase only, so a phase's times exclude those of its
// sub-phases. Phase changes and reports normally come from one controlling
// thread; they are serialised, so a host running procedures on several
// threads stays sound (their phases then nest into each other). The counters
// of a phase are atomic, so worker threads may add to the current phase's
// counters at the same time, e.g.
//     s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions++;

#include "foundation/definitions.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace sMovra
{

// Wall-clock seconds (gettimeofday); SECONDS_UNDEFINED if the clock fails.
double sGet_WC_Seconds();
// CPU seconds of this process plus its waited-for children (times), so a SAT
// solver run through the shell counts; SECONDS_UNDEFINED if the clock fails.
double sGet_CPU_Seconds();

class sPhaseStatistics
{
public:
    typedef std::atomic<sInt_64> Counter;

    // One node of the tree. Sub-phases are unique by name under one parent and
    // ordered by byte-wise comparison of their names.
    struct Phase
    {
        typedef std::map<std::string, std::unique_ptr<Phase>> Phases_map;

        Phase(const std::string& name, Phase* parent_phase);
        Phase(const Phase&) = delete;
        Phase& operator=(const Phase&) = delete;

        std::string m_name;
        double m_WC_Seconds;
        double m_CPU_Seconds;

        Counter m_total_SAT_Calls;
        Counter m_satisfiable_SAT_Calls;
        Counter m_unsatisfiable_SAT_Calls;
        Counter m_indeterminate_SAT_Calls;
        Counter m_move_Executions;
        Counter m_produced_CNF_Variables;
        Counter m_produced_CNF_Clauses;
        Counter m_search_Steps;

        Phase* m_parent_Phase; // nullptr for the root
        Phases_map m_sub_Phases;
    };

    static const std::string ROOT_PHASE_NAME; // "root_phase"
    static constexpr double SECONDS_UNDEFINED = 1.0;

    // The root phase is current and its clock runs from construction on.
    sPhaseStatistics();
    sPhaseStatistics(const sPhaseStatistics&) = delete;
    sPhaseStatistics& operator=(const sPhaseStatistics&) = delete;
    virtual ~sPhaseStatistics();

    // Same as sGet_WC_Seconds and sGet_CPU_Seconds.
    static double get_WC_Seconds();
    static double get_CPU_Seconds();

    // The phase that time and counters go to now. Never null.
    Phase* get_CurrentPhase();

    // Makes the sub-phase of that name (created on first visit) current; its
    // times and counters accumulate over visits. Entering the phase one is in
    // is a no-op and must not be paired with a leave_Phase.
    void enter_Phase(const std::string& phase_name);
    // Returns to the parent; at the root the root stays current.
    void leave_Phase();
    // Leaves phases until the root is current.
    void enter_Root();
    // Charges the current phase and stops the clock until restart_CurrentPhase:
    // the time between the two calls goes to no phase.
    void suspend_CurrentPhase();
    void restart_CurrentPhase();

    virtual void to_Screen(const std::string& indent = "");
    // The report. Charges the current phase first; the printing itself is
    // charged to no phase.
    virtual void to_Stream(FILE* output, const std::string& indent = "");
    virtual void to_Screen_subphases(const Phase& phase, const std::string& indent) const;
    // One phase's block and, recursively, its sub-phases.
    virtual void to_Stream_subphases(FILE* output, const Phase& phase, const std::string& indent) const;

private:
    void stamp_Start();
    void charge_CurrentPhase();
    void set_CurrentPhase(Phase* phase);
    // leave_Phase without taking the lock.
    void step_Out();

public:
    Phase* m_current_Phase;
    double m_phase_start_WC;
    double m_phase_finish_WC;
    double m_phase_start_CPU;
    double m_phase_finish_CPU;
    Phase* m_root_Phase; // owned; the tree below it is owned through m_sub_Phases
};

// The SAT solver calls counted in a phase and all phases below it, by answer.
struct sSATCallTotals
{
    sInt_64 m_total = 0;
    sInt_64 m_satisfiable = 0;
    sInt_64 m_unsatisfiable = 0;
    sInt_64 m_indeterminate = 0;
};
sSATCallTotals sSum_SATCalls(const sPhaseStatistics::Phase& phase);

// The process-wide statistics, built during static initialisation; usable from
// main on (not from other static initialisers).
extern sPhaseStatistics s_GlobalPhaseStatistics;

} // namespace sMovra

#endif
