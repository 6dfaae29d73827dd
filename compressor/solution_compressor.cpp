/*
 * Decides by SAT whether a multirobot instance has a solution within a given number of layers, and
 * holds the limits, stop state and file names such attempts share. An attempt first checks for a
 * stop, then encodes the instance into a fresh context and decides it with the linked solver or,
 * through working files, with an external program. The context reaches the caller only on a
 * satisfiable answer. A stop reason and an unreadable result are each recorded once and then keep
 * their first value, so later attempts can see them. Makespan lower bounds and a lookup of
 * arrangement pairs complete the class.
 */
#include "compressor/solution_compressor.h"

#include "foundation/file_access.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cnf/dimacs_stream.h"
#include "encoding/direct_encoding.h"
#include "foundation/phase_statistics.h"
#include "sat/linked_sat_solver.h"
#include "sat/working_files.h"

namespace sMovra
{

// Each encoding has its own pair of prefixes, one for the formula and one for the solver's output,
// told apart by the same tag (inv, adv and so on). The names are relative; calc_WorkingPath
// combines them with the working folder.
const std::string sMultirobotSolutionCompressor::CNF_INVERSE_FILENAME_PREFIX = "compress/makespan_compression_input.inv";
const std::string sMultirobotSolutionCompressor::CNF_ADVANCED_FILENAME_PREFIX = "compress/makespan_compression_input.adv";
const std::string sMultirobotSolutionCompressor::CNF_DIFFERENTIAL_FILENAME_PREFIX =
    "compress/makespan_compression_input.dif";
const std::string sMultirobotSolutionCompressor::CNF_BIJECTION_FILENAME_PREFIX = "compress/makespan_compression_input.bij";
const std::string sMultirobotSolutionCompressor::CNF_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX =
    "compress/makespan_compression_input.hdif";
const std::string sMultirobotSolutionCompressor::CNF_HEURISTIC_BIJECTION_FILENAME_PREFIX =
    "compress/makespan_compression_input.hbij";
const std::string sMultirobotSolutionCompressor::CNF_DIRECT_FILENAME_PREFIX = sDIRECT_CNF_PREFIX;

const std::string sMultirobotSolutionCompressor::OUTPUT_INVERSE_FILENAME_PREFIX =
    "compress/makespan_compression_output.inv";
const std::string sMultirobotSolutionCompressor::OUTPUT_ADVANCED_FILENAME_PREFIX =
    "compress/makespan_compression_output.adv";
const std::string sMultirobotSolutionCompressor::OUTPUT_DIFFERENTIAL_FILENAME_PREFIX =
    "compress/makespan_compression_output.dif";
const std::string sMultirobotSolutionCompressor::OUTPUT_BIJECTION_FILENAME_PREFIX =
    "compress/makespan_compression_output.bij";
const std::string sMultirobotSolutionCompressor::OUTPUT_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX =
    "compress/makespan_compression_output.hdif";
const std::string sMultirobotSolutionCompressor::OUTPUT_HEURISTIC_BIJECTION_FILENAME_PREFIX =
    "compress/makespan_compression_output.hbij";
const std::string sMultirobotSolutionCompressor::OUTPUT_DIRECT_FILENAME_PREFIX = sDIRECT_RESULT_PREFIX;

/*----------------------------------------------------------------------------*/

sMultirobotSolutionCompressor::AttemptDatabaseRecord::AttemptDatabaseRecord()
{
}

sMultirobotSolutionCompressor::AttemptDatabaseRecord::AttemptDatabaseRecord(
    const sRobotArrangement& start_arrangement, const sRobotArrangement& final_arrangement)
    : m_start_arrangement(start_arrangement), m_final_arrangement(final_arrangement)
{
}

// Both ends have to match: the same two arrangements in opposite order make a different record.
bool sMultirobotSolutionCompressor::AttemptDatabaseRecord::operator==(const AttemptDatabaseRecord& record) const
{
    return m_start_arrangement == record.m_start_arrangement && m_final_arrangement == record.m_final_arrangement;
}

// Orders records by start arrangement first and by final arrangement only when the starts are
// equal, so that the order agrees with operator==. With starts equal and finals F1 < F2, the
// record with F1 comes first; with starts S1 < S2 the finals are not looked at.
bool sMultirobotSolutionCompressor::AttemptDatabaseRecord::operator<(const AttemptDatabaseRecord& record) const
{
    if (m_start_arrangement < record.m_start_arrangement)
    {
        return true;
    }
    return m_start_arrangement == record.m_start_arrangement && m_final_arrangement < record.m_final_arrangement;
}

/*----------------------------------------------------------------------------*/

sMultirobotSolutionCompressor::sMultirobotSolutionCompressor(const std::string& sat_solver_path,
                                                             sInt_32 sat_CPU_limit,
                                                             sInt_32 total_timeout,
                                                             sInt_32 makespan_limit,
                                                             sInt_32 thread_count,
                                                             Encoding encoding)
    : m_sat_CPU_Limit(sat_CPU_limit),
      m_total_Timeout(total_timeout),
      m_makespan_Limit(makespan_limit),
      m_sat_Solver_Path(sat_solver_path),
      m_thread_Count(thread_count),
      m_encoding(encoding),
      m_stop_At_Unreadable(false),
      m_stop_At_LowerBound(false),
      m_stop_Reason(int(sStopReason::NONE)),
      m_has_Unreadable(false)
{
}

// Takes over the settings but none of the run's state: the copy begins with no stop reason and no
// unreadable result, and neither the attempt database nor the cancel flag is taken from the
// source. It is written out by hand because the class holds mutexes and atomics, which cannot be
// copied. A new setting has to be added here and in operator= as well, or copies silently lose it.
sMultirobotSolutionCompressor::sMultirobotSolutionCompressor(const sMultirobotSolutionCompressor& compressor)
    : m_sat_CPU_Limit(compressor.m_sat_CPU_Limit),
      m_total_Timeout(compressor.m_total_Timeout),
      m_makespan_Limit(compressor.m_makespan_Limit),
      m_sat_Solver_Path(compressor.m_sat_Solver_Path),
      m_thread_Count(compressor.m_thread_Count),
      m_encoding(compressor.m_encoding),
      m_sat_Backend(compressor.m_sat_Backend),
      m_corridor(compressor.m_corridor),
      m_deadline(compressor.m_deadline),
      m_working_Folder(compressor.m_working_Folder),
      m_stop_At_Unreadable(compressor.m_stop_At_Unreadable),
      m_stop_At_LowerBound(compressor.m_stop_At_LowerBound),
      m_stop_Reason(int(sStopReason::NONE)),
      m_has_Unreadable(false)
{
}

// Copies the same settings as the copy constructor, yet resets nothing: the target keeps its own
// stop reason, unreadable result, attempt database and cancel flag. A compressor that had stopped
// before the assignment therefore still counts as stopped after it.
sMultirobotSolutionCompressor& sMultirobotSolutionCompressor::operator=(const sMultirobotSolutionCompressor& compressor)
{
    m_sat_CPU_Limit = compressor.m_sat_CPU_Limit;
    m_total_Timeout = compressor.m_total_Timeout;
    m_makespan_Limit = compressor.m_makespan_Limit;
    m_sat_Solver_Path = compressor.m_sat_Solver_Path;
    m_thread_Count = compressor.m_thread_Count;
    m_encoding = compressor.m_encoding;
    m_sat_Backend = compressor.m_sat_Backend;
    m_corridor = compressor.m_corridor;
    m_deadline = compressor.m_deadline;
    m_working_Folder = compressor.m_working_Folder;
    m_stop_At_Unreadable = compressor.m_stop_At_Unreadable;
    m_stop_At_LowerBound = compressor.m_stop_At_LowerBound;
    return *this;
}

// A robot crosses at most one edge per step, so no plan can be shorter than the longest of the
// robots' own shortest paths. Robots at distances 3, 5 and 0 from their goals give a bound of 5.
// Collisions between robots are ignored, so the real optimum may be higher. With no robots, or
// none placed in both arrangements, the result is 0. Both arrangements must know the robot ids 1
// to robot_count.
sInt_32 sMultirobotSolutionCompressor::calc_MakespanLowerBound(const sRobotArrangement& initial_arrangement,
                                                               const sRobotArrangement& goal_arrangement,
                                                               const Distances_vector& distances)
{
    sInt_32 lower_bound = 0;
    sInt_32 robot_count = initial_arrangement.get_RobotCount();

    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        sInt_32 initial_location = initial_arrangement.get_RobotLocation(robot_id);
        sInt_32 goal_location = goal_arrangement.get_RobotLocation(robot_id);

        // A robot that stands nowhere has no distance to bound anything with.
        if (initial_location >= 0 && goal_location >= 0)
        {
            // The matrix is indexed by start vertex, then goal vertex, and must cover every vertex
            // a robot stands on. The test above also keeps a negative location from being used as
            // an index.
            sInt_32 distance = distances[initial_location][goal_location];
            if (distance > lower_bound)
            {
                lower_bound = distance;
            }
        }
    }
    return lower_bound;
}

