#ifndef MOVRA_COMPRESSOR_SOLUTION_COMPRESSOR_H
#define MOVRA_COMPRESSOR_SOLUTION_COMPRESSOR_H

// The solution compressor: makes multirobot solutions shorter by asking an
// external SAT solver program whether stretches of them fit into fewer steps.
//
// One SAT attempt writes a sub-instance (start arrangement, end arrangement,
// graph) for L layers (makespan L - 1) as a DIMACS file under "compress",
// runs the solver through the shell and reads its one-word answer back from
// the result file. The directory "compress" below the working directory must
// exist; the compressor never creates it.
//
// Solver protocol. Command line, with single blanks:
//     <solver> [-cpu-lim=<limit>] <cnf file> <result file> 1>/dev/null
// (the option is left out only for the limit -1; the solver path goes to the
// shell as it is, so it must be a plain path or command). The first word of the result
// file is "SAT", "UNSAT" or "INDET" (exact, case-sensitive, at most 5 letters;
// anything else, an empty file included, is an unrecognised answer). After
// "SAT" come the literals of the model in increasing variable order, ended by
// 0 or the end of the file; trailing variables may be missing and count false.
// The exit status of the solver is ignored. With m_sat_Backend
// BACKEND_BUILTIN the linked solver decides instead, in memory: no files and
// no process, the same answers (run_SATAttempt).
//
// Working files: "<prefix>_<L>-<pid>.cnf|.txt" on the calling thread, and
// "<prefix>_<L>-<pid>#<thread>.cnf|.txt" on worker thread <thread>. A stale
// result file of the same name is removed before the solver runs, so an answer
// is never taken from an earlier attempt. The searches remove every result
// file that no extraction will read; the one of the reported makespan stays
// until the extraction reads and removes it. After an error the CNF file of the
// failed attempt stays for inspection.
//
// Who builds what: construction, configuration, the solver protocol, the
// makespan searches and the extraction are in solution_compressor.cpp,
// makespan_search.cpp and solution_extraction.cpp; shortening and optimisation
// in shortening.cpp; compression and deflation in compression.cpp; the
// multithreaded variants in shortening_mt.cpp. The records of the
// multithreaded variants are nested in this class (declared below, defined in
// shortening_mt.cpp); their thread entry functions are declared in
// compressor/processing_argument.h.

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "encoding/encoding_context.h"
#include "sat/sat_program.h"
#include "sat/sat_status.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "graph/undirected_graph.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

namespace sMovra
{

class sMultirobotSolutionCompressor
{
public:
    // Which CNF encoding every SAT attempt uses (the puzzle encoding is not
    // available here). The fixed underlying type keeps a value that names no
    // encoding a valid value, which the protocol then refuses.
    enum Encoding : sInt_32
    {
        ENCODING_INVERSE = 0,
        ENCODING_ADVANCED = 1,
        ENCODING_DIFFERENTIAL = 2,
        ENCODING_BIJECTION = 3,
        ENCODING_HEURISTIC_DIFFERENTIAL = 4,
        ENCODING_HEURISTIC_BIJECTION = 5,
        // One variable per robot, vertex and layer where a plan can put the
        // robot (encoding/direct_encoding.h); m_corridor narrows it.
        ENCODING_DIRECT = 6
    };

    // Who decides the formulas: the external program at m_sat_Solver_Path
    // through files (the protocol above), or the solver linked into the
    // toolkit, in memory (no files, no process; the same answers, the CPU
    // limit counted on the attempt's thread).
    enum Backend : sInt_32
    {
        BACKEND_PROGRAM = 0,
        BACKEND_BUILTIN = 1
    };

    // The first word of a result file.
    enum Answer
    {
        ANSWER_UNSAT = 0,
        ANSWER_SAT = 1,
        ANSWER_INDET = 2,
        ANSWER_UNRECOGNISED = 3,
        // No answer because the work was stopped (deadline or interruption):
        // the solver was not run or was killed. Not counted as a solver call.
        ANSWER_STOPPED = 4
    };

