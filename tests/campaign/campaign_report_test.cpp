// mrp campaign report: the plotted figures read back from the page, the
// table of every run, the single-plot SVG, and the page laid out by a real
// headless Chromium.

#include "support/command_run.h"
#include "support/stream_capture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using nlohmann::json;
using sMovra::sCommandRun;
using sMovra::sRead_File;

// Relative paths in the arguments resolve in the test's own folder, which SetUp makes the current
// directory.
sCommandRun mrp(const std::string& arguments)
{
    return sMovra::sRun_Command(MOVRA_MRP " " + arguments);
}

// Counts occurrences that do not overlap, as the search goes on behind each hit. The part must not
// be empty, or the position would not advance.
int count_Of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

// The text of one plot's <svg> element, by its title.
std::string plot_Named(const std::string& page, const std::string& title)
{
    // A missing plot gives an empty text, which read_Points turns into no points, so the caller's
    // size check reports it. The closing tag is left out.
    const size_t start = page.find("<svg class=\"plot\" data-plot=\"" + title + "\"");
    return start == std::string::npos ? "" : page.substr(start, page.find("</svg>", start) - start);
}

// "map|solver|robots" -> data-value of every point of a plot.
std::map<std::string, double> read_Points(const std::string& plot)
{
    std::map<std::string, double> points;
    size_t panel = plot.find("<g class=\"panel\" data-map=\"");
    while (panel != std::string::npos)
    {
        // 27 is the length of the panel marker searched for, up to and including the opening quote
        // of data-map, so this is where the map's name begins. The two must change together.
        const size_t name = panel + 27;
        const std::string map = plot.substr(name, plot.find('"', name) - name);
        const size_t next = plot.find("<g class=\"panel\"", name);
        // The text is cut at the next panel, so that a point of the next map is not filed under
        // this one.
        const std::string body =
            plot.substr(name, next == std::string::npos ? std::string::npos : next - name);
        for (size_t at = body.find("<circle class=\"point\""); at != std::string::npos;
             at = body.find("<circle class=\"point\"", at + 1))
        {
            // Searches from the start of the current circle, so the order of its attributes does
            // not matter. The 2 skips the equals sign and the opening quote. Every point must
            // carry the attribute, otherwise the value of a later point would be read.
            auto attribute = [&](const std::string& field)
            {
                const size_t start = body.find(field + "=\"", at) + field.size() + 2;
                return body.substr(start, body.find('"', start) - start);
            };
            // The map and solver names stay escaped as in the page, so a key reads
            // R&amp;D|hcastar|2. Two points with the same key would leave one entry, which the
            // size check in the test then shows.
            points[map + "|" + attribute("data-solver") + "|" + attribute("data-robots")] =
                std::stod(attribute("data-value"));
        }
        panel = next;
    }
    return points;
}

// One line of results.jsonl. Only a run with status ok carries plan figures; the others get a
// message instead, with angle brackets in it to test escaping, and their figure arguments are
// ignored.
json record(const std::string& map, const std::string& scenario, int robots, const std::string& algorithm,
            const std::string& status, double seconds, int makespan, int bound, int cost, int cost_bound)
{
    json entry = {{"map", "maps/" + map + ".map"},    {"scenario", scenario},      {"robots", robots},
                  {"algorithm", algorithm},           {"options", json::object()}, {"method", nullptr},
                  {"method_options", json::object()}, {"status", status},          {"run_seconds", seconds}};
    if (status == "ok")
    {
        entry["makespan"] = makespan;
        entry["lower_bound"] = bound;
        entry["sum_of_costs"] = cost;
        entry["sum_of_costs_lower_bound"] = cost_bound;
    }
    else
    {
        entry["message"] = "killed after <the> limit";
    }
    return entry;
}

