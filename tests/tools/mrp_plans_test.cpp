// Plans in the field's files of per-step configurations: export, import in
// both models, and verify in the following model.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/json_line.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

namespace
{

using sMovra::sCommandRun;

// A 3 x 2 grid without blocked cells, vertices in row-major order; starts
// and goals give the robot (from 1) on each vertex, 0 for none.
std::string grid_Instance(const std::vector<int>& starts, const std::vector<int>& goals)
{
    std::string text = "Multirobot instance\nGrid: 3 x 2\nV =\n";
    for (int vertex = 0; vertex < 6; ++vertex)
    {
        text += "(" + std::to_string(vertex) + ":-1)[" + std::to_string(starts[vertex]) + ":" +
                std::to_string(goals[vertex]) + ":-1] @" + std::to_string(vertex % 3) + "," +
                std::to_string(vertex / 3) + "\n";
    }
    return text + "E =\n{0,1} (-1)\n{1,2} (-1)\n{3,4} (-1)\n{4,5} (-1)\n{0,3} (-1)\n{1,4} (-1)\n{2,5} (-1)\n";
}

class MrpPlansTest : public sMovra::sMrpWorkspace
{
protected:
    void write(const std::string& name, const std::string& text) const { std::ofstream(name) << text; }
};

TEST_F(MrpPlansTest, FieldPlansAreCheckedAndConvertedInTheirModel)
{
    // Robot 1 follows robot 2 along the top row.
    write("chain.txt", grid_Instance({1, 2, 0, 0, 0, 0}, {0, 1, 2, 0, 0, 0}));
    // Four robots round the left square, each into the cell the next one leaves.
    write("round.txt", grid_Instance({1, 2, 0, 4, 3, 0}, {4, 1, 0, 3, 2, 0}));
    write("pair.txt", grid_Instance({1, 2, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}));
    write("follow.solution", "agents=2\nsolution=\n0:(0,0),(1,0),\n1:(1,0),(2,0),\n");
    write("round.solution", "solution=\n0:(0,0),(1,0),(1,1),(0,1)\n1:(1,0),(1,1),(0,1),(0,0)\n");
    write("swap.solution", "solution=\n0:(0,0),(1,0)\n1:(1,0),(0,0)\n");
    write("jump.solution", "solution=\n0:(0,0),(1,0)\n1:(0,1),(2,0)\n2:(1,0),(2,0)\n");
    write("clash.solution", "solution=\n0:(0,0),(1,0)\n1:(1,0),(1,0)\n");
    write("gap.solution", "solution=\n0:(0,0),(1,0)\n2:(1,0),(2,0)\n");
    write("wall.solution", "solution=\n0:(0,0),(1,0)\n1:(1,0),(5,0)\n");
    struct Case
    {
        const char* instance;
        const char* plan;
        const char* status;      // of mrp verify --model following
        int import_exit;         // mrp import-plan (re-timed into this model)
        int kept_exit;           // mrp import-plan --model following
        const char* fault;       // part of the error line, "" when all succeed
    };
    const Case cases[] = {
        {"chain.txt", "follow.solution", "ok", 0, 0, ""},
        {"round.txt", "round.solution", "ok", 1, 1, "robots 1, 2, 3, 4 rotate round (1,0), (1,1), (0,1), (0,0)"},
        {"pair.txt", "swap.solution", "invalid", 1, 1, "time 1: robot 1 and robot 2 swap (0,0) and (1,0)"},
        {"chain.txt", "jump.solution", "invalid", 1, 1, "time 2: robot 1 jumps from (0,1) to (1,0), which are not adjacent"},
        {"chain.txt", "clash.solution", "invalid", 1, 1, "robot 1 and robot 2 are both on (1,0)"},
        {"chain.txt", "gap.solution", "error", 1, 1, "gap.solution:3: time 2 where time 1 was due"},
        {"chain.txt", "wall.solution", "error", 1, 1, "robot 2 on (5,0), which is no free cell of the map"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.instance) + " " + c.plan);
        const std::string files = std::string(c.instance) + " " + c.plan;
        const sCommandRun verify = mrp("verify --model following " + files + " --json");
        const bool valid = std::string(c.status) == "ok";
        EXPECT_EQ(valid ? 0 : 1, verify.m_exit_code) << verify.m_err;
        EXPECT_NE(std::string::npos, verify.m_out.find(std::string("\"status\":\"") + c.status + "\"")) << verify.m_out;
        const sCommandRun retimed = mrp("import-plan -q " + files + " -o retimed.txt");
        EXPECT_EQ(c.import_exit, retimed.m_exit_code) << retimed.m_err;
        const sCommandRun kept = mrp("import-plan -q --model following " + files + " -o kept.txt");
        EXPECT_EQ(c.kept_exit, kept.m_exit_code) << kept.m_err;
        const std::string& error = valid ? retimed.m_err : verify.m_err;
        EXPECT_NE(std::string::npos, error.find(c.fault)) << error;
        EXPECT_EQ(*c.fault == '\0' ? 0 : 1, count_Lines(error)) << error;
        if (c.import_exit == 0)
        {
            // Re-timed, robot 1 waits a step for the cell robot 2 leaves.
            EXPECT_EQ(0, mrp(std::string("verify ") + c.instance + " retimed.txt").m_exit_code);
            EXPECT_NE(std::string::npos, mrp(std::string("verify --json ") + c.instance + " retimed.txt")
                                             .m_out.find("\"makespan\":2"));
            EXPECT_NE(std::string::npos, mrp(std::string("verify --json --model following ") + c.instance +
                                             " kept.txt")
                                             .m_out.find("\"makespan\":1"));
        }
    }
    // This toolkit's verify reads the field's files too, their moves in an order that replays.
    EXPECT_EQ(0, mrp("verify chain.txt follow.solution").m_exit_code);
    const sCommandRun swap = mrp("verify pair.txt swap.solution");
    EXPECT_EQ(1, swap.m_exit_code);
    EXPECT_NE(std::string::npos, swap.m_err.find("robot 1 and robot 2 swap (0,0) and (1,0)")) << swap.m_err;
}

