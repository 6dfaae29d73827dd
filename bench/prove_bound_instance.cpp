// The lower-bound prover alone on one instance of the community's grid
// benchmark (the first N agents of a scenario) for SECONDS: which formulas
// it asks, how long each takes and what each decides. With MAKESPAN (a
// known plan's) it stops below it; without, it goes on until a plan at the
// bound is found. Prints one line per formula,
//
//   ask KIND family F robots K makespan M variables V ANSWER SECONDS
//
// (KIND corridor, full or subset; ANSWER sat, unsat or open), then
//
//   map agents distance_bound proven_bound optimal raised_s peak_mb seconds
//
// where optimal is 1 when a plan at the bound was found (the bound is then
// the optimum) and raised_s the second the bound last rose or the plan
// was found (-1: neither).
// scripts/bench-bounds.sh runs the table.
//
// Run: build/release/bench/bench_prove_bound_instance MAP SCENARIO N SECONDS [MAKESPAN [SUBSETS_ONLY]]
//
// A plain program: its own main keeps Google Benchmark's out.

#include "bench/benchmark_instance.h"
#include "bench/peak_memory.h"
#include "foundation/file_access.h"
#include "foundation/phase_statistics.h"
#include "improve/lower_bound_prover.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/robot_distances.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace sMovra;

namespace
{

const char* sKind_Name(sBoundQuestion::Kind kind)
{
    return kind == sBoundQuestion::WHOLE_CORRIDOR ? "corridor" : kind == sBoundQuestion::WHOLE_FULL ? "full" : "subset";
}

const char* sAnswer_Name(sSATSolver::Answer answer)
{
    return answer == sSATSolver::SATISFIABLE ? "sat" : answer == sSATSolver::UNSATISFIABLE ? "unsat" : "open";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s MAP SCENARIO AGENTS SECONDS [MAKESPAN [SUBSETS_ONLY]]\n", argv[0]);
        return 2;
    }
    const int agent_count = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    const sInt_32 makespan = argc > 5 ? std::atoi(argv[5]) : std::numeric_limits<sInt_32>::max();
    sLowerBoundOptions options;
    options.m_whole = !(argc > 6 && std::atoi(argv[6]) != 0);

    sGridInstance grid;
    if (!sLoad_BenchmarkArguments(argv[1], argv[2], agent_count, grid))
    {
        return 2;
    }
    const sMultirobotInstance& instance = grid.m_instance;
    const std::vector<sInt_32> distances = sCalc_RobotDistances(instance);
    const sInt_32 distance_Bound = *std::max_element(distances.begin(), distances.end());

    const double start = sGet_WC_Seconds();
    const sDeadline deadline = sDeadline::after(seconds);
    sLowerBoundProver prover(instance, distances, options);
    double raised_At = -1.0;
    sLowerBoundProver::Progress progress = sLowerBoundProver::STOPPED;
    while (!deadline.has_Passed() && (progress == sLowerBoundProver::STOPPED || progress == sLowerBoundProver::RAISED))
    {
        progress = prover.advance(makespan, deadline, deadline);
        if (progress == sLowerBoundProver::RAISED || progress == sLowerBoundProver::PLAN)
        {
            raised_At = sGet_WC_Seconds() - start;
        }
    }
    for (const sBoundQuestion& question : prover.get_Questions())
    {
        std::printf("ask %s family %d robots %zu makespan %d variables %lld %s %.2f\n", sKind_Name(question.m_kind),
                    question.m_family, question.m_robots.size(), question.m_makespan,
                    static_cast<long long>(question.m_variable_Count), sAnswer_Name(question.m_answer),
                    question.m_seconds);
    }
    std::printf("%s %d %d %d %d %.1f %.0f %.1f\n", sFile_Stem(argv[1]).c_str(), agent_count, distance_Bound,
                prover.get_Bound(), progress == sLowerBoundProver::PLAN ? 1 : 0, raised_At, sRead_PeakMegabytes(), sGet_WC_Seconds() - start);
    return 0;
}