// Gives each test a fresh folder with the same results.jsonl, and makes it the current directory,
// which holds for the whole process.
class CampaignReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is named after the suite and the test, so tests run in parallel processes do
        // not delete each other's files.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_directory = std::string(MOVRA_BINARY_DIR) + "/tests/work/campaign-report/" +
                      info->test_suite_name() + "." + info->name();
        std::system(("rm -rf '" + m_directory + "' && mkdir -p '" + m_directory + "'").c_str());
        ASSERT_EQ(0, chdir(m_directory.c_str()));
        // Two maps; on "R&D" two solvers, one with options and a method.
        std::vector<json> records = {
            record("R&D", "s1", 2, "hcastar", "ok", 0.5, 10, 8, 30, 24),
            record("R&D", "s2", 2, "hcastar", "ok", 1.5, 12, 12, 40, 40),
            record("R&D", "s3", 2, "hcastar", "killed", 12, 0, 0, 0, 0),
            record("R&D", "s4", 2, "hcastar", "ok", 4.0, 11, 10, 33, 30),
            record("R&D", "s1", 8, "hcastar", "crashed", 3, 0, 0, 0, 0),
            record("R&D", "s2", 8, "hcastar", "ok", 20.0, 20, 16, 90, 60),
            record("maze", "s1", 4, "hcastar", "ok", 0.02, 9, 9, 20, 20),
        };
        // The one record with options and a method, both of which must appear in the solver's
        // label. Its ratios are 16 / 8 and 48 / 24, so it stands at 2 in both ratio plots.
        json tuned = record("R&D", "s1", 2, "whcastar", "ok", 0.01, 16, 8, 48, 24);
        tuned["options"] = {{"window", 8}};
        tuned["method"] = "deflate";
        tuned["method_options"] = {{"makespan-limit", 4}};
        records.push_back(tuned);
        // The stream is local to SetUp, so the file is flushed and closed before a test body
        // starts mrp.
        std::ofstream results("results.jsonl");
        for (const json& entry : records)
        {
            results << entry.dump() << "\n";
        }
        m_records = records.size();
    }

    std::string m_directory;
    size_t m_records = 0;
};

TEST_F(CampaignReportTest, PlotsShowTheFiguresOfEveryMapAndSolver)
{
    sCommandRun run = mrp("campaign report results.jsonl -o report.html");
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    const std::string page = sRead_File("report.html");
    // The page must work as a single file: no scripts and nothing loaded from elsewhere.
    for (const char* outside : {"<script", "src=", "href=", "http:", "https:", "url(", "@import", "<link"})
    {
        EXPECT_EQ(0, count_Of(page, outside)) << outside;
    }
    EXPECT_EQ(4, count_Of(page, "<svg class=\"plot\""));
    EXPECT_EQ(8, count_Of(page, "<g class=\"panel\"")) << "two maps in each plot";

    // The keys expect the label the report builds: algorithm, its options as name=value, then a
    // plus sign with the method and its options. The ampersand is escaped because the keys are
    // read from the raw page.
    const std::string hc = "R&amp;D|hcastar|",
                      tuned = "R&amp;D|whcastar window=8 + deflate makespan-limit=4|2";
    struct Case
    {
        const char* plot;
        std::map<std::string, double> points;
    };
    // Ratios are averaged run by run. At 2 robots the makespans give 10 / 8, 12 / 12 and 11 / 10,
    // with a mean of about 1.1167, while dividing the sums (33 / 30) or taking the median would
    // give 1.1. The median runtime is that of 0.5, 1.5 and 4 seconds; the killed run's 12 seconds
    // stay out.
    const Case cases[] = {
        // Three of four solved at 2 robots, one of two at 8.
        {"Success rate", {{hc + "2", 0.75}, {hc + "8", 0.5}, {tuned, 1}, {"maze|hcastar|4", 1}}},
        // Medians of the solved runs only.
        {"Runtime", {{hc + "2", 1.5}, {hc + "8", 20}, {tuned, 0.01}, {"maze|hcastar|4", 0.02}}},
        {"Makespan / lower bound",
         {{hc + "2", (1.25 + 1 + 1.1) / 3}, {hc + "8", 1.25}, {tuned, 2}, {"maze|hcastar|4", 1}}},
        {"Sum of costs / lower bound",
         {{hc + "2", (1.25 + 1 + 1.1) / 3}, {hc + "8", 1.5}, {tuned, 2}, {"maze|hcastar|4", 1}}},
    };
    for (const Case& test : cases)
    {
        const std::map<std::string, double> points = read_Points(plot_Named(page, test.plot));
        // Equal sizes together with every expected key being found mean that the plot has no extra
        // points. Checking the key first also keeps at() below from throwing.
        ASSERT_EQ(test.points.size(), points.size()) << test.plot;
        for (const auto& expected : test.points)
        {
            ASSERT_EQ(1u, points.count(expected.first)) << test.plot << ": " << expected.first;
            EXPECT_NEAR(expected.second, points.at(expected.first), 1e-4)
                << test.plot << ": " << expected.first;
        }
    }
    // The runtime axis is logarithmic: its labels go by decades.
    const std::string runtime = plot_Named(page, "Runtime");
    // The medians run from 0.01 to 20 seconds, so the axis reaches up to the next decade, 100. The
    // angle brackets tie each label to a whole text node, so 1 does not match inside 10.
    for (const char* label : {">0.01<", ">0.1<", ">1<", ">10<", ">100<"})
    {
        EXPECT_NE(std::string::npos, runtime.find(label)) << label;
    }

    // The table: one row per run, names escaped, failures marked.
    EXPECT_EQ(static_cast<int>(m_records), count_Of(page, "<tr class="));
    // Two runs did not end with ok, one killed and one crashed. Both count as failed and both show
    // their message.
    EXPECT_EQ(2, count_Of(page, "<tr class=\"failed\">"));
    EXPECT_EQ(2, count_Of(page, "<td>killed after &lt;the&gt; limit</td>"));
    EXPECT_EQ(0, count_Of(page, "R&D"));
    EXPECT_NE(std::string::npos,
              page.find("<td>R&amp;D</td><td>s2</td><td>8</td><td>hcastar</td><td>ok</td>"
                        "<td>20</td><td>16</td><td>1.250</td><td>90</td><td>60</td><td>1.500</td>"
                        "<td>20.000</td>"));
}