    // A pair of arrangements between which a SAT attempt showed that the
    // stretch cannot be shortened (prime shortening).
    struct AttemptDatabaseRecord
    {
        AttemptDatabaseRecord();
        AttemptDatabaseRecord(const sRobotArrangement& start_arrangement,
                              const sRobotArrangement& final_arrangement);

        bool operator==(const AttemptDatabaseRecord& record) const;
        // Lexicographic: start arrangement first, then final arrangement.
        bool operator<(const AttemptDatabaseRecord& record) const;

        sRobotArrangement m_start_arrangement;
        sRobotArrangement m_final_arrangement;
    };

    typedef std::set<AttemptDatabaseRecord> AttemptDatabase_set;

    // The first attempt whose result could not be used: its first word was
    // not SAT, UNSAT or INDET, or it wrote no result file at all.
    typedef sUnreadableResult UnreadableResult;

    // One cell of the compression table: the best known solution of the
    // window [m_begin, m_end] at the input's step indices (defined in
    // compression.cpp).
    struct CompressionRecord
    {
        // Makespan -1, empty solution.
        CompressionRecord();
        CompressionRecord(sInt_32 begin, sInt_32 end);
        CompressionRecord(sInt_32 makespan,
                          sInt_32 begin,
                          sInt_32 end,
                          CompressionRecord* left,
                          CompressionRecord* right,
                          const sMultirobotSolution& solution);

        // Steps of m_solution; -1 when no solution was found.
        sInt_32 m_makespan;
        sInt_32 m_begin;
        sInt_32 m_end;
        // Parts of the best split, cells of the same table, not owned.
        CompressionRecord* m_left;
        CompressionRecord* m_right;
        sMultirobotSolution m_solution;
    };

    typedef std::vector<CompressionRecord> CompressionRecords_vector;
    typedef std::vector<CompressionRecords_vector> CompressionTable_vector;

    // What a worker thread runs with (defined in shortening_mt.cpp).
    struct ProcessingArgument_CTX
    {
        ProcessingArgument_CTX();
        ProcessingArgument_CTX(sMultirobotSolutionCompressor* compressor);

        sMultirobotSolutionCompressor* m_compressor;
        sInt_32 m_thread_number;
        pthread_t m_thread;
    };

    // A worker's input: its segment of the solution, renumbered from step 0.
    struct ProcessingArgument_IN
    {
        ProcessingArgument_IN();
        ProcessingArgument_IN(const sRobotArrangement& start_arrangement,
                              const sMultirobotSolution& solution,
                              const sUndirectedGraph* graph);

        // Positions in the unfolding of the whole solution (stretch partition
        // only).
        sInt_32 m_begin;
        sInt_32 m_end;
        sRobotArrangement m_start_arrangement;
        sMultirobotSolution m_solution;
        const sUndirectedGraph* m_graph;
    };

    // A worker's output: its status and its shortened segment.
    struct ProcessingArgument_OUT
    {
        ProcessingArgument_OUT();

        sInt_32 m_result;
        sMultirobotSolution m_solution;
    };

    // The single argument of a worker's entry function.
    struct ProcessingArgument
    {
        ProcessingArgument();
        ProcessingArgument(const ProcessingArgument_CTX& ctx, const ProcessingArgument_IN& in);

        ProcessingArgument_CTX m_ctx;
        ProcessingArgument_IN m_in;
        ProcessingArgument_OUT m_out;
    };

    typedef std::vector<ProcessingArgument> ProcessingArguments_vector;

    // A shortened segment, ordered (and made unique) by its start position.
    struct ProcessedSolutionRecord
    {
        ProcessedSolutionRecord();
        ProcessedSolutionRecord(sInt_32 begin, sInt_32 end, const sMultirobotSolution& solution);

        bool operator==(const ProcessedSolutionRecord& record) const;
        bool operator<(const ProcessedSolutionRecord& record) const;

        sInt_32 m_begin;
        sInt_32 m_end;
        sMultirobotSolution m_solution;
    };

    typedef std::set<ProcessedSolutionRecord> ProcessedSolutionRecords_set;

