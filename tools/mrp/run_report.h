#ifndef MOVRA_TOOLS_MRP_RUN_REPORT_H
#define MOVRA_TOOLS_MRP_RUN_REPORT_H

// The one record of what a command did, filled by every command as it goes
// and printed once, as the last line on standard output, with --json.

#include "foundation/definitions.h"
#include "foundation/phase_statistics.h"

#include <string>

namespace sMovra
{
namespace mrp
{

enum class RunStatus
{
    OK,
    NO_SOLUTION, // the solver gave up or proved there is none
    TIME_LIMIT,  // -t/--time-limit passed (a result may still have been written)
    INTERRUPTED, // SIGINT, SIGTERM, or a solver killed from outside
    ERROR,       // bad input, a failed check, an unreadable solver
    INVALID      // verify: the files were read, the plan breaks a rule
};

// "ok", "no_solution", "time_limit", "interrupted", "error", "invalid".
const char* status_Name(RunStatus status);

// Text fields left empty and numbers left at -1 do not apply and are left
// out of the JSON line.
struct RunReport
{
    std::string m_command;
    RunStatus m_status = RunStatus::OK;
    std::string m_message;

    // Files: the instance and solution read, the file written.
    std::string m_instance;
    std::string m_solution;
    std::string m_output;
    std::string m_map;      // a grid map read (import, solve -m)
    std::string m_scenario; // its scenario
    std::string m_domain;   // pddl's two files
    std::string m_problem;
    std::string m_model;    // the movement model a plan was checked or converted under

    std::string m_algorithm; // solve
    std::string m_method;    // optimize
    std::string m_encoding;
    std::string m_backend; // the SAT solver
    std::string m_objective; // what the SAT search minimised, and proven_optimal is about

    sInt_64 m_robots = -1;
    sInt_64 m_vertices = -1;
    sInt_64 m_makespan_before = -1; // of the plan read (optimize)
    sInt_64 m_makespan = -1;        // of the plan written or checked
    sInt_64 m_moves = -1;
    sInt_64 m_sum_of_costs = -1;
    // The sum of the robots' distances, and the sum of costs proven least
    // (the cost objectives only).
    sInt_64 m_sum_of_costs_lower_bound = -1;
    sInt_64 m_proven_sum_of_costs = -1;
    sInt_64 m_lower_bound = -1;
    // A bound proven by refinement (no plan is shorter); with it the gap,
    // makespan / proven bound.
    sInt_64 m_proven_lower_bound = -1;
    // 1: the makespan (or the objective's value) is proven optimal, 0: not
    // proven, -1: left out (no plan, or a procedure that does not ask).
    int m_proven_optimal = -1;
    // --certify: the solver that confirmed the proof ("" for none), and the
    // makespans the searching solver called unsatisfiable although the
    // certifying one found plans of them.
    std::string m_certified_by;
    sInt_64 m_refuted_makespans = -1;
    sInt_64 m_variables = -1; // encode: the formula's size
    sInt_64 m_clauses = -1;

    // Filled when the run ends: SAT solver calls of every phase by answer,
    // the unrecognised ones being those with none of the three answers.
    sSATCallTotals m_sat_calls;
    double m_wall_seconds = -1.0;
    double m_cpu_seconds = -1.0;        // this process, all its threads
    double m_solver_cpu_seconds = -1.0; // its child processes (the SAT solver runs)
};

// The JSON object of the report on one line, without the line end; fields in
// a fixed order, strings escaped.
std::string format_JsonReport(const RunReport& report);

// makespan / bound with three decimals ("1.234"). Pre: bound > 0.
std::string format_Gap(sInt_64 makespan, sInt_64 bound);

} // namespace mrp
} // namespace sMovra

#endif
