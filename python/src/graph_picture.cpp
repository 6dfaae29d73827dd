/*
 * Draws a graph instance as one SVG string, appended layer by layer so that later shapes cover
 * earlier ones. sDrawingFrame maps the caller's positions to pixels and chooses one marker size
 * from the shortest edge. Margins, radii, line widths and font sizes all derive from that marker,
 * so it has to be fitted before the first coordinate is written. Robots are numbered from 1, and a
 * robot's path, goal and start share a colour.
 */
#include "graph_picture.h"

#include "export/render_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sMovra
{
namespace python
{

namespace
{

// The larger side of the drawing in pixels, and the size of a marker (a
// disc's diameter, about) between these bounds: the shortest edge sets it.
const double DRAWING_PIXELS = 960;
const double MIN_MARKER_PIXELS = 4;
// Also the marker size before fit_Marker has run, and its result for a graph without edges.
const double MAX_MARKER_PIXELS = 40;
// Below this marker size numbers would only be noise.
const double LABEL_MARKER_PIXELS = 12;

// Six significant digits without trailing zeros: 14.4 gives "14.4" and 1000.0 / 3 gives "333.333".
// The buffer has room for sign, digits, point and exponent.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// Where the positions land in the picture.
class sDrawingFrame
{
public:
    // Scales the bounding box so that its larger side fills DRAWING_PIXELS. Positions (0,0) and
    // (4,2) have extent 4, hence scale 240, width 960 and height 480.
    explicit sDrawingFrame(const std::vector<std::array<double, 2>>& positions) : m_positions(positions)
    {
        // Each low starts at the largest double and each high at its negative, so the first finite
        // point replaces all four.
        double low_x = std::numeric_limits<double>::max(), high_x = -low_x;
        double low_y = low_x, high_y = -low_x;
        for (const std::array<double, 2>& point : positions)
        {
            low_x = std::min(low_x, point[0]), high_x = std::max(high_x, point[0]);
            low_y = std::min(low_y, point[1]), high_y = std::max(high_y, point[1]);
        }
        // Without points the extremes would still hold their start values and the size would come
        // out infinite; zeros leave a picture of margins only.
        if (positions.empty())
        {
            low_x = high_x = low_y = high_y = 0;
        }
        const double extent = std::max(high_x - low_x, high_y - low_y);
        // With a single vertex, or all on one point, the extent is 0; scale 1 avoids dividing by
        // it.
        m_scale = extent > 0 ? DRAWING_PIXELS / extent : 1;
        m_low_x = low_x, m_high_y = high_y;
        m_width = (high_x - low_x) * m_scale, m_height = (high_y - low_y) * m_scale;
    }

    // The marker size: the shortest edge, within bounds.
    void fit_Marker(const sUndirectedGraph& graph)
    {
        // Starting at the upper bound caps the result: a shortest edge of 100 pixels gives 40, one
        // of 25 gives 25, and one of 2 is raised to 4 below. The margin inside get_X and get_Y
        // cancels in the differences, so the marker's old value does not matter here.
        double shortest = MAX_MARKER_PIXELS;
        for (const sEdge& edge : graph.m_Edges)
        {
            const double length = std::hypot(get_X(edge.m_arc_vu.m_target->m_id) - get_X(edge.m_arc_uv.m_target->m_id),
                                              get_Y(edge.m_arc_vu.m_target->m_id) - get_Y(edge.m_arc_uv.m_target->m_id));
            // Neighbours drawn on the same point have length 0 and would otherwise force the
            // smallest marker on the whole picture.
            if (length > 0)
            {
                shortest = std::min(shortest, length);
            }
        }
        m_marker = std::max(MIN_MARKER_PIXELS, shortest);
    }

    // Coordinates leave a margin of one marker, so no marker is cut.
    double get_X(sInt_32 vertex) const { return m_marker + (m_positions[vertex][0] - m_low_x) * m_scale; }
    // SVG's y grows downwards, so it is measured from the highest position: that one lands at the
    // margin, the lowest at margin plus m_height.
    double get_Y(sInt_32 vertex) const { return m_marker + (m_high_y - m_positions[vertex][1]) * m_scale; }
    std::string get_Point(sInt_32 vertex) const { return number(get_X(vertex)) + "," + number(get_Y(vertex)); }
    double get_Marker() const { return m_marker; }
    // One margin on each side: a drawing 960 wide with marker 40 gives a picture 1040 wide.
    double get_Width() const { return m_width + 2 * m_marker; }
    double get_Height() const { return m_height + 2 * m_marker; }

private:
    // A reference, not a copy: the caller's vector has to outlive the frame.
    const std::vector<std::array<double, 2>>& m_positions;
    // m_low_x and m_high_y are in the caller's units, m_width and m_height in pixels without the
    // margins.
    double m_scale, m_low_x, m_high_y, m_width, m_height;
    double m_marker = MAX_MARKER_PIXELS;
};

void append_Label(std::string& out, const sDrawingFrame& frame, sInt_32 vertex, int robot, const std::string& colour)
{
    const std::string text = std::to_string(robot);
    // Longer numbers get a smaller font to stay inside the marker: at marker 40 two digits are 20
    // pixels high, three 15.2, four or more 12.
    const double size = frame.get_Marker() * (text.size() <= 2 ? 0.5 : text.size() == 3 ? 0.38 : 0.3);
    out += "<text x=\"" + number(frame.get_X(vertex)) + "\" y=\"" + number(frame.get_Y(vertex)) +
           "\" font-size=\"" + number(size) + "\" fill=\"" + colour + "\">" + text + "</text>\n";
}

// Each robot's vertices over the plan, without the steps it waits.
std::vector<std::vector<sInt_32>> trace_Paths(const sMultirobotInstance& instance, const sMultirobotSolution& solution)
{
    const sRobotArrangement& start = instance.m_initial_arrangement;
    // Robots count from 1, so entry 0 stays empty and append_Paths starts at 1.
    std::vector<std::vector<sInt_32>> paths(start.get_RobotCount() + 1);
    for (sInt_32 robot = 1; robot <= start.get_RobotCount(); ++robot)
    {
        // A move names only its destination, so the start has to be put in first or the path would
        // lack its first segment.
        paths[robot].push_back(start.get_RobotLocation(robot));
    }
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            paths[move.m_robot_id].push_back(move.m_dest_vrtx_id);
        }
    }
    return paths;
}

void append_Paths(std::string& out, const sDrawingFrame& frame, const sMultirobotInstance& instance,
                  const sMultirobotSolution& solution)
{
    const std::vector<std::vector<sInt_32>> paths = trace_Paths(instance, solution);
    out += "<g class=\"paths\">\n";
    for (size_t robot = 1; robot < paths.size(); ++robot)
    {
        // A robot that never moves has its start as the only point, which makes no line.
        if (paths[robot].size() < 2)
        {
            continue;
        }
        out += "<polyline id=\"path-" + std::to_string(robot) + "\" stroke=\"" +
               calc_RobotColour(static_cast<int>(robot) - 1) + "\" points=\"";
        for (size_t at = 0; at < paths[robot].size(); ++at)
        {
            out += (at == 0 ? "" : " ") + frame.get_Point(paths[robot][at]);
        }
        out += "\"/>\n";
    }
    out += "</g>\n";
}

// Goals are squares of side 0.72 marker, starts discs of radius 0.42. Where a start covers a goal,
// the square's corners still show: at marker 40 they reach about 20.4 pixels from the centre, the
// disc 16.8.
void append_Markers(std::string& out, const sDrawingFrame& frame, const sRobotArrangement& arrangement, bool goals)
{
    const double marker = frame.get_Marker();
    const bool labels = marker >= LABEL_MARKER_PIXELS;
    out += goals ? "<g class=\"goals\">\n" : "<g class=\"starts\">\n";
    for (sInt_32 robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
    {
        const sInt_32 vertex = arrangement.get_RobotLocation(robot);
        const std::string colour = calc_RobotColour(robot - 1), id = std::to_string(robot);
        if (goals)
        {
            out += "<rect id=\"goal-" + id + "\" stroke=\"" + colour + "\" x=\"" +
                   number(frame.get_X(vertex) - 0.36 * marker) + "\" y=\"" +
                   number(frame.get_Y(vertex) - 0.36 * marker) + "\" width=\"" + number(0.72 * marker) +
                   "\" height=\"" + number(0.72 * marker) + "\"/>\n";
        }
        else
        {
            out += "<circle id=\"start-" + id + "\" fill=\"" + colour + "\" cx=\"" + number(frame.get_X(vertex)) +
                   "\" cy=\"" + number(frame.get_Y(vertex)) + "\" r=\"" + number(0.42 * marker) + "\"/>\n";
        }
        if (labels)
        {
            // White reads on the filled disc; the goal square is filled white, so its number takes
            // the robot's colour.
            append_Label(out, frame, vertex, robot, goals ? colour : "#fff");
        }
    }
    out += "</g>\n";
}

} // namespace

std::string sWrite_GraphSvg(const sMultirobotInstance& instance, const std::vector<std::array<double, 2>>& positions,
                            const sMultirobotSolution* solution, const std::string& title)
{
    sDrawingFrame frame(positions);
    // Must come before the size is asked for, since width and height include two margins of one
    // marker.
    frame.fit_Marker(instance.m_environment);
    const double marker = frame.get_Marker();
    const std::string width = number(frame.get_Width()), height = number(frame.get_Height());

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    // The title is free text; escaping keeps characters such as '<' and '&' from breaking the XML.
    out += "<title>" + escape_Markup(title) + "</title>\n";
    // Line widths follow the marker: at 40 an edge is 3.2 wide, a path 5.6, a goal's outline 4.8
    // and a start's 2.
    out += "<style>\n"
           ".edges{stroke:#c8c8c8;fill:none;stroke-width:" + number(0.08 * marker) + "}\n"
           ".vertices{fill:#9a9a9a}\n"
           ".paths polyline{fill:none;stroke-width:" + number(0.14 * marker) +
           ";stroke-linejoin:round;stroke-linecap:round;stroke-opacity:0.8}\n"
           ".goals rect{fill:#fff;stroke-width:" + number(0.12 * marker) + "}\n"
           ".starts circle{stroke:#fff;stroke-width:" + number(0.05 * marker) + "}\n"
           "text{font-family:sans-serif;font-weight:bold;text-anchor:middle;dominant-baseline:central}\n"
           "</style>\n";
    out += "<rect class=\"free\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
    out += "<path class=\"edges\" d=\"";
    // All edges share one path element, each as its own "M...L..." piece, which is much shorter
    // than an element per edge.
    for (const sEdge& edge : instance.m_environment.m_Edges)
    {
        out += "M" + frame.get_Point(edge.m_arc_vu.m_target->m_id) + "L" + frame.get_Point(edge.m_arc_uv.m_target->m_id);
    }
    out += "\"/>\n<path class=\"vertices\" d=\"";
    const std::string dot = number(0.12 * marker);
    for (sInt_32 vertex = 0; vertex < instance.m_environment.get_VertexCount(); ++vertex)
    {
        // A dot drawn as two half circles keeps all vertices in one element.
        out += "M" + number(frame.get_X(vertex) - 0.12 * marker) + "," + number(frame.get_Y(vertex)) + "a" + dot +
               "," + dot + " 0 1,0 " + number(0.24 * marker) + ",0a" + dot + "," + dot + " 0 1,0 -" +
               number(0.24 * marker) + ",0";
    }
    out += "\"/>\n";
    // Paths under goals under starts, so no line hides a marker.
    if (solution != nullptr)
    {
        append_Paths(out, frame, instance, *solution);
    }
    append_Markers(out, frame, instance.m_goal_arrangement, true);
    append_Markers(out, frame, instance.m_initial_arrangement, false);
    out += "</svg>\n";
    return out;
}

} // namespace python
} // namespace sMovra
