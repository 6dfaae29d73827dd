#ifndef MOVRA_IMPROVE_SPAN_REPLANNER_H
#define MOVRA_IMPROVE_SPAN_REPLANNER_H

// Large-neighbourhood search over time, with the configuration planner
// (sMultirobotSolver_LaCAM) as its engine. Any configuration of a plan is a
// valid start and the model is the same forwards and backwards, so steps
// first ... last of a plan can be planned afresh, from its configuration at
// first to the one at last (to the goals when last is the makespan). The
// planner's plans vary widely with its tie-breaking seed, so a fresh seed
// often gets there in fewer steps; the piece is then spliced in and the
// whole plan rescheduled (sSchedule_Moves), which may shorten it further.
//
// Spans come in kinds: the whole plan (a portfolio of seeds), suffixes, and
// middle spans at random or around the steps where the most robots wait.
// Each kind is drawn by how often it paid lately, so the time goes where
// the instance rewards it. Each planner run is bounded in time and memory
// (sSpanOptions), so a stalled run cannot hold up the search.

#include "cost/cost_objective.h"
#include "foundation/run_control.h"
#include "graph/distance_table.h"
#include "improve/plan_paths.h"
#include "multirobot/multirobot_instance.h"

#include <memory>
#include <random>
#include <vector>

namespace sMovra
{

struct sSpanOptions
{
    // Seeds the planner runs (each gets a seed of its own) and the spans drawn.
    sUInt_64 m_seed = 0;
    // What a better plan must better (sIs_Better).
    sCostObjective m_objective = sCostObjective::MAKESPAN;
    // One planner run has at most this share of the time left, and at most
    // so many seconds; without a deadline only the seconds.
    double m_run_Share = 0.1;
    double m_run_Seconds = 2.0;
    // One run stores configurations up to about so many bytes.
    sUInt_64 m_run_Memory = static_cast<sUInt_64>(256) << 20;
    // Without a deadline improve_Plan stops after so many runs in a row that paid nothing.
    sInt_32 m_patience = 32;
};

class sSpanReplanner
{
public:
    enum Kind
    {
        WHOLE,       // steps 0 ... makespan
        LONG_SUFFIX, // the last half or so
        SUFFIX,      // the last eighth to quarter
        MIDDLE,      // an eighth to a quarter anywhere
        WAITS,       // an eighth to a quarter around a step where many robots wait
        KIND_COUNT
    };

    // Keeps a copy of the instance's graph. Pre: every robot stands on a
    // vertex and has a goal vertex.
    sSpanReplanner(const sMultirobotInstance& instance, const sSpanOptions& options);

    // Plans steps first ... last afresh with the next seed; when the plan
    // spliced with the piece and rescheduled is better than paths under the
    // objective it replaces paths. True then. Pre: paths is a plan of the
    // instance, 0 <= first < last <= its makespan.
    bool replan_Span(sPlanPaths& paths, sInt_32 first, sInt_32 last, const sDeadline& deadline);
    // Spans of the kinds drawn by how they paid, one after another on the
    // best plan, until the deadline, an interruption or, without a deadline,
    // m_patience runs in a row without gain. True when paths got better;
    // it is never worse.
    bool improve_Plan(sPlanPaths& paths, const sDeadline& deadline);
    // One span of a kind drawn by how the kinds paid: replan_Span on it,
    // and the kind's weight updated. True when paths got better.
    bool try_Span(sPlanPaths& paths, const sDeadline& deadline);
    // One span of the kind on that plan: [first, last].
    std::pair<sInt_32, sInt_32> draw_Span(const sPlanPaths& paths, Kind kind);

private:
    Kind draw_Kind();
    // A step around which many robots wait, drawn in proportion to their count.
    sInt_32 draw_WaitingStep(const sPlanPaths& paths);
    sInt_32 draw_Between(sInt_32 low, sInt_32 high);
    // The planner's plan from the positions at first to those at last, and
    // its steps; -1 when it found none within its bounds.
    sInt_32 plan_Piece(const sPlanPaths& paths, sInt_32 first, sInt_32 last, const sDeadline& deadline,
                       sMultirobotSolution& piece);

    sMultirobotInstance m_span; // the graph; the arrangements of the span being planned
    // The rows of the instance's goals, which every span ending at the
    // makespan plans to: computed once, not once per run.
    std::shared_ptr<sDistanceTable> m_goal_Rows;
    sSpanOptions m_options;
    sUInt_64 m_next_Seed;
    std::mt19937_64 m_random;
    std::vector<double> m_weights; // kind -> how well it paid lately
};

// The plan with steps first ... last replaced by the piece, which leads from
// the plan's configuration at first to its configuration at last, every move
// then at its earliest step (sSchedule_Moves). Pre: as said.
sPlanPaths sSplice_Piece(const sPlanPaths& paths, sInt_32 first, sInt_32 last,
                         const sMultirobotSolution& piece, sInt_32 vertex_count);

} // namespace sMovra

#endif