// Gives the same kind of bound without a ready distance matrix: it runs one shortest path search
// per displaced robot. For many calls on one graph the overload with distances avoids repeating
// these searches.
sInt_32 sMultirobotSolutionCompressor::calc_MakespanLowerBound(const sRobotArrangement& initial_arrangement,
                                                               const sRobotArrangement& goal_arrangement,
                                                               const sUndirectedGraph& environment)
{
    sInt_32 lower_bound = 0;
    sInt_32 robot_count = initial_arrangement.get_RobotCount();
    sUndirectedGraph::Distances_vector distances;

    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        sInt_32 initial_location = initial_arrangement.get_RobotLocation(robot_id);
        sInt_32 goal_location = goal_arrangement.get_RobotLocation(robot_id);
        // A robot already at its goal would add distance 0 and cannot raise the maximum, so its
        // search is skipped.
        if (initial_location >= 0 && goal_location >= 0 && initial_location != goal_location)
        {
            environment.calc_SingleSourceShortestPaths(initial_location, distances);
            lower_bound = std::max(lower_bound, distances[goal_location]);
        }
    }
    return lower_bound;
}

/*----------------------------------------------------------------------------*/

namespace
{

// Prefixes by encoding value; the members they point to are initialised above.
const std::string* const CNF_PREFIXES[] = {
    &sMultirobotSolutionCompressor::CNF_INVERSE_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_ADVANCED_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_DIFFERENTIAL_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_BIJECTION_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_HEURISTIC_BIJECTION_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::CNF_DIRECT_FILENAME_PREFIX,
};
// Has to list the encodings in the same order as CNF_PREFIXES, since both tables are indexed by
// the same value; a swap would write one encoding's output under another's name.
const std::string* const OUTPUT_PREFIXES[] = {
    &sMultirobotSolutionCompressor::OUTPUT_INVERSE_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_ADVANCED_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_DIFFERENTIAL_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_BIJECTION_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_HEURISTIC_BIJECTION_FILENAME_PREFIX,
    &sMultirobotSolutionCompressor::OUTPUT_DIRECT_FILENAME_PREFIX,
};

// A named object rather than a temporary, because sPrefix_Of returns a reference that has to
// outlive the call. Its emptiness is what write_CNF tests to detect an encoding without working
// files.
const std::string NO_PREFIX;

// N is deduced from the table, so the range check follows when an entry is added. With seven
// entries, values 0 to 6 pick a prefix, while 7 or a negative value yields NO_PREFIX instead of
// reading past the table.
template <size_t N>
const std::string& sPrefix_Of(const std::string* const (&prefixes)[N], sMultirobotSolutionCompressor::Encoding encoding)
{
    return encoding >= 0 && size_t(encoding) < N ? *prefixes[encoding] : NO_PREFIX;
}

} // namespace