TEST_F(MrpPlansTest, ExportedPlansComeBackAndVerify)
{
    make_SolvedInstance();
    const sCommandRun exported = mrp("export-plan inst.txt sol.txt -o sol.solution");
    ASSERT_EQ(0, exported.m_exit_code) << exported.m_err;
    const std::string text = sMovra::sRead_File("sol.solution");
    EXPECT_NE(std::string::npos, text.find("\nsolution=\n0:(")) << text;
    EXPECT_EQ(0, mrp("verify inst.txt sol.solution").m_exit_code);
    EXPECT_EQ(0, mrp("verify --model following inst.txt sol.solution").m_exit_code);
    for (const char* model : {"multirobot", "following"})
    {
        const sCommandRun back = mrp(std::string("import-plan inst.txt sol.solution -o back.txt --model ") + model);
        ASSERT_EQ(0, back.m_exit_code) << model << ": " << back.m_err;
        EXPECT_EQ(0, mrp("verify inst.txt back.txt").m_exit_code) << model;
    }
    // The field's files name cells: an instance without them has none to give.
    write("line.txt", "V =\n(0:-1)[1:0:-1]\n(1:-1)[0:1:-1]\nE =\n{0,1} (-1)\n");
    write("line_sol.txt", "Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n");
    const sCommandRun no_cells = mrp("export-plan line.txt line_sol.txt -o line.solution");
    EXPECT_EQ(1, no_cells.m_exit_code);
    EXPECT_NE(std::string::npos, no_cells.m_err.find("mrp: line.txt: the instance has no cells")) << no_cells.m_err;
}

} // namespace
