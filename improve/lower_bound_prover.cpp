#include "improve/lower_bound_prover.h"

#include "encoding/direct_layout.h"
#include "foundation/phase_statistics.h"
#include "foundation/usable_memory.h"
#include "improve/bound_subsets.h"
#include "optimal/direct_prober.h"

#include <algorithm>
#include <new>

namespace sMovra
{

namespace
{

// Families around a robot asked at once; when one ends, the next robot by
// distance gets one, up to this many robots and this much slack.
const size_t AROUND_FAMILIES = 3;
const size_t MOST_CENTRES = 16;
const sInt_32 MOST_CENTRE_SLACK = 8;
// The first subsets' sizes: around a robot, and of the longest distances.
const size_t FIRST_AROUND_SIZE = 2;
const size_t FIRST_LONGEST_SIZE = 4;
// Seconds of the first quantum of a formula; later ones double.
const double FIRST_QUANTUM = 0.1;
// The whole instance's time counts this much less, as it also finds plans
// (optimal ones, where the optimum is the distance bound, as on most crowded
// instances whose formulas fit; at a quarter, room-32-32-4 with 100 robots
// reached its optimum within 30 s of refinement far less often).
const double WHOLE_WEIGHT = 16.0;
// A corridor narrower than the widest is a gamble on a plan near the
// shortest paths, whose refutation can be as hard as the full formula's:
// it is given up after as many seconds as it took to build and these.
const double NARROW_SECONDS = 1.0;

} // namespace

struct sLowerBoundProver::Family
{
    sBoundQuestion::Kind m_kind = sBoundQuestion::SUBSET;
    sInt_32 m_index = 0;
    sInt_32 m_centre = -1;        // the robot it grows around, -1 for none
    std::vector<sInt_32> m_order; // subsets are prefixes of it; around a robot made when first asked
    size_t m_size = 0;
    size_t m_satisfiable_Size = 0; // its prefixes up to this size are satisfiable
    bool m_alive = true;
    // At the current bound.
    bool m_settled = false; // the widest corridor refuted: nothing more to ask until the bound rises
    size_t m_corridor_Step = 0; // the corridor's width, from the narrowest
    double m_build_Seconds = 0.0; // of the current formula
    double m_seconds = 0.0;          // all its questions' at the current bound
    double m_question_Seconds = 0.0; // the current question's
    sUInt_64 m_bytes = 0;
    std::unique_ptr<sDirectFormula> m_formula;

