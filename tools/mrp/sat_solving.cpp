/*
 * Plans an instance with the SAT search and turns the way the search ended into messages, report
 * fields and an exit code. run_SATSolve goes from cheap checks to the long search, then tests for
 * an unreadable answer, an error status and a missing plan, in that order, before it checks and
 * writes a plan. The helpers and the functions of tool_support share one run report through
 * current_Report(), so a later call can overwrite what an earlier one set, and the order of the
 * notes at the end matters.
 */
#include "tools/mrp/sat_solving.h"

#include "choices/solver_table.h"
#include "compressor/solver_sat.h"
#include "compressor/status_text.h"
#include "tools/mrp/objective_search.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

#include <memory>

namespace sMovra
{
namespace mrp
{

// For the builtin solver path receives the name itself, not a file. On failure path is left empty
// and backend unchanged, so neither is to be used after false.
bool setup_SATSolver(const std::string& name, sMultirobotSolutionCompressor::Backend& backend, std::string& path)
{
    if (name == sBUILTIN_SAT_SOLVER)
    {
        backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
        path = name;
        return true;
    }
    path = sFind_Program(name);
    if (path.empty())
    {
        report_Error(name, "SAT solver program not found (looked on PATH)");
        return false;
    }
    backend = sMultirobotSolutionCompressor::BACKEND_PROGRAM;
    return true;
}

int report_Unreadable(const std::string& solver, const sMultirobotSolutionCompressor::UnreadableResult& result)
{
    return report_Error(solver, sDescribe_Unreadable(result) +
                                    " (for cadical use --sat-solver tools/cadical-as-minisat.sh)");
}

// The numbers in the integer rows are the limits their texts speak of: -1 stands for an absent
// limit, and the largest, 1000000, still fits the sInt_32 that run_SATSolve casts to. The rows are
// appended, so options already in the list stay.
void add_SATSolveOptions(std::vector<OptionSpec>& options)
{
    const std::vector<OptionSpec> rows = {
        {"sat-solver", 0, OptionKind::Text, sDEFAULT_SAT_SOLVER, 0, 0, nullptr,
         "sat: builtin (linked in), or a program with minisat's command line"},
        {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
         "sat: extra steps per robot in the widest corridor before the full formula (-1: full formula only)"},
        {"threads", 'j', OptionKind::Integer, "1", 1, 256, nullptr,
         "sat: makespans probed at once; lacam --refine: threads improving the plan at once; lacam: seeds planned "
         "at once (--seed and the next ones), the best first plan kept"},
        {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
         "sat: CPU seconds per SAT solver call (-1: no limit)"},
        {"max-makespan", 0, OptionKind::Integer, "1000", 0, 1000000, nullptr, "sat: largest makespan tried"},
        {"certify", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
         "sat: confirm the optimality proof by a second solver (minisat beside builtin, builtin beside a program)"},
        objective_Option("sat: what to minimise (the sum of costs with the linked solver); lacam --refine: what a "
                         "better plan betters first (soc: the sum of costs, else the makespan)"),
    };
    options.insert(options.end(), rows.begin(), rows.end());
}

// The two notes are independent: with refuted_count 2 and a named second solver, both the
// refutation and the certification are printed. An empty certified_by means nobody confirmed,
// which is told when proven is false.
void note_Certification(const std::string& output, bool proven, const std::string& certified_by,
                        sInt_32 refuted_count)
{
    RunReport& report = current_Report();
    report.m_certified_by = certified_by;
    report.m_refuted_makespans = refuted_count;
    if (refuted_count > 0)
    {
        report_Note(output + ": the SAT solver called " + std::to_string(refuted_count) +
                    " makespan(s) unsatisfiable that " + certified_by + " found plans of");
    }
    if (!certified_by.empty())
    {
        report_Note(output + ": proof certified by " + certified_by);
    }
    else if (!proven)
    {
        report_Note(output + ": not proven optimal: the second solver did not confirm the proof");
    }
}

std::string describe_Optimality(sInt_32 makespan, bool proven)
{
    return "makespan " + std::to_string(makespan) + (proven ? " (proven optimal)" : " (not proven optimal)");
}

namespace
{

// Why the search found no plan, as the run's failure.
int report_NoPlan(const sMultirobotSolver_SAT& solver, const ParsedOptions& options, const std::string& instance_file)
{
    // A search cut short says nothing about whether a plan exists, so these outcomes are settled
    // before the result's figures are read.
    switch (solver.get_Outcome())
    {
    case sSearchOutcome::TIME_LIMIT:
        return report_Failure(RunStatus::TIME_LIMIT, instance_file,
                              "no plan found before the deadline (-t " + options.get_Text("time-limit") + ")");
    case sSearchOutcome::INTERRUPTED:
        return report_Failure(RunStatus::INTERRUPTED, instance_file, describe_Interruption());
    default:
        break;
    }
    const sOptimalSearchResult& result = solver.get_Result();
    // A negative bound is the mark for an unreachable goal; 0 is a real bound, for robots that
    // already stand on their goals.
    if (result.m_lower_Bound < 0)
    {
        return report_Failure(RunStatus::NO_SOLUTION, instance_file, "some robot cannot reach its goal");
    }
    // Here too a negative value means that it did not happen, so makespan 0 counts as outgrown.
    if (result.m_outgrown_Makespan >= 0)
    {
        return report_Failure(RunStatus::NO_SOLUTION, instance_file,
                              "no plan found: " + sDescribe_OutgrownFormula(result));
    }
    return report_Failure(RunStatus::NO_SOLUTION, instance_file,
                          "no plan within --max-makespan " + options.get_Text("max-makespan"));
}

} // namespace

int run_SATSolve(const ParsedOptions& options)
{
    // The SAT attempts poll for a stop, so a signal may leave the search to
    // end with the best plan so far.
    PollingScope polling;
    RunReport& report = current_Report();
    report.m_algorithm = "sat";
    report.m_encoding = "direct";
    report.m_backend = options.get_Text("sat-solver");
    const std::string output = options.get_Text("output");
    // Done before the instance is read and the search starts, so an output problem costs no
    // solving time. The nonzero result is itself the exit code.
    if (const int fault = check_Outputs(planned_Inputs(options), {{"output", output}}))
    {
        return fault;
    }
    sGridInstance grid;
    std::string instance_file;
    if (!load_PlannedInstance(options, grid, instance_file))
    {
        return EXIT_FAILED;
    }
    sSATSolverOptions sat_options;
    // The error line is already printed when this fails, so returning the exit code is enough.
    if (!setup_SATSolver(options.get_Text("sat-solver"), sat_options.m_backend, sat_options.m_solver_Path))
    {
        return EXIT_FAILED;
    }
    sat_options.m_cpu_Limit = static_cast<sInt_32>(options.get_Integer("cpu-limit"));
    sat_options.m_corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
    sat_options.m_thread_Count = static_cast<sInt_32>(options.get_Integer("threads"));
    sat_options.m_max_Makespan = static_cast<sInt_32>(options.get_Integer("max-makespan"));
    sat_options.m_certify = options.get_Flag("certify");
    sMultirobotSolver_SAT solver;
    solver.setup_Solver(sat_options);
    solver.setup_Instance(grid.m_instance);
    solver.set_Limits(sSearchLimits{command_Deadline(), 0});
    report_Progress("solving " + instance_file + " (" +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots, " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) + " vertices) with sat, solver " +
                    options.get_Text("sat-solver"));
    // Both results are declared outside the block below, because the block has to end before they
    // are used: its end leaves the working folder again.
    sMultirobotSolution solution;
    bool solved;
    {
        // A program needs files, in a private folder; the linked solver none.
        std::unique_ptr<sScopedWorkingDirectory> working_directory;
        // Certifying needs the folder even with the linked solver, since the second solver beside
        // builtin is minisat, a program.
        if (sat_options.m_backend == sMultirobotSolutionCompressor::BACKEND_PROGRAM || sat_options.m_certify)
        {
            // This changes the current directory until the block ends. The plan is written after
            // that, so a relative --output is still resolved against the user's directory.
            working_directory.reset(new sScopedWorkingDirectory());
            if (!working_directory->is_Ready())
            {
                return report_Error(working_directory->get_Base(),
                                    "cannot create the compressor's working folder there (" +
                                        working_directory->get_Failure() + "); set TMPDIR to a writable folder");
            }
        }
        // Opened after the folder's error return, so that message is printed outside this scope,
        // and closed before the folder is removed, as locals are destroyed in reverse order.
        LibraryOutputScope library_output;
        solved = solver.solve_Instance(solution);
    }
    sMultirobotSolutionCompressor::UnreadableResult unreadable;
    // Asked before the status, so that an unreadable answer gets its own message with the hint
    // about cadical even if the status is nonzero as well.
    if (solver.get_UnreadableResult(unreadable))
    {
        return report_Unreadable(options.get_Text("sat-solver"), unreadable);
    }
    if (solver.get_Status() != 0)
    {
        return report_Error(instance_file, "the SAT search failed: " + sDescribe_Status(solver.get_Status()));
    }
    // Reached with status 0, so a missing plan here is an answer of the search and not a
    // breakdown.
    if (!solved)
    {
        return report_NoPlan(solver, options, instance_file);
    }
    const sOptimalSearchResult& result = solver.get_Result();
    // A copy for the objective steps below; the certification note reads result.m_proven_Optimal
    // instead, the verdict of the SAT search itself.
    bool proven = result.m_proven_Optimal;
    sStopReason stop = solver.get_StopReason();
    // The cost objective is worked on only after a search that ran to its own end. After a stop
    // the plan found so far goes on as it is.
    if (stop == sStopReason::NONE)
    {
        stop = run_CostObjective(options, grid.m_instance, solution, proven);
    }
    // The order matters: a plan with a fault ends the condition at check_Plan, so it never reaches
    // the output file.
    if (!check_Plan(grid, solution, instance_file) || write_Plan(solution, output, output) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    // note_Plan sets the proof flag from the bound alone: makespan 50 with bound 48 gives 0,
    // whatever the SAT search proved. It therefore has to come before note_Objective, which is
    // given the search's verdict; called later it would overwrite the flag.
    note_Plan(solution, result.m_lower_Bound);
    const std::string outcome = note_Objective(options, solution, proven);
    // The deadline takes precedence over an outgrown formula, as both set the report's message.
    // The deadline also changes the status, while the other branch leaves it alone.
    if (stop == sStopReason::DEADLINE)
    {
        note_DeadlineReached(options);
    }
    else if (result.m_outgrown_Makespan >= 0)
    {
        report.m_message = "search stopped short: " + sDescribe_OutgrownFormula(result);
        report_Note(output + ": " + report.m_message);
    }
    if (sat_options.m_certify)
    {
        note_Certification(output, result.m_proven_Optimal, result.m_certified_By, result.m_refuted_Count);
    }
    report_Progress("wrote " + output + ": " + outcome + ", " + std::to_string(solution.get_MoveCount()) +
                    " moves, lower bound " + std::to_string(result.m_lower_Bound));
    // A run stopped by the deadline ends here too: its plan is checked and written, and the
    // report's status carries the difference.
    return EXIT_OK;
}

} // namespace mrp
} // namespace sMovra