const std::string& sMultirobotSolutionCompressor::get_CNFFilenamePrefix(Encoding encoding)
{
    return sPrefix_Of(CNF_PREFIXES, encoding);
}

const std::string& sMultirobotSolutionCompressor::get_OutputFilenamePrefix(Encoding encoding)
{
    return sPrefix_Of(OUTPUT_PREFIXES, encoding);
}

std::string sMultirobotSolutionCompressor::calc_WorkingFilename(const std::string& prefix,
                                                                sInt_32 layer_count,
                                                                sInt_32 thread_id,
                                                                const std::string& suffix)
{
    return sWorking_Filename(prefix, layer_count, thread_id, suffix);
}

// Layer count and thread id both take part in the name so that attempts running side by side in
// one folder can be kept apart. Callers must give concurrent attempts different thread ids.
std::string sMultirobotSolutionCompressor::calc_CNFFilename(sInt_32 layer_count, sInt_32 thread_id) const
{
    return calc_WorkingPath(calc_WorkingFilename(get_CNFFilenamePrefix(m_encoding), layer_count, thread_id, ".cnf"));
}

std::string sMultirobotSolutionCompressor::calc_OutputFilename(sInt_32 layer_count, sInt_32 thread_id) const
{
    return calc_WorkingPath(calc_WorkingFilename(get_OutputFilenamePrefix(m_encoding), layer_count, thread_id, ".txt"));
}