    typedef std::vector<sRobotArrangement> Arrangements_vector;
    typedef std::vector<std::vector<sInt_32>> Distances_vector;

public:
    // Prefixes of the working files, per encoding (CNF input, solver result).
    static const std::string CNF_INVERSE_FILENAME_PREFIX;
    static const std::string CNF_ADVANCED_FILENAME_PREFIX;
    static const std::string CNF_DIFFERENTIAL_FILENAME_PREFIX;
    static const std::string CNF_BIJECTION_FILENAME_PREFIX;
    static const std::string CNF_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX;
    static const std::string CNF_HEURISTIC_BIJECTION_FILENAME_PREFIX;
    static const std::string CNF_DIRECT_FILENAME_PREFIX;

    static const std::string OUTPUT_INVERSE_FILENAME_PREFIX;
    static const std::string OUTPUT_ADVANCED_FILENAME_PREFIX;
    static const std::string OUTPUT_DIFFERENTIAL_FILENAME_PREFIX;
    static const std::string OUTPUT_BIJECTION_FILENAME_PREFIX;
    static const std::string OUTPUT_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX;
    static const std::string OUTPUT_HEURISTIC_BIJECTION_FILENAME_PREFIX;
    static const std::string OUTPUT_DIRECT_FILENAME_PREFIX;

    // Longest answer word ("INDET", "UNSAT"); a longer word is unrecognised.
    static const sInt_32 ANSWER_WORD_LIMIT = sSATProgram::ANSWER_WORD_LIMIT;
    // How much of an unreadable result file is kept for the message about it.
    static const sInt_32 UNREADABLE_BYTES_LIMIT = sSATProgram::UNREADABLE_BYTES_LIMIT;

public:
    // Stores the configuration; the attempt database starts empty. A CPU limit
    // of -1 passes no limit to the solver (0 is passed as 0).
    sMultirobotSolutionCompressor(const std::string& sat_solver_path,
                                  sInt_32 sat_CPU_limit,
                                  sInt_32 total_timeout,
                                  sInt_32 makespan_limit,
                                  sInt_32 thread_count,
                                  Encoding encoding);
    // Copies the configuration only; the copy's attempt database starts empty.
    sMultirobotSolutionCompressor(const sMultirobotSolutionCompressor& compressor);
    // Copies the configuration only; the target keeps its attempt database.
    sMultirobotSolutionCompressor& operator=(const sMultirobotSolutionCompressor& compressor);

    // Largest distance, over the robots, between a robot's vertex in the
    // initial and in the goal arrangement (0 without robots): no solution
    // between the two can be shorter. distances is the graph's all-pairs table.
    static sInt_32 calc_MakespanLowerBound(const sRobotArrangement& initial_arrangement,
                                           const sRobotArrangement& goal_arrangement,
                                           const Distances_vector& distances);
    // The same bound from one breadth-first search per robot, for graphs too
    // large for an all-pairs table.
    static sInt_32 calc_MakespanLowerBound(const sRobotArrangement& initial_arrangement,
                                           const sRobotArrangement& goal_arrangement,
                                           const sUndirectedGraph& environment);

    /* ---- solver protocol (solution_compressor.cpp) ---- */

    // Working file prefixes of an encoding.
    static const std::string& get_CNFFilenamePrefix(Encoding encoding);
    static const std::string& get_OutputFilenamePrefix(Encoding encoding);
    // Working file names of m_encoding for layer_count layers on thread
    // thread_id (-1: the calling thread, no "#"), with this process's id,
    // below m_working_Folder when one is set.
    std::string calc_CNFFilename(sInt_32 layer_count, sInt_32 thread_id) const;
    std::string calc_OutputFilename(sInt_32 layer_count, sInt_32 thread_id) const;
    // The same for any prefix, relative to the working folder.
    static std::string calc_WorkingFilename(const std::string& prefix,
                                            sInt_32 layer_count,
                                            sInt_32 thread_id,
                                            const std::string& suffix);
    // A name below "compress" placed in m_working_Folder (unchanged without one).
    std::string calc_WorkingPath(const std::string& filename) const;
    // The exact command line handed to the shell; a solver path with
    // characters the shell would interpret is single-quoted. The CPU limit is
    // calc_EffectiveCPULimit.
    std::string calc_SATCommand(const std::string& cnf_filename, const std::string& output_filename) const;