// --help lists the options every command has; every action takes them.
TEST_F(CampaignReportTest, TheCommonOutputOptionsApply)
{
    const sCommandRun quiet = mrp("campaign report results.jsonl -o quiet.html -q");
    EXPECT_EQ(0, quiet.m_exit_code) << quiet.m_err;
    EXPECT_EQ("", quiet.m_err);
    const sCommandRun json = mrp("campaign report results.jsonl -o json.html --json -q");
    EXPECT_EQ(0, json.m_exit_code) << json.m_err;
    // Position 0 means that the output starts with the JSON object, with no progress text in front
    // of it.
    EXPECT_EQ(0u, json.m_out.find("{\"command\":\"campaign\",\"status\":\"ok\"")) << json.m_out;
}

TEST_F(CampaignReportTest, OnePlotAsItsOwnSvg)
{
    ASSERT_EQ(0, mrp("campaign report results.jsonl -o cost.svg --plot cost").m_exit_code);
    const std::string svg = sRead_File("cost.svg");
    // An SVG file that stands alone needs the XML declaration and the namespace, which an svg
    // element inside an HTML page can do without.
    EXPECT_EQ(0u, svg.find("<?xml"));
    EXPECT_NE(std::string::npos, svg.find("<svg class=\"plot\" data-plot=\"Sum of costs / lower bound\" "
                                          "xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(1, count_Of(svg, "<svg"));
    // One point for each combination of map, solver and robot count: hcastar at 2 and 8 robots and
    // whcastar at 2 on one map, hcastar at 4 on the other.
    EXPECT_EQ(4, count_Of(svg, "<circle class=\"point\""));

    struct Case
    {
        const char* arguments;
        int exit_code;
        const char* error;
    };
    // Wrong usage exits with 2 and an input file that cannot be opened with 1. The errors are
    // compared as prefixes of the error output, so the text after them may change.
    const Case cases[] = {
        {"campaign report results.jsonl -o out.png", 2,
         "mrp campaign: option --output is required: FILE.html"},
        {"campaign report results.jsonl -o out.svg --plot pie", 2,
         "mrp campaign: option --plot expects one of"},
        {"campaign report gone.jsonl -o out.html", 1, "mrp: gone.jsonl: cannot open the file"},
        {"campaign report results.jsonl -o out.html -j 2", 2,
         "mrp campaign: option --jobs does not apply to campaign report"},
        {"campaign report -o out.html", 2, "mrp campaign: report takes one or more files, got 0"},
        {"campaign plot results.jsonl -o out.html", 2, "mrp campaign: unknown action 'plot'"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(test.exit_code, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ": " << run.m_err;
        // The folder was fresh and no earlier command here writes these names, so a file found now
        // would come from a refused command.
        EXPECT_NE(0, access("out.html", F_OK));
        EXPECT_NE(0, access("out.svg", F_OK));
    }
}

// The page laid out in a frame of a probe page, which reports each plot's
// size, every point that falls outside its panel's frame, and the table.
TEST_F(CampaignReportTest, BrowserLaysOutEveryPointInsideItsPanel)
{
    sCommandRun found = sMovra::sRun_Command("command -v chromium");
    const std::string chromium = found.m_out.substr(0, found.m_out.find('\n'));
    if (chromium.empty())
    {
        // A missing browser fails the test where CI is set, so the check cannot drop out there
        // unnoticed; elsewhere the test is skipped.
        if (std::getenv("CI") != nullptr)
        {
            FAIL() << "chromium is not on PATH";
        }
        GTEST_SKIP() << "chromium is not on PATH (scripts/install-deps.sh installs it)";
    }
    ASSERT_EQ(0, mrp("campaign report results.jsonl -o report.html").m_exit_code);
    // The probe writes one line per plot, panel and stray point, and the row count last. A point
    // is judged by its centre, with half a pixel of slack for rounding. The text begins with a
    // line break so that the first plot line can also be found by a leading newline. If the frame
    // does not load, the text stays "not loaded" and the checks below fail.
    std::ofstream("probe.html") << R"(<!DOCTYPE html><html><body><pre id="probe">not loaded</pre><script>
const frame = document.createElement("iframe");
frame.width = 1300; frame.height = 900;
frame.onload = () => {
  const page = frame.contentDocument, lines = [];
  for (const plot of page.querySelectorAll("svg.plot")) {
    const box = plot.getBoundingClientRect();
    lines.push("plot " + plot.dataset.plot + " " + Math.round(box.width) + "x" + Math.round(box.height));
    for (const panel of plot.querySelectorAll("g.panel")) {
      const frameBox = panel.querySelector("rect.frame").getBoundingClientRect();
      let inside = 0;
      for (const point of panel.querySelectorAll("circle.point")) {
        const p = point.getBoundingClientRect(), x = p.x + p.width / 2, y = p.y + p.height / 2;
        if (x >= frameBox.left - 0.5 && x <= frameBox.right + 0.5 && y >= frameBox.top - 0.5 && y <= frameBox.bottom + 0.5) ++inside;
        else lines.push("outside " + point.querySelector("title").textContent);
      }
      lines.push("panel " + panel.dataset.map + " " + inside + " inside");
    }
  }
  lines.push("rows " + page.querySelectorAll("#runs tbody tr").length);
  document.getElementById("probe").textContent = "\n" + lines.join("\n");
};
frame.src = "report.html";
document.body.appendChild(frame);
</script></body></html>)";
    const std::string profile = m_directory + "/profile";
    // Reading the framed document from a file: page needs the flag for file access. Chromium
    // refuses to run as root with its sandbox on, hence the extra flag for user 0. The time limit
    // turns a hanging browser into a nonzero exit code, and the profile in the test's folder keeps
    // the run apart from a user's own.
    sCommandRun run = sMovra::sRun_Command(
        "timeout 60 " + chromium +
        " --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update"
        " --disable-sync --window-size=1400,1000 --allow-file-access-from-files" +
        (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir=" + profile + " --dump-dom 'file://" +
        m_directory + "/probe.html'");
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    std::system(("rm -rf '" + profile + "'").c_str());
    const std::string dom = run.m_out;
    // The dump also contains the probe's script, where the same words follow a quote mark. The
    // leading newline restricts the search to lines of the result.
    EXPECT_EQ(0, count_Of(dom, "\noutside ")) << dom;
    EXPECT_NE(std::string::npos, dom.find("rows " + std::to_string(m_records))) << dom;
    int plots = 0, points = 0;
    for (size_t at = dom.find("\nplot "); at != std::string::npos; at = dom.find("\nplot ", at + 1))
    {
        int width = 0, height = 0;
        // Plot titles contain spaces, so the size is taken from behind the last space of the line:
        // "plot Success rate 900x400" gives 900x400.
        const size_t size = dom.find_last_of(' ', dom.find('\n', at + 1)) + 1;
        ASSERT_EQ(2, std::sscanf(dom.c_str() + size, "%dx%d", &width, &height)) << dom.substr(at, 80);
        EXPECT_GT(width, 600) << dom.substr(at, 80);
        EXPECT_GT(height, 200) << dom.substr(at, 80);
        ++plots;
    }
    for (size_t at = dom.find("\npanel "); at != std::string::npos; at = dom.find("\npanel ", at + 1))
    {
        int inside = 0;
        const size_t count = dom.find(" inside", at);
        // Steps back from the space before "inside" to the one before the number, so "panel maze 1
        // inside" gives 1 whatever the map is called.
        const size_t number = dom.rfind(' ', count - 1) + 1;
        ASSERT_EQ(1, std::sscanf(dom.c_str() + number, "%d", &inside));
        points += inside;
    }
    EXPECT_EQ(4, plots) << dom;
    // Success 4 + runtime 4 + makespan 4 + cost 4 points, all inside their frames.
    EXPECT_EQ(16, points) << dom;
}

} // namespace