std::string sMultirobotSolutionCompressor::calc_WorkingPath(const std::string& filename) const
{
    return sWorking_Path(m_working_Folder, filename);
}

// Builds the command with the effective CPU limit, which is worked out at the moment of the call,
// and not with the plain m_sat_CPU_Limit setting.
std::string sMultirobotSolutionCompressor::calc_SATCommand(const std::string& cnf_filename,
                                                           const std::string& output_filename) const
{
    return sSATProgram(m_sat_Solver_Path).calc_Command(cnf_filename, output_filename, calc_EffectiveCPULimit());
}

// Gathers the three things that can end a solver call early: the CPU limit, the deadline and the
// cancel flag. Both backends draw their limits from here, so a new kind of limit added here
// reaches both.
sSATLimits sMultirobotSolutionCompressor::calc_SATLimits() const
{
    sSATLimits limits;
    limits.m_cpu_Seconds = m_sat_CPU_Limit;
    limits.m_deadline = m_deadline;
    limits.m_cancel = m_cancel_Flag;
    return limits;
}

sInt_32 sMultirobotSolutionCompressor::calc_EffectiveCPULimit() const
{
    return calc_SATLimits().calc_EffectiveCPULimit();
}

bool sMultirobotSolutionCompressor::read_Word(FILE* input_file, char* word, sInt_32 limit)
{
    return sSATProgram::read_Word(input_file, word, limit);
}

// The numeric cast works only while the Answer enumeration and the protocol's words keep the same
// order; reordering one of them alone would turn one answer into another without any error.
// decide_ByProgram relies on the same match when it casts call.m_word.
sMultirobotSolutionCompressor::Answer sMultirobotSolutionCompressor::read_Answer(FILE* output_file)
{
    // The protocol's words in the order of the compressor's answers.
    return Answer(sSATProgram::read_Answer(output_file));
}

sInt_32 sMultirobotSolutionCompressor::write_CNF(const sMultirobotInstance& instance,
                                                 const std::string& cnf_filename,
                                                 sMultirobotEncodingContext_CNFsat& encoding_context) const
{
    // An encoding without working files gets no file either.
    if (get_CNFFilenamePrefix(m_encoding).empty())
    {
        return sCOMPRESSOR_CONFIGURATION_ERROR;
    }
    // The lambda drops the code stream_CNF returns, so an unknown encoding would not be noticed
    // here; the prefix check above has to reject it before a file is opened. What this call itself
    // reports are failures of the file.
    return sWrite_ToFile(cnf_filename, sMultirobotInstance::INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { stream_CNF(instance, file, encoding_context); });
}

// Writes the formula for the chosen encoding and fills encoding_context along the way, which is
// needed later to interpret a model. An encoding value without a case drops out of the switch to
// the configuration error, with nothing written.
sInt_32 sMultirobotSolutionCompressor::stream_CNF(const sMultirobotInstance& instance,
                                                  FILE* cnf_file,
                                                  sMultirobotEncodingContext_CNFsat& encoding_context) const
{
    switch (m_encoding)
    {
    case ENCODING_INVERSE:
        instance.to_Stream_InverseCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_ADVANCED:
        instance.to_Stream_AdvancedCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_DIFFERENTIAL:
        instance.to_Stream_DifferentialCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_BIJECTION:
        instance.to_Stream_BijectionCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_HEURISTIC_DIFFERENTIAL:
        instance.to_Stream_HeuristicDifferentialCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_HEURISTIC_BIJECTION:
        instance.to_Stream_HeuristicBijectionCNFsat(cnf_file, encoding_context, "", false);
        return 0;
    case ENCODING_DIRECT:
        // Of the encodings here, the direct one alone takes the corridor; the others are written
        // without regard to m_corridor.
        sWrite_DirectCNFsat(cnf_file, instance, encoding_context, m_corridor, false);
        return 0;
    }
    return sCOMPRESSOR_CONFIGURATION_ERROR;
}

