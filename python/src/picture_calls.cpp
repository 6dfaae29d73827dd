/*
 * Chooses how an instance, with or without a plan, is drawn and how a failure reaches the caller.
 * The SVG entry points share draw(), which uses the graph picture for a gridless instance with
 * positions and the grid scene otherwise. Reasons for failure travel as text, empty meaning
 * success, so one entry point can raise ValueError while the other returns None.
 */
#include "picture_calls.h"

#include "export/render_scene.h"
#include "graph_picture.h"
#include "python_errors.h"

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// "" and the scene of a grid instance, or why it cannot be drawn as a grid.
std::string build_GridScene(const sPyInstance& instance, const sMultirobotSolution* solution,
                            const std::string& solution_name, RenderScene& scene)
{
    // A null solution means the instance alone; it is passed on to both the title and the scene.
    const std::string title = calc_SceneTitle(instance.m_name, instance.m_grid, solution_name, solution);
    return build_Scene(instance.m_grid, solution, title, scene);
}

// Gives, for example, "g: 3 robots on a graph of 10 vertices, optimize: makespan 7"; the part from
// the comma on is left out when there is no plan.
std::string graph_Title(const sPyInstance& instance, const sMultirobotSolution* solution,
                        const std::string& solution_name)
{
    std::string title = instance.m_name + ": " + std::to_string(instance.get_RobotCount()) + " robots on a graph of " +
                        std::to_string(instance.get_Instance().m_environment.get_VertexCount()) + " vertices";
    if (solution != nullptr)
    {
        title += ", " + solution_name + ": makespan " + std::to_string(solution->get_StepCount());
    }
    return title;
}

// The picture, or "" with the reason in fault.
std::string draw(const sPyInstance& instance, const sMultirobotSolution* solution, const std::string& solution_name,
                 std::string& fault)
{
    // This path returns without writing to fault, so callers must pass it in empty, or an old
    // reason would hide the finished picture.
    if (!instance.is_Grid() && !instance.m_positions.empty())
    {
        return sWrite_GraphSvg(instance.get_Instance(), instance.m_positions, solution,
                               graph_Title(instance, solution, solution_name));
    }
    RenderScene scene;
    fault = build_GridScene(instance, solution, solution_name, scene);
    // Labels exist only on from_graph instances. For those the grid's own reason would mislead, so
    // the message names what the caller can supply instead.
    if (!fault.empty() && !instance.m_labels.is_none())
    {
        fault = "a graph without positions cannot be drawn (give from_graph its positions)";
    }
    return fault.empty() ? write_Svg(scene) : "";
}

} // namespace

std::string sDraw_Svg(const sPyInstance& instance, const sMultirobotSolution* solution,
                      const std::string& solution_name)
{
    std::string fault;
    const std::string picture = draw(instance, solution, solution_name, fault);
    if (!fault.empty())
    {
        raise_ValueError(instance.m_name + ": " + fault);
    }
    return picture;
}

py::object sDraw_SvgIfPossible(const sPyInstance& instance, const sMultirobotSolution* solution,
                               const std::string& solution_name)
{
    std::string fault;
    const std::string picture = draw(instance, solution, solution_name, fault);
    // Success is judged by the fault, not by whether the picture text is empty.
    return fault.empty() ? py::object(py::str(picture)) : py::object(py::none());
}

std::string sDraw_Html(const sPyInstance& instance, const sMultirobotSolution* solution,
                       const std::string& solution_name)
{
    RenderScene scene;
    // Goes straight to the grid scene and bypasses draw(), so the positions of a general graph are
    // not used here.
    const std::string fault = build_GridScene(instance, solution, solution_name, scene);
    if (!fault.empty())
    {
        raise_ValueError(instance.m_name + ": " + fault);
    }
    return write_Html(scene);
}

} // namespace python
} // namespace sMovra