    // m_sat_CPU_Limit, capped by the seconds left before m_deadline (at
    // least 1) when a deadline is set.
    sInt_32 calc_EffectiveCPULimit() const;
    // The limits of one solver call: m_sat_CPU_Limit, m_deadline and m_cancel_Flag.
    sSATLimits calc_SATLimits() const;

    // Why attempts stopped being run, NONE while they still run.
    sStopReason get_StopReason() const { return sStopReason(m_stop_Reason.load()); }
    // Whether attempts have stopped being run: a stop reason is recorded, or
    // m_stop_At_Unreadable is set and an unreadable result was met.
    bool is_Stopped() const;
    // Records a passed m_deadline or a requested interruption as the stop
    // reason, then answers is_Stopped. The procedures ask it between windows
    // and passes, so that a stop ends them with the best plan so far.
    bool check_Stop();
    // The first unreadable result of any attempt of this compressor; false
    // while there was none. Thread-safe.
    bool get_UnreadableResult(UnreadableResult& result) const;

    // Reads the first word of an open result file, never more than
    // ANSWER_WORD_LIMIT + 1 characters of it.
    static Answer read_Answer(FILE* output_file);
    // Reads the next white-space-delimited word into word (limit + 1 bytes).
    // False at the end of the file and for a word longer than limit, of which
    // no more than limit + 1 characters are read.
    static bool read_Word(FILE* input_file, char* word, sInt_32 limit);

    // One SAT attempt for layer_count layers: writes the CNF of the instance
    // into a fresh context, removes a stale result file, runs the solver,
    // counts the call and its answer in the current phase, reads the answer
    // and removes the CNF file. Only a satisfiable answer assigns the
    // attempt's context to final_encoding_context. The result file is left
    // for the caller. Returns 0, the encoder's code, -6001, -6002, -6006, or
    // -6009 for an encoding value that names no encoding. An unrecognised
    // answer and a missing result file (-6002) are recorded as the
    // compressor's unreadable result when they are the first.
    //
    // The solver runs in a process group of its own. With an interruption
    // requested or m_deadline passed, before or while the solver runs, the
    // answer is ANSWER_STOPPED: the solver's group is killed and reaped, both
    // working files are removed and get_StopReason tells why from then on. A
    // solver killed from outside (SIGINT, SIGTERM, SIGKILL, ...) counts as an
    // interruption of the whole run.
    //
    // With m_sat_Backend BACKEND_BUILTIN the formula goes straight into the
    // linked solver (the direct encoding clause by clause, the others through
    // their text, parsed as it is written) and no file is made; a
    // satisfiable attempt's model travels in the context (m_solver_Model),
    // where the extraction reads it. The answers, the counting and the stops
    // are the same. A raised m_cancel_Flag makes the attempt ANSWER_STOPPED
    // without a stop reason: the caller asked for it.
    sInt_32 run_SATAttempt(const sMultirobotInstance& instance,
                           sInt_32 layer_count,
                           sMultirobotEncodingContext_CNFsat& final_encoding_context,
                           Answer& answer,
                           sInt_32 thread_id);

    // Removes a working file; one that does not exist counts as removed.
    // Returns 0 or sCOMPRESSOR_UNLINK_ERROR.
    static sInt_32 remove_WorkingFile(const std::string& filename);

    // The attempt database under its lock (worker threads share it).
    bool lookup_Attempt(const sRobotArrangement& start_arrangement,
                        const sRobotArrangement& final_arrangement) const;
    void insert_Attempt(const sRobotArrangement& start_arrangement, const sRobotArrangement& final_arrangement);

    /* ---- makespan searches (makespan_search.cpp) ---- */
    // All return 0 (also when nothing was found: makespan -1) or the error of
    // an attempt, which ends the search at once. A stopped attempt ends the
    // search with the best satisfiable makespan found so far (or -1). The caller's context is
    // assigned only from satisfiable attempts and then belongs to the
    // reported makespan, whose result file is kept for the extraction. An
    // indeterminate or unrecognised answer in a bisection ends it with
    // makespan -1; the descending search skips an unrecognised answer.
    // thread_id only enters the working file names.