namespace
{

// Records the first reason only: later attempts stop for the same cause.
void sNote_Stop(std::atomic<int>& stop_reason, sStopReason reason)
{
    // The exchange succeeds only while the stored value is still NONE. If another thread was
    // first, it fails and merely loads that thread's reason into expected, which is then
    // discarded.
    int expected = int(sStopReason::NONE);
    stop_reason.compare_exchange_strong(expected, int(reason));
}

} // namespace

// Reports what has been recorded so far and does not look at the deadline itself; check_Stop does
// that. An unreadable solver result counts as a stop only when m_stop_At_Unreadable is set.
bool sMultirobotSolutionCompressor::is_Stopped() const
{
    return get_StopReason() != sStopReason::NONE || (m_stop_At_Unreadable && m_has_Unreadable.load());
}

// Records a newly found stop, then answers from the recorded state. It therefore also returns true
// for a stop noted earlier by another thread or by a solver call, even if the check made here
// finds nothing.
bool sMultirobotSolutionCompressor::check_Stop()
{
    const sStopReason stop = sCheck_Stop(m_deadline);
    if (stop != sStopReason::NONE)
    {
        sNote_Stop(m_stop_Reason, stop);
    }
    return is_Stopped();
}

// Returns false and leaves result untouched when nothing unreadable has been noted. The flag can
// be tested before locking because it goes from false to true and is not reset here; the lock then
// covers the copy of the strings.
bool sMultirobotSolutionCompressor::get_UnreadableResult(UnreadableResult& result) const
{
    if (!m_has_Unreadable.load())
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_unreadable_Mutex);
    result = m_unreadable_Result;
    return true;
}

// Keeps the first unreadable result and ignores later ones. The flag is tested under the lock, so
// two threads reporting at once cannot both write.
void sMultirobotSolutionCompressor::note_Unreadable(const std::string& command,
                                                    const std::string& first_bytes,
                                                    bool file_missing)
{
    std::lock_guard<std::mutex> lock(m_unreadable_Mutex);
    if (!m_has_Unreadable.load())
    {
        m_unreadable_Result.m_command = command;
        m_unreadable_Result.m_first_Bytes = first_bytes;
        m_unreadable_Result.m_file_Missing = file_missing;
        // Set last, after the three fields, so that whoever sees the flag and then takes the lock
        // finds a complete record.
        m_has_Unreadable.store(true);
    }
}

// Runs one attempt and sorts its outcome into the current phase's counters. A return of 0 says
// only that nothing failed: callers must look at answer too, since a stopped or unrecognised
// attempt also returns 0. On a negative code answer may not have been set.
sInt_32 sMultirobotSolutionCompressor::run_SATAttempt(const sMultirobotInstance& instance,
                                                      sInt_32 layer_count,
                                                      sMultirobotEncodingContext_CNFsat& final_encoding_context,
                                                      Answer& answer,
                                                      sInt_32 thread_id)
{
    // Checked before encoding, so that no formula is built for an attempt that would be thrown
    // away. A raised cancel flag ends this attempt without being noted as a stop reason, so it
    // does not make is_Stopped true.
    if (check_Stop() || (m_cancel_Flag != nullptr && m_cancel_Flag->load()))
    {
        answer = ANSWER_STOPPED;
        return 0;
    }
    // Encoding goes into a local context so that an attempt that turns out unsatisfiable,
    // undecided or stopped leaves final_encoding_context as it was. A search over several layer
    // counts can thus keep the context of its last satisfiable one.
    sMultirobotEncodingContext_CNFsat encoding_context(layer_count);
    sInt_32 result = (m_sat_Backend == BACKEND_BUILTIN)
                         ? decide_Builtin(instance, encoding_context, answer)
                         : decide_ByProgram(instance, layer_count, encoding_context, answer, thread_id);
    if (result < 0)
    {
        return result;
    }
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    switch (answer)
    {
    case ANSWER_SAT:
        ++phase->m_satisfiable_SAT_Calls;
        final_encoding_context = encoding_context;
        break;
    case ANSWER_UNSAT:
        ++phase->m_unsatisfiable_SAT_Calls;
        break;
    case ANSWER_INDET:
        ++phase->m_indeterminate_SAT_Calls;
        break;
    // An unrecognised answer was already added to the total by decide_ByProgram but belongs to
    // none of the three outcome counters, so the total can exceed their sum. A stopped attempt is
    // counted nowhere.
    case ANSWER_UNRECOGNISED:
    case ANSWER_STOPPED:
        break;
    }
    return 0;
}