    bool is_Whole() const { return m_kind != sBoundQuestion::SUBSET; }
    std::vector<sInt_32> get_Robots() const
    {
        if (m_order.empty())
        {
            return {m_centre};
        }
        std::vector<sInt_32> robots(m_order.begin(), m_order.begin() + sInt_32(m_size));
        std::sort(robots.begin(), robots.end());
        return robots;
    }
};

sLowerBoundProver::sLowerBoundProver(const sMultirobotInstance& instance, const std::vector<sInt_32>& distances,
                                     const sLowerBoundOptions& options)
    : m_instance(instance), m_distances(distances), m_options(options), m_bound(options.m_known_Bound)
{
    for (sInt_32 distance : distances)
    {
        m_bound = std::max(m_bound, distance);
    }
    if (m_options.m_memory_Budget == 0)
    {
        m_options.m_memory_Budget = sGet_UsableMemory() / 4;
    }
    m_neighbors.build_Table(instance.m_environment);
    m_subset.m_environment = instance.m_environment;
    m_by_Distance = sOrder_ByDistance(distances);
    for (sInt_32 width : {0, 2, m_options.m_corridor})
    {
        if (width <= m_options.m_corridor && (m_corridors.empty() || width > m_corridors.back()))
        {
            m_corridors.push_back(width);
        }
    }
    if (m_options.m_whole)
    {
        if (m_options.m_corridor >= 0)
        {
            add_Family(sBoundQuestion::WHOLE_CORRIDOR, m_by_Distance, m_by_Distance.size());
        }
        add_Family(sBoundQuestion::WHOLE_FULL, m_by_Distance, m_by_Distance.size());
    }
    add_Centres();
    add_Family(sBoundQuestion::SUBSET, m_by_Distance, FIRST_LONGEST_SIZE);
}

void sLowerBoundProver::add_Family(sBoundQuestion::Kind kind, std::vector<sInt_32> order, size_t size)
{
    m_families.emplace_back();
    Family& family = m_families.back();
    family.m_kind = kind;
    family.m_index = sInt_32(m_families.size()) - 1;
    family.m_size = order.empty() ? size : std::min(size, order.size());
    family.m_order = std::move(order);
}

void sLowerBoundProver::add_Centres()
{
    size_t around = 0;
    for (const Family& family : m_families)
    {
        around += family.m_alive && family.m_centre >= 0 ? 1 : 0;
    }
    for (; around < AROUND_FAMILIES && m_centre_Count < std::min(MOST_CENTRES, m_by_Distance.size()); ++around)
    {
        const sInt_32 centre = m_by_Distance[m_centre_Count++];
        if (m_bound - m_distances[centre] > MOST_CENTRE_SLACK)
        {
            m_centre_Count = MOST_CENTRES;
            break;
        }
        add_Family(sBoundQuestion::SUBSET, {}, FIRST_AROUND_SIZE);
        m_families.back().m_centre = centre;
    }
}

sLowerBoundProver::~sLowerBoundProver() = default;

bool sLowerBoundProver::works_Whole() const
{
    return std::any_of(m_families.begin(), m_families.end(),
                       [](const Family& family) { return family.m_alive && family.is_Whole(); });
}

sLowerBoundProver::Progress sLowerBoundProver::advance(sInt_32 makespan, const sDeadline& slice,
                                                       const sDeadline& overall)
{
    while (m_bound < makespan)
    {
        if (sMust_Stop(slice))
        {
            return STOPPED;
        }
        Family* family = pick_Family();
        if (family == nullptr)
        {
            break;
        }
        const double began = sGet_WC_Seconds();
        if (!family->m_formula && !build_Formula(*family, overall))
        {
            if (family->m_alive && !family->m_settled)
            {
                return STOPPED; // cut short by the deadline
            }
            continue;
        }
        // A formula that took long to build (again, after it made room for
        // another) is asked long enough to pay for that.
        const double built = sGet_WC_Seconds() - began;
        family->m_build_Seconds = std::max(family->m_build_Seconds, built);
        sSATLimits limits;
        limits.m_deadline =
            sDeadline::after(std::max({FIRST_QUANTUM, family->m_question_Seconds, 2.0 * built})).earliest(slice);
        const sSATSolver::Answer answer = family->m_formula->solve({}, limits);
        family->m_seconds += sGet_WC_Seconds() - began;
        family->m_question_Seconds += sGet_WC_Seconds() - began;
        const Progress progress = take_Answer(*family, answer);
        if (progress != STOPPED)
        {
            return progress;
        }
    }
    return m_bound < makespan ? EXHAUSTED : STOPPED;
}

sLowerBoundProver::Family* sLowerBoundProver::pick_Family()
{
    add_Centres();
    // The full formula of the whole instance waits for its corridors to be refuted.
    const bool corridors_Open = std::any_of(m_families.begin(), m_families.end(), [](const Family& family)
        { return family.m_kind == sBoundQuestion::WHOLE_CORRIDOR && family.m_alive && !family.m_settled; });
    Family* best = nullptr;
    double best_Seconds = 0.0;
    for (Family& family : m_families)
    {
        if (corridors_Open && family.m_kind == sBoundQuestion::WHOLE_FULL)
        {
            continue;
        }
        const double seconds = family.m_seconds / (family.is_Whole() ? WHOLE_WEIGHT : 1.0);
        if (family.m_alive && !family.m_settled && (best == nullptr || seconds < best_Seconds))
        {
            best = &family;
            best_Seconds = seconds;
        }
    }
    return best;
}

void sLowerBoundProver::place_Subset(const Family& family)
{
    const sInt_32 vertex_count = m_instance.m_environment.get_VertexCount();
    m_subset.m_initial_arrangement = sRobotArrangement(vertex_count, sInt_32(family.m_size));
    m_subset.m_goal_arrangement = sRobotArrangement(vertex_count, sInt_32(family.m_size));
    for (size_t k = 0; k < family.m_size; ++k)
    {
        const sInt_32 robot_id = family.m_order[k] + 1;
        m_subset.m_initial_arrangement.place_Robot(sInt_32(k) + 1,
                                                   m_instance.m_initial_arrangement.get_RobotLocation(robot_id));
        m_subset.m_goal_arrangement.place_Robot(sInt_32(k) + 1,
                                                m_instance.m_goal_arrangement.get_RobotLocation(robot_id));
    }
}

bool sLowerBoundProver::build_Formula(Family& family, const sDeadline& overall)
{
    const sInt_32 corridor = family.m_kind == sBoundQuestion::WHOLE_CORRIDOR ? m_corridors[family.m_corridor_Step]
                                                                             : sInt_32(sDirectLayout::NO_CORRIDOR);
    if (family.m_order.empty())
    {
        family.m_order = sOrder_AroundRobot(m_instance, m_neighbors, m_distances, family.m_centre, m_bound);
        family.m_size = std::min(family.m_size, family.m_order.size());
    }
    if (!family.is_Whole())
    {
        place_Subset(family);
    }
    const sMultirobotInstance& instance = family.is_Whole() ? m_instance : m_subset;
    family.m_bytes = sDirectProber::estimate_FormulaBytes(instance, m_bound, corridor);
    // Too large: the largest prefix that fits, above those known satisfiable.
    while (family.m_bytes > m_options.m_memory_Budget && family.m_kind == sBoundQuestion::SUBSET &&
           family.m_size > family.m_satisfiable_Size + 1)
    {
        family.m_size = (family.m_size + family.m_satisfiable_Size) / 2;
        place_Subset(family);
        family.m_bytes = sDirectProber::estimate_FormulaBytes(m_subset, m_bound, corridor);
    }
    if (family.m_bytes > m_options.m_memory_Budget)
    {
        // Larger subsets and makespans only grow it; a corridor too wide
        // for it may fit narrower at the next makespan.
        family.m_settled = family.m_corridor_Step > 0;
        family.m_alive = family.m_settled;
        return false;
    }
    free_MemoryFor(family);
    sSATLimits intake;
    intake.m_deadline = overall;
    try
    {
        family.m_formula.reset(new sDirectFormula(instance, m_bound + 1, corridor, nullptr, intake));
    }
    catch (const std::bad_alloc&)
    {
        family.m_formula.reset();
        family.m_alive = false;
        return false;
    }
    if (!family.m_formula->is_Complete())
    {
        family.m_formula.reset();
        return false;
    }
    return true;
}

void sLowerBoundProver::free_MemoryFor(const Family& family)
{
    // Subsets' formulas go first, the largest first, then the whole
    // instance's (the dearest to build again); their families start them afresh.
    auto goes_Before = [](const Family& a, const Family& b)
    { return std::make_pair(!a.is_Whole(), a.m_bytes) > std::make_pair(!b.is_Whole(), b.m_bytes); };
    while (true)
    {
        sUInt_64 kept = family.m_bytes;
        Family* first = nullptr;
        for (Family& other : m_families)
        {
            if (other.m_formula)
            {
                kept += other.m_bytes;
                first = first == nullptr || goes_Before(other, *first) ? &other : first;
            }
        }
        if (kept <= m_options.m_memory_Budget || first == nullptr)
        {
            return;
        }
        first->m_formula.reset();
    }
}

sLowerBoundProver::Progress sLowerBoundProver::take_Answer(Family& family, sSATSolver::Answer answer)
{
    const bool narrow = family.m_kind == sBoundQuestion::WHOLE_CORRIDOR && family.m_corridor_Step + 1 < m_corridors.size();
    if (answer != sSATSolver::SATISFIABLE && answer != sSATSolver::UNSATISFIABLE)
    {
        if (narrow && family.m_question_Seconds >= family.m_build_Seconds + NARROW_SECONDS)
        {
            m_questions.push_back(describe(family, sSATSolver::UNDECIDED));
            family.m_formula.reset();
            family.m_build_Seconds = 0.0;
            family.m_question_Seconds = 0.0;
            ++family.m_corridor_Step;
        }
        return STOPPED;
    }
    m_questions.push_back(describe(family, answer));
    if (answer == sSATSolver::SATISFIABLE && family.is_Whole())
    {
        const std::vector<std::vector<sInt_32>> walks = family.m_formula->get_Walks();
        m_plan = sMultirobotSolution();
        for (size_t robot = 0; robot < walks.size(); ++robot)
        {
            for (size_t layer = 1; layer < walks[robot].size(); ++layer)
            {
                if (walks[robot][layer] != walks[robot][layer - 1])
                {
                    m_plan.add_Move(sInt_32(layer) - 1, sMultirobotSolution::Move(sInt_32(robot) + 1,
                                                                                walks[robot][layer - 1],
                                                                                walks[robot][layer]));
                }
            }
        }
        for (Family& other : m_families)
        {
            other.m_formula.reset();
            other.m_alive = false;
        }
        return PLAN;
    }
    family.m_formula.reset();
    family.m_question_Seconds = 0.0;
    family.m_build_Seconds = 0.0;
    if (answer == sSATSolver::SATISFIABLE)
    {
        grow_Family(family);
        return STOPPED;
    }
    if (family.m_kind == sBoundQuestion::WHOLE_CORRIDOR)
    {
        family.m_settled = ++family.m_corridor_Step == m_corridors.size();
        return STOPPED;
    }
    raise_Bound();
    return RAISED;
}

void sLowerBoundProver::grow_Family(Family& family)
{
    m_satisfiable.push_back(family.get_Robots());
    family.m_satisfiable_Size = family.m_size;
    // Prefixes inside a subset known satisfiable are so too: skipped. Where
    // the whole instance's full formula fits, it is asked, and subsets of
    // more than half the robots would only take its memory.
    const size_t largest = !m_options.m_whole ? family.m_order.size()
                           : fits_Whole()     ? family.m_order.size() / 2
                                              : family.m_order.size() - 1;
    while (family.m_alive)
    {
        if (family.m_size >= largest)
        {
            family.m_alive = false;
            break;
        }
        family.m_size = std::min(2 * family.m_size, largest);
        const std::vector<sInt_32> robots = family.get_Robots();
        if (std::none_of(m_satisfiable.begin(), m_satisfiable.end(),
                         [&](const std::vector<sInt_32>& known)
                         { return std::includes(known.begin(), known.end(), robots.begin(), robots.end()); }))
        {
            break;
        }
    }
}

bool sLowerBoundProver::fits_Whole()
{
    if (m_whole_Fits_At != m_bound)
    {
        m_whole_Fits = sDirectProber::estimate_FormulaBytes(m_instance, m_bound, sDirectLayout::NO_CORRIDOR) <=
                       m_options.m_memory_Budget;
        m_whole_Fits_At = m_bound;
    }
    return m_whole_Fits;
}

void sLowerBoundProver::raise_Bound()
{
    for (Family& family : m_families)
    {
        if (family.m_formula)
        {
            m_questions.push_back(describe(family, sSATSolver::UNDECIDED));
        }
        family.m_formula.reset();
        family.m_settled = false;
        family.m_corridor_Step = 0;
        family.m_build_Seconds = 0.0;
        family.m_question_Seconds = 0.0;
        family.m_seconds = 0.0;
    }
    ++m_bound;
}

sBoundQuestion sLowerBoundProver::describe(const Family& family, sSATSolver::Answer answer) const
{
    sBoundQuestion question;
    question.m_kind = family.m_kind;
    question.m_family = family.m_index;
    question.m_robots = family.get_Robots();
    question.m_makespan = m_bound;
    question.m_variable_Count = family.m_formula ? family.m_formula->get_VariableCount() : 0;
    question.m_answer = answer;
    question.m_seconds = family.m_question_Seconds;
    return question;
}

std::vector<sBoundQuestion> sLowerBoundProver::get_Questions() const
{
    std::vector<sBoundQuestion> questions = m_questions;
    for (const Family& family : m_families)
    {
        if (family.m_formula)
        {
            questions.push_back(describe(family, sSATSolver::UNDECIDED));
        }
    }
    return questions;
}

} // namespace sMovra