    // Descending search: makespans maximum_makespan down to 1, stopping at the
    // first unsatisfiable one; the result is the last satisfiable makespan.
    sInt_32 compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                    sInt_32 thread_id);
    // As above with a private context; leaves no working file behind.
    sInt_32 compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sInt_32 thread_id);

    // Bisection for the smallest satisfiable makespan in [minimum, maximum]
    // (probes in the upper middle; satisfiability assumed monotone).
    sInt_32 compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 minimum_makespan,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                    sInt_32 thread_id);
    // As above with a private context; leaves no working file behind.
    sInt_32 compute_OptimalMakespan(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 minimum_makespan,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sInt_32 thread_id);

    // Bisection that stops at the first satisfiable probe (not necessarily
    // the smallest makespan).
    sInt_32 compute_SuboptimalMakespan(const sRobotArrangement& start_arrangement,
                                       const sRobotArrangement& final_arrangement,
                                       const sUndirectedGraph& environment,
                                       sInt_32 minimum_makespan,
                                       sInt_32 maximum_makespan,
                                       sInt_32& suboptimal_makespan,
                                       sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                       sInt_32 thread_id);
    // As above with a private context; leaves no working file behind.
    sInt_32 compute_SuboptimalMakespan(const sRobotArrangement& start_arrangement,
                                       const sRobotArrangement& final_arrangement,
                                       const sUndirectedGraph& environment,
                                       sInt_32 minimum_makespan,
                                       sInt_32 maximum_makespan,
                                       sInt_32& suboptimal_makespan,
                                       sInt_32 thread_id);

    /* ---- unfolding and extraction (solution_extraction.cpp) ---- */

    // Appends the arrangements the solution passes through: the initial one,
    // then one after every step (empty steps included). Moves are not checked.
    static void unfold_Solution(const sRobotArrangement& initial_arrangement,
                                const sMultirobotSolution& solution,
                                Arrangements_vector& unfolded_solution);
    // True when every move is legal with the steps executed in order.
    static bool verify_Unfolding(const sRobotArrangement& initial_arrangement,
                                 const sMultirobotSolution& solution,
                                 const sUndirectedGraph& environment);
    // verify_Unfolding, and the solution ends in final_arrangement.
    static bool verify_Solution(const sRobotArrangement& initial_arrangement,
                                const sRobotArrangement& final_arrangement,
                                const sMultirobotSolution& solution,
                                const sUndirectedGraph& environment);

    void to_Screen_arrangements(const Arrangements_vector& unfolded_solution,
                                const std::string& indent = "") const;
    void to_Stream_arrangements(FILE* fw,
                                const Arrangements_vector& unfolded_solution,
                                const std::string& indent = "") const;

    // Read the model of the satisfiable attempt at computed_makespan (result
    // file of computed_makespan + 1 layers on thread_id), decode it through
    // the attempt's context, remove the file and add the moves to
    // computed_solution (which callers pass empty). Returns 0, -6002 (no
    // result file), -6006 or -6007 (decoded moves not executable); on an error
    // computed_solution is untouched. Inverse and advanced decode transition
    // actions, the others robot locations.
    sInt_32 extract_ComputedInverseSolution(const sRobotArrangement& start_arrangement,
                                            const sUndirectedGraph& environment,
                                            sInt_32 computed_makespan,
                                            const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                            sMultirobotSolution& computed_solution,
                                            sInt_32 thread_id);
    sInt_32 extract_ComputedAdvancedSolution(const sRobotArrangement& start_arrangement,
                                             const sUndirectedGraph& environment,
                                             sInt_32 computed_makespan,
                                             const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                             sMultirobotSolution& computed_solution,
                                             sInt_32 thread_id);
    sInt_32 extract_ComputedDifferentialSolution(const sRobotArrangement& start_arrangement,
                                                 const sUndirectedGraph& environment,
                                                 sInt_32 computed_makespan,
                                                 const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                                 sMultirobotSolution& computed_solution,
                                                 sInt_32 thread_id);
    sInt_32 extract_ComputedBijectionSolution(const sRobotArrangement& start_arrangement,
                                              const sUndirectedGraph& environment,
                                              sInt_32 computed_makespan,
                                              const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                              sMultirobotSolution& computed_solution,
                                              sInt_32 thread_id);
    sInt_32 extract_ComputedHeuristicDifferentialSolution(
        const sRobotArrangement& start_arrangement,
        const sUndirectedGraph& environment,
        sInt_32 computed_makespan,
        const sMultirobotEncodingContext_CNFsat& final_encoding_context,
        sMultirobotSolution& computed_solution,
        sInt_32 thread_id);
    sInt_32 extract_ComputedHeuristicBijectionSolution(
        const sRobotArrangement& start_arrangement,
        const sUndirectedGraph& environment,
        sInt_32 computed_makespan,
        const sMultirobotEncodingContext_CNFsat& final_encoding_context,
        sMultirobotSolution& computed_solution,
        sInt_32 thread_id);

    // The moves of the direct encoding's model: each robot's walk through
    // its true variables (sDirectLayout::decode_Solution).
    sInt_32 extract_ComputedDirectSolution(const sRobotArrangement& start_arrangement,
                                           const sUndirectedGraph& environment,
                                           sInt_32 computed_makespan,
                                           const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                           sMultirobotSolution& computed_solution,
                                           sInt_32 thread_id);

    // After a satisfiable attempt at computed_makespan: extraction with the
    // decoder of m_encoding (nothing for makespan -1), checked to lead from
    // start to final arrangement, then added to computed_solution. The model
    // comes from the context when an in-process solver left it there, else
    // from the attempt's result file, which goes.
    sInt_32 extract_VerifiedSolution(const sRobotArrangement& start_arrangement,
                                     const sRobotArrangement& final_arrangement,
                                     const sUndirectedGraph& environment,
                                     sInt_32 computed_makespan,
                                     const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                     sMultirobotSolution& computed_solution,
                                     sInt_32 thread_id) const;

    // Search (descending from maximum_makespan) and extraction with the
    // decoder of m_encoding. Makespan -1: status 0, solution untouched. A
    // decoded solution that does not lead from start to final arrangement
    // gives -6007 and leaves computed_solution untouched.
    sInt_32 compute_OptimalSolution(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sMultirobotSolution& computed_solution,
                                    sInt_32 thread_id);
    // The same with the optimal bisection over [minimum, maximum].
    sInt_32 compute_OptimalSolution(const sRobotArrangement& start_arrangement,
                                    const sRobotArrangement& final_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 minimum_makespan,
                                    sInt_32 maximum_makespan,
                                    sInt_32& optimal_makespan,
                                    sMultirobotSolution& computed_solution,
                                    sInt_32 thread_id);
    // The same with the first-satisfiable bisection.
    sInt_32 compute_SuboptimalSolution(const sRobotArrangement& start_arrangement,
                                       const sRobotArrangement& final_arrangement,
                                       const sUndirectedGraph& environment,
                                       sInt_32 minimum_makespan,
                                       sInt_32 maximum_makespan,
                                       sInt_32& suboptimal_makespan,
                                       sMultirobotSolution& computed_solution,
                                       sInt_32 thread_id);

    /* ---- shortening and optimisation (shortening.cpp) ---- */
    // Every procedure returning 0 returns a solution that is executable from
    // the initial arrangement, ends where the input ends and has no more steps
    // than the input (else -6008). On an error the output is untouched. An
    // input that is not executable from the initial arrangement is refused
    // with -6008 before any solver run. A procedure that entered a phase
    // leaves it on every return. thread_id -1: own phase and plain progress
    // lines; a worker's number: no phase, thread progress lines.
    //
    // Stops (check_Stop: m_deadline passed, an interruption, an unreadable
    // result with m_stop_At_Unreadable) end every procedure early with status
    // 0 and the best verified plan so far: a pass keeps the rest of its input
    // from the window where it stopped, an optimisation loop starts no further
    // pass, compression asks no further window and deflation starts no
    // further cycle. All of them report progress through sReport_Progress:
    // per window (pass position or compression cell) and per pass or cycle.

    // One greedy pass: from each position the longest window the solver can
    // still solve within m_makespan_Limit replaces the input's steps.
    sInt_32 shorten_Solution(const sRobotArrangement& initial_arrangement,
                             const sMultirobotSolution& solution,
                             const sUndirectedGraph& environment,
                             sMultirobotSolution& shortened_solution,
                             sInt_32 thread_id);
    // One pass taking the longest window that really gets shorter; windows
    // shown unshortenable go into the attempt database and are not asked again.
    sInt_32 primeShorten_Solution(const sRobotArrangement& initial_arrangement,
                                  const sMultirobotSolution& solution,
                                  const sUndirectedGraph& environment,
                                  sMultirobotSolution& shortened_solution,
                                  sInt_32 thread_id);
    // Shortening passes until one gains no step or m_total_Timeout is used up
    // (tested between passes); phase "optimization".
    sInt_32 optimize_Solution(const sRobotArrangement& initial_arrangement,
                              const sMultirobotSolution& solution,
                              const sUndirectedGraph& environment,
                              sMultirobotSolution& optimized_solution);
    // The same with prime shortening passes; phase "prime_optimization".
    sInt_32 primeOptimize_Solution(const sRobotArrangement& initial_arrangement,
                                   const sMultirobotSolution& solution,
                                   const sUndirectedGraph& environment,
                                   sMultirobotSolution& optimized_solution);

    /* ---- multithreaded variants (shortening_mt.cpp) ---- */
    // Need m_thread_Count >= 1 and m_makespan_Limit >= 1 (else -6009). All
    // workers are joined before any of these returns.

    // Even partition into at most m_thread_Count segments, plain shortening.
    sInt_32 shorten_Solution_mt(const sRobotArrangement& initial_arrangement,
                                const sMultirobotSolution& solution,
                                const sUndirectedGraph& environment,
                                sMultirobotSolution& shortened_solution);
    // Step potential report, then the even partition with prime shortening.
    sInt_32 primeShorten_Solution_mt2(const sRobotArrangement& initial_arrangement,
                                      const sMultirobotSolution& solution,
                                      const sUndirectedGraph& environment,
                                      sMultirobotSolution& shortened_solution);
    // Partition into stretches that look shortenable, prime shortening
    // workers in batches of at most m_thread_Count.
    sInt_32 primeShorten_Solution_mt(const sRobotArrangement& initial_arrangement,
                                     const sMultirobotSolution& solution,
                                     const sUndirectedGraph& environment,
                                     sMultirobotSolution& shortened_solution);
    // Optimisation loop over shorten_Solution_mt passes.
    sInt_32 optimize_Solution_mt(const sRobotArrangement& initial_arrangement,
                                 const sMultirobotSolution& solution,
                                 const sUndirectedGraph& environment,
                                 sMultirobotSolution& optimized_solution);
    // Optimisation loop over primeShorten_Solution_mt passes.
    sInt_32 primeOptimize_Solution_mt(const sRobotArrangement& initial_arrangement,
                                      const sMultirobotSolution& solution,
                                      const sUndirectedGraph& environment,
                                      sMultirobotSolution& optimized_solution);
    // deflate_Solution with optimize_Solution_mt as its optimisation.
    sInt_32 deflate_Solution_mt(const sRobotArrangement& initial_arrangement,
                                const sMultirobotSolution& solution,
                                const sUndirectedGraph& environment,
                                sMultirobotSolution& deflated_solution);

    /* ---- compression and deflation (compression.cpp) ---- */

    // Dynamic programming over all windows of the solution: each keeps the
    // shorter of its best split and a direct solver search; phase
    // "compression". Windows without a valid solution keep their input steps.
    sInt_32 compress_Solution(const sRobotArrangement& initial_arrangement,
                              const sMultirobotSolution& solution,
                              const sUndirectedGraph& environment,
                              sMultirobotSolution& compressed_solution);
    // optimize_Solution, then compress_Solution until it gains no step;
    // phase "deflation".
    sInt_32 deflate_Solution(const sRobotArrangement& initial_arrangement,
                             const sMultirobotSolution& solution,
                             const sUndirectedGraph& environment,
                             sMultirobotSolution& deflated_solution);

