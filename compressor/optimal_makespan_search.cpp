/*
 * Sets up the whole-instance optimal search from a compressor's settings and, for encodings other
 * than the direct one, supplies the prober that answers its questions. The constructor hands the
 * merged options and the prober to the base class. A full-formula probe runs one SAT attempt on
 * its own copy of the compressor, turns the answer into a verdict, with a plan if satisfiable, and
 * merges the copy's stop and unreadable state into members guarded by a mutex.
 */
#include "compressor/optimal_makespan_search.h"

#include <mutex>

namespace sMovra
{

namespace
{

// The probes of an encoding other than the direct one: the full formula of
// each makespan as one attempt of a fresh copy of the compressor.
class sCompressorProber : public sMakespanProber
{
public:
    explicit sCompressorProber(const sMultirobotSolutionCompressor& compressor) : m_prototype(compressor) {}

    sProbeOutcome probe(const sMultirobotInstance& instance, const sProbeRequest& request) override
    {
        sProbeOutcome outcome;
        // A request for less than the full formula gets the default outcome without a solver run.
        if (!request.m_full)
        {
            return outcome;
        }
        // The cancel flag differs from request to request, so it is set on a copy and the
        // prototype stays as it was.
        sMultirobotSolutionCompressor compressor(m_prototype);
        compressor.m_cancel_Flag = request.m_cancel;
        // Runs before the lock is taken, so a long solver run does not hold up other probes or the
        // state queries.
        outcome = attempt(compressor, instance, request);
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first stop reason and the first unreadable result are kept until reset; later probes
        // do not overwrite them.
        if (m_stop_Reason == sStopReason::NONE)
        {
            m_stop_Reason = compressor.get_StopReason();
        }
        m_stopped = m_stopped || compressor.is_Stopped();
        if (!m_has_Unreadable)
        {
            m_has_Unreadable = compressor.get_UnreadableResult(m_unreadable);
        }
        return outcome;
    }

    sUInt_64 estimate_Bytes(const sMultirobotInstance&, sInt_32, sInt_32) const override { return 0; }

    // Forgets what earlier probes reported. m_unreadable keeps its old content, which
    // m_has_Unreadable hides.
    void reset() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop_Reason = sStopReason::NONE;
        m_stopped = false;
        m_has_Unreadable = false;
    }

    bool is_Stopped() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopped;
    }

    sStopReason get_StopReason() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stop_Reason;
    }

    // Leaves result untouched when it returns false.
    bool get_Unreadable(sUnreadableResult& result) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_has_Unreadable)
        {
            result = m_unreadable;
        }
        return m_has_Unreadable;
    }

private:
    static sProbeOutcome attempt(sMultirobotSolutionCompressor& compressor, const sMultirobotInstance& instance,
                                 const sProbeRequest& request)
    {
        sProbeOutcome outcome;
        const sInt_32 makespan = request.m_makespan;
        sMultirobotEncodingContext_CNFsat context;
        sMultirobotSolutionCompressor::Answer answer;
        outcome.m_status = compressor.run_SATAttempt(instance, makespan + 1, context, answer, request.m_thread_id);
        if (outcome.m_status < 0)
        {
            return outcome;
        }
        // Extraction needs the context filled by this same attempt, so it happens here, before the
        // context goes out of scope.
        if (answer == sMultirobotSolutionCompressor::ANSWER_SAT)
        {
            outcome.m_status = compressor.extract_VerifiedSolution(
                instance.m_initial_arrangement, instance.m_goal_arrangement, instance.m_environment, makespan,
                context, outcome.m_solution, request.m_thread_id);
            // The verdict follows the solver's answer whatever the extraction returned, so a
            // negative m_status can stand beside SATISFIABLE.
            outcome.m_verdict = sVerdict::SATISFIABLE;
            return outcome;
        }
        // There is no model to extract, so the result file is removed at once.
        outcome.m_status = sMultirobotSolutionCompressor::remove_WorkingFile(
            compressor.calc_OutputFilename(makespan + 1, request.m_thread_id));
        // Only ANSWER_UNSAT becomes UNSATISFIABLE; indeterminate and unrecognised answers prove
        // nothing and both become UNDECIDED.
        outcome.m_verdict = answer == sMultirobotSolutionCompressor::ANSWER_STOPPED ? sVerdict::STOPPED
                            : answer == sMultirobotSolutionCompressor::ANSWER_UNSAT ? sVerdict::UNSATISFIABLE
                                                                                     : sVerdict::UNDECIDED;
        return outcome;
    }

    sMultirobotSolutionCompressor m_prototype;
    // Mutable because the const queries lock it too.
    mutable std::mutex m_mutex;
    sStopReason m_stop_Reason = sStopReason::NONE;
    bool m_stopped = false;
    bool m_has_Unreadable = false;
    sUnreadableResult m_unreadable;
};

// Null for the direct encoding: the search's own probes.
std::shared_ptr<sMakespanProber> sMake_Prober(const sMultirobotSolutionCompressor& compressor)
{
    if (compressor.m_encoding != sMultirobotSolutionCompressor::ENCODING_DIRECT)
    {
        return std::make_shared<sCompressorProber>(compressor);
    }
    return nullptr;
}

} // namespace

// calc_Options runs before the base class is constructed, so it has to be static and work from its
// arguments alone.
sOptimalMakespanSearch::sOptimalMakespanSearch(const sMultirobotSolutionCompressor& compressor,
                                               const sOptimalSearchOptions& options)
    : sOptimalSearch(calc_Options(compressor, options), sMake_Prober(compressor))
{
}

sOptimalSearchOptions sOptimalMakespanSearch::calc_Options(const sMultirobotSolutionCompressor& compressor,
                                                           const sOptimalSearchOptions& options)
{
    // Settings not assigned below keep the caller's values, and the caller's own options are not
    // changed.
    sOptimalSearchOptions configured = options;
    configured.m_solver.m_linked = compressor.m_sat_Backend == sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    configured.m_solver.m_program_Path = compressor.m_sat_Solver_Path;
    configured.m_solver.m_working_Folder = compressor.m_working_Folder;
    configured.m_cpu_Limit = compressor.m_sat_CPU_Limit;
    configured.m_deadline = compressor.m_deadline;
    configured.m_stop_At_Unreadable = compressor.m_stop_At_Unreadable;
    return configured;
}

} // namespace sMovra
