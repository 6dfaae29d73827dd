// mrp render: draw a grid instance, and its plan when given, as an SVG
// picture or as an animated HTML page; the output's suffix picks the form.

#include "export/render_scene.h"
#include "foundation/file_access.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>

namespace sMovra
{
namespace mrp
{

namespace
{

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix. For "plan.html" and ".html" the comparison starts at 9 - 5 = 4. Case counts, so
// "plan.SVG" does not end in ".svg".
bool has_Suffix(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int run_Render(const ParsedOptions& options)
{
    const std::string output = options.get_Text("output");
    // The option's row has no default, so a missing --output reads as empty text. Testing for it
    // here gives a message about the missing option instead of one about a wrong ending.
    if (!options.is_Given("output"))
    {
        return report_UsageError("option --output is required (a .svg or .html file)");
    }
    const bool html = has_Suffix(output, ".html") || has_Suffix(output, ".htm");
    if (!html && !has_Suffix(output, ".svg"))
    {
        return report_UsageError("--output must end in .svg or .html, got '" + output + "'");
    }

    if (const int fault = check_Outputs(options.m_positional, {{"output", output}}))
    {
        return fault;
    }
    const std::string& instance_file = options.m_positional[0];
    sGridInstance grid;
    if (!load_Instance(instance_file, grid))
    {
        return EXIT_FAILED;
    }
    // The table allows one or two words; the second, when there, is the solution.
    const bool planned = options.m_positional.size() > 1;
    sMultirobotSolution solution;
    // Without a solution file the whole condition is false and nothing is loaded; with one, it is
    // loaded first and then checked against the grid.
    if (planned && (!load_Solution(options.m_positional[1], solution) ||
                    !check_Plan(grid, solution, options.m_positional[1])))
    {
        return EXIT_FAILED;
    }

    const std::string title = calc_SceneTitle(sFile_Name(instance_file), grid,
                                              planned ? sFile_Name(options.m_positional[1]) : "",
                                              planned ? &solution : nullptr);
    RenderScene scene;
    // A null pointer stands for "no plan"; passing the empty solution instead would look like a
    // plan without steps. An empty string returned means that the scene was built.
    const std::string fault = build_Scene(grid, planned ? &solution : nullptr, title, scene);
    if (!fault.empty())
    {
        return report_Error(instance_file, fault);
    }

    // The whole document is made in memory before the file is opened, so the callback below has
    // only bytes to write.
    const std::string text = html ? write_Html(scene) : write_Svg(scene);
    const bool written = write_Output(output, html ? "page" : "picture",
                                      [&text](const std::string& file_name)
                                      {
                                          FILE* file = std::fopen(file_name.c_str(), "w");
                                          if (file == nullptr)
                                          {
                                              return false;
                                          }
                                          // The result is kept rather than returned at once, so
                                          // that the file is closed after a short write too.
                                          const bool complete =
                                              std::fwrite(text.data(), 1, text.size(), file) == text.size();
                                          // fclose stands first so that it runs whatever complete
                                          // says; the other way round, a short write would leave
                                          // the file open. Its result counts because buffered
                                          // bytes may reach the disk only at the close, and a full
                                          // disk may show only then.
                                          return std::fclose(file) == 0 && complete;
                                      });
    if (!written)
    {
        return EXIT_FAILED;
    }
    current_Report().m_output = output;
    // Makespan and bound are noted only for a plan; a picture of the instance alone has none.
    if (planned)
    {
        note_Plan(solution, calc_LowerBound(grid.m_instance));
    }
    report_Progress("wrote " + output + " (" + std::to_string(scene.get_RobotCount()) + " robots, " +
                    std::to_string(scene.m_step_count) + " steps)");
    return EXIT_OK;
}

} // namespace

Command render_Command()
{
    return {{"render",
             "INSTANCE [SOLUTION]",
             1,
             2,
             "Draw a grid instance and its plan as an SVG picture or an animated HTML page.",
             {
                 {"output", 'o', OptionKind::Text, nullptr, 0, 0, nullptr,
                  "picture to write: FILE.svg, or FILE.html for the animation"},
             }},
            run_Render};
}

} // namespace mrp
} // namespace sMovra