private:
    // The encoder of m_encoding, writing variable numbers into cnf_filename.
    sInt_32 write_CNF(const sMultirobotInstance& instance,
                      const std::string& cnf_filename,
                      sMultirobotEncodingContext_CNFsat& encoding_context) const;
    // The same into an open stream.
    sInt_32 stream_CNF(const sMultirobotInstance& instance,
                       FILE* cnf_file,
                       sMultirobotEncodingContext_CNFsat& encoding_context) const;

    // The two halves of run_SATAttempt behind its stop checks: the answer for
    // the formula laid out in encoding_context, the call counted in total.
    sInt_32 decide_ByProgram(const sMultirobotInstance& instance,
                             sInt_32 layer_count,
                             sMultirobotEncodingContext_CNFsat& encoding_context,
                             Answer& answer,
                             sInt_32 thread_id);
    sInt_32 decide_Builtin(const sMultirobotInstance& instance,
                           sMultirobotEncodingContext_CNFsat& encoding_context,
                           Answer& answer);

    // Makespan bisection shared by the optimal and first-satisfiable forms.
    sInt_32 bisect_Makespan(const sRobotArrangement& start_arrangement,
                            const sRobotArrangement& final_arrangement,
                            const sUndirectedGraph& environment,
                            sInt_32 minimum_makespan,
                            sInt_32 maximum_makespan,
                            bool stop_at_first,
                            sInt_32& makespan,
                            sMultirobotEncodingContext_CNFsat& final_encoding_context,
                            sInt_32 thread_id);

    // Extraction of the result file of an attempt written in the given
    // encoding, with that encoding's prefix and decoder.
    sInt_32 extract_EncodedSolution(Encoding encoding,
                                    const sRobotArrangement& start_arrangement,
                                    const sUndirectedGraph& environment,
                                    sInt_32 computed_makespan,
                                    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                    sMultirobotSolution& computed_solution,
                                    sInt_32 thread_id) const;

