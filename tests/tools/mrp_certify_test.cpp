// --certify end to end: a solver program that answers "unsatisfiable" to
// everything makes mrp call a long plan optimal; certified, the linked
// solver finds the shorter plans, and the result says who confirmed it.

#include <gtest/gtest.h>

#include <string>

#include "support/json_line.h"
#include "support/mrp_workspace.h"

namespace sMovra
{
namespace
{

class MrpCertifyTest : public sMrpWorkspace
{
};

// A line that does not parse is recorded as a failure but does not stop the test here; the caller
// still gets the object.
sJsonObject sLast_Object(const std::string& out)
{
    sJsonObject object;
    std::string error;
    EXPECT_TRUE(sParse_JsonObject(sLast_Line(out), object, error)) << error << ": " << out;
    return object;
}

TEST_F(MrpCertifyTest, ALyingSolverIsCaughtAndTheResultSaysWhoConfirmedIt)
{
    make_SolvedInstance();
    sCommandRun exact = mrp("solve inst.txt --algorithm sat --json -o exact.txt");
    ASSERT_EQ(0, exact.m_exit_code) << exact.m_err;
    const sJsonObject truth = sLast_Object(exact.m_out);
    // The empty loop leaves the script's last argument in `last`, and the script writes UNSAT to
    // that path without looking at the formula.
    const std::string liar = write_Script("liar", "for last; do :; done\necho UNSAT > \"$last\"\n");

    sCommandRun believed = mrp("optimize inst.txt sol.txt --method optimal --sat-solver " + liar + " --json -o a.txt");
    ASSERT_EQ(0, believed.m_exit_code) << believed.m_err;
    const sJsonObject lie = sLast_Object(believed.m_out);
    // Were the input plan already as short as the optimum, the lie would be true and certifying
    // would have nothing to refute.
    ASSERT_NE(lie.at("makespan"), truth.at("makespan")) << "the input plan must be above the optimum";
    EXPECT_EQ(lie.at("proven_optimal"), "true") << "uncertified, the solver is believed";
    EXPECT_EQ(lie.count("certified_by"), 0u);

    struct Case
    {
        const char* m_arguments;
        const char* m_certified_By;
        bool m_refuted;
    };
    const std::string program = "--sat-solver " + liar;
    // The first case gets the lying solver and expects the builtin one to correct it; the second
    // starts with the honest builtin solver, so minisat only confirms and nothing is refuted.
    const Case cases[] = {
        {"optimize inst.txt sol.txt --method optimal --certify", "builtin", true},
        {"solve inst.txt --algorithm sat --certify --sat-solver builtin", "minisat", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_arguments);
        // The second case names its solver in its own arguments, so only the first has the liar
        // appended.
        const std::string solver = c.m_refuted ? " " + program : "";
        sCommandRun run = mrp(std::string(c.m_arguments) + solver + " --json -o b.txt");
        ASSERT_EQ(0, run.m_exit_code) << run.m_err;
        EXPECT_EQ(0, mrp("verify inst.txt b.txt").m_exit_code);
        const sJsonObject certified = sLast_Object(run.m_out);
        EXPECT_EQ(certified.at("makespan"), truth.at("makespan"));
        EXPECT_EQ(certified.at("proven_optimal"), "true");
        // A makespan equal to the lower bound is optimal without an UNSAT answer, so a certifier
        // is expected only above it.
        if (certified.at("makespan") != truth.at("lower_bound"))
        {
            EXPECT_EQ(certified.at("certified_by"), c.m_certified_By);
            EXPECT_NE(run.m_err.find("proof certified by " + std::string(c.m_certified_By)), std::string::npos)
                << run.m_err;
        }
        // A missing count and a count of "0" both mean that nothing was refuted; the presence test
        // comes first so that the field is read only when it is there.
        EXPECT_EQ(certified.count("refuted_makespans") > 0 && certified.at("refuted_makespans") != "0", c.m_refuted)
            << run.m_out;
    }
}

} // namespace
} // namespace sMovra