// Decides through files: write the formula, run the program on it, translate its word into an
// answer, then remove the formula file. The order of the checks on the call matters, because a
// stopped or cancelled call must be sorted out before its missing output could be taken for an
// error.
sInt_32 sMultirobotSolutionCompressor::decide_ByProgram(const sMultirobotInstance& instance,
                                                        sInt_32 layer_count,
                                                        sMultirobotEncodingContext_CNFsat& encoding_context,
                                                        Answer& answer,
                                                        sInt_32 thread_id)
{
    std::string cnf_filename = calc_CNFFilename(layer_count, thread_id);
    std::string output_filename = calc_OutputFilename(layer_count, thread_id);

    sInt_32 result = write_CNF(instance, cnf_filename, encoding_context);
    if (result < 0)
    {
        return result;
    }
    const sSATProgram::Call call = sSATProgram(m_sat_Solver_Path).run(cnf_filename, output_filename, calc_SATLimits());
    // These two codes mean the call itself went wrong, so there is no answer to read and the
    // attempt is not counted.
    if (call.m_status == sCOMPRESSOR_SYSTEM_CALL_ERROR || call.m_status == sCOMPRESSOR_UNLINK_ERROR)
    {
        return call.m_status;
    }
    if (call.m_stop != sStopReason::NONE || call.m_cancelled)
    {
        // Only a real stop is recorded for the whole compressor. A cancellation concerns this
        // attempt alone, and noting it would keep later attempts from starting.
        if (call.m_stop != sStopReason::NONE)
        {
            sNote_Stop(m_stop_Reason, call.m_stop);
        }
        answer = ANSWER_STOPPED;
        return remove_WorkingFile(cnf_filename);
    }
    // Counted from here on because the program ran to its own end; this includes runs whose output
    // file is then missing or unreadable.
    ++s_GlobalPhaseStatistics.get_CurrentPhase()->m_total_SAT_Calls;
    if (call.m_status == sCOMPRESSOR_OPEN_ERROR)
    {
        // The output file could not be opened, so there are no first bytes to keep; the command
        // and the missing-file mark are recorded for get_UnreadableResult before the error is
        // returned.
        note_Unreadable(call.m_unreadable.m_command, "", true);
        return sCOMPRESSOR_OPEN_ERROR;
    }
    answer = Answer(call.m_word);
    if (answer == ANSWER_UNRECOGNISED)
    {
        note_Unreadable(call.m_unreadable.m_command, call.m_unreadable.m_first_Bytes, false);
    }
    // The removal's code becomes the result of the attempt. If the file cannot be removed,
    // run_SATAttempt returns that error and even a satisfiable answer does not reach
    // final_encoding_context.
    return remove_WorkingFile(cnf_filename);
}