public:
    // CPU seconds per solver run; -1: no limit passed.
    sInt_32 m_sat_CPU_Limit;
    // Wall-clock seconds after which optimisation starts no further pass.
    sInt_32 m_total_Timeout;
    // Largest makespan one SAT attempt may ask for.
    sInt_32 m_makespan_Limit;
    std::string m_sat_Solver_Path;
    sInt_32 m_thread_Count;
    Encoding m_encoding;
    // The program by default; copied with the configuration.
    Backend m_sat_Backend = BACKEND_PROGRAM;
    // ENCODING_DIRECT only: extra steps a robot may stray from a shortest
    // path (sDirectLayout), -1 for the full formula; copied.
    sInt_32 m_corridor = -1;
    // When set and raised, attempts end as ANSWER_STOPPED without a stop
    // reason (a parallel search no longer needs them). Not copied.
    const std::atomic<bool>* m_cancel_Flag = nullptr;

    // No attempt runs past this point in time; none by default. Copied with
    // the configuration.
    sDeadline m_deadline;
    // The folder whose "compress" holds the working files; empty: the
    // current directory. Lets callers keep their current directory and run
    // compressors side by side in folders of their own. Copied.
    std::string m_working_Folder;
    // Stop all further attempts at the first unreadable result, instead of
    // skipping an unrecognised answer as the protocol does. Off by default;
    // copied.
    bool m_stop_At_Unreadable;
    // The procedures stop as soon as their plan is as short as its makespan
    // lower bound: a plan already there is returned at once, no further pass
    // or compression cycle follows one that reaches it, and a pass keeps the
    // rest of its input once the plan so far can only end at the bound. Off
    // by default (then every pass runs, and may still trade moves); copied.
    bool m_stop_At_LowerBound;
    // Why attempts stopped (an sStopReason); not copied.
    std::atomic<int> m_stop_Reason;

    // Stretches known to be unshortenable; only grows, never copied. Go
    // through lookup_Attempt / insert_Attempt while workers may run.
    AttemptDatabase_set m_attempt_Database;
    mutable std::mutex m_attempt_Database_Mutex;

private:
    // The first unreadable result; not copied.
    void note_Unreadable(const std::string& command, const std::string& first_bytes, bool file_missing);
    std::atomic<bool> m_has_Unreadable;
    UnreadableResult m_unreadable_Result;
    mutable std::mutex m_unreadable_Mutex;
};

} // namespace sMovra

#endif