// Decides with the linked solver, without working files. The solver lives for this one call, so no
// clauses carry over from one attempt to the next, and anything needed from the model has to be
// copied out before returning.
sInt_32 sMultirobotSolutionCompressor::decide_Builtin(const sMultirobotInstance& instance,
                                                      sMultirobotEncodingContext_CNFsat& encoding_context,
                                                      Answer& answer)
{
    sLinkedSATSolver solver;
    const sSATLimits limits = calc_SATLimits();
    // A stop while the formula goes in ends the attempt there, not after it.
    solver.watch_Intake(limits);
    // The direct encoding hands its clauses straight to the solver. The others can only write
    // DIMACS text to a FILE, so a stream takes that text and passes the clauses on.
    if (m_encoding == ENCODING_DIRECT)
    {
        sEmit_DirectCNFsat(instance, encoding_context, m_corridor, solver);
    }
    else
    {
        sDimacsClauseStream stream(solver);
        if (stream.get_Stream() == nullptr)
        {
            return sMultirobotInstance::INSTANCE_CNF_FILE_ERROR;
        }
        sInt_32 result = stream_CNF(instance, stream.get_Stream(), encoding_context);
        if (result < 0)
        {
            return result;
        }
        // Must come before solving: written text may still sit in the stream's buffer, and solving
        // a formula with clauses missing could give a wrong satisfiable answer. A failure here is
        // reported with the same code as a stream that could not be opened.
        if (!stream.finish())
        {
            return sMultirobotInstance::INSTANCE_CNF_FILE_ERROR;
        }
    }
    // The store's last variable is treated as the next free number, hence the minus one: a value
    // of 121 means variables 1 to 120. The solver is told the full count because get_Model is
    // asked for that many values below, including variables that no clause mentions.
    const sInt_32 variable_count = encoding_context.m_variable_Store.get_Last_CNFVariable() - 1;
    solver.reserve_Variables(variable_count);

    // Deadline and cancel flag stay as they were at the start, while the CPU limit is worked out
    // anew now that the formula is in, so that it reflects the moment the search begins.
    sSATLimits call_limits = limits;
    call_limits.m_cpu_Seconds = calc_EffectiveCPULimit();
    switch (solver.solve(call_limits))
    {
    case sSATSolver::SATISFIABLE:
        answer = ANSWER_SAT;
        // The model is kept in the context because the solver disappears with this call. It is
        // held by shared pointer, so copying the context in run_SATAttempt need not copy the
        // values.
        encoding_context.m_solver_Model = std::make_shared<std::vector<sInt_32>>(solver.get_Model(variable_count));
        break;
    case sSATSolver::UNSATISFIABLE:
        answer = ANSWER_UNSAT;
        break;
    case sSATSolver::UNDECIDED:
        answer = ANSWER_INDET;
        break;
    case sSATSolver::STOPPED:
        sNote_Stop(m_stop_Reason, solver.get_StopReason());
        answer = ANSWER_STOPPED;
        return 0;
    // Neither outcome records a stop reason, so other attempts may go on; the caller sees just
    // ANSWER_STOPPED. Like a stop, they return before the call is counted.
    case sSATSolver::CANCELLED:
    case sSATSolver::FAILED:
        answer = ANSWER_STOPPED;
        return 0;
    }
    // Reached only for satisfiable, unsatisfiable and undecided outcomes, so with this backend
    // every counted call also falls into one of the three outcome counters.
    ++s_GlobalPhaseStatistics.get_CurrentPhase()->m_total_SAT_Calls;
    return 0;
}

sInt_32 sMultirobotSolutionCompressor::remove_WorkingFile(const std::string& filename)
{
    return sSATProgram::remove_File(filename);
}

// Tells whether this exact pair of start and final arrangement was inserted before. run_SATAttempt
// does not consult the database, so skipping a known pair is up to the caller.
bool sMultirobotSolutionCompressor::lookup_Attempt(const sRobotArrangement& start_arrangement,
                                                   const sRobotArrangement& final_arrangement) const
{
    std::lock_guard<std::mutex> lock(m_attempt_Database_Mutex);
    return m_attempt_Database.find(AttemptDatabaseRecord(start_arrangement, final_arrangement)) !=
           m_attempt_Database.end();
}

// Lookup and insertion lock separately. Two threads may both miss the same pair and both work on
// it; that costs time but does not corrupt the database.
void sMultirobotSolutionCompressor::insert_Attempt(const sRobotArrangement& start_arrangement,
                                                   const sRobotArrangement& final_arrangement)
{
    std::lock_guard<std::mutex> lock(m_attempt_Database_Mutex);
    m_attempt_Database.insert(AttemptDatabaseRecord(start_arrangement, final_arrangement));
}

} // namespace sMovra
