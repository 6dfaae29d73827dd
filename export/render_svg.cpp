// The SVG picture of a scene. Coordinates are in cells (the view box is the
// grid), so a cell's centre is (column + 0.5, row + 0.5) and the picture
// scales without rounding.

#include "export/render_scene.h"

#include <algorithm>
#include <cstdio>

namespace sMovra
{

namespace
{

// Pixels per cell of the picture's nominal size: about 960 pixels across,
// but never so small that a cell vanishes nor so big that a tiny grid fills
// the screen.
const double PICTURE_PIXELS = 960;
const double MIN_CELL_PIXELS = 2;
const double MAX_CELL_PIXELS = 32;
// Below these cell sizes numbers and grid lines would only be noise.
const double LABEL_CELL_PIXELS = 12;
const double GRID_LINE_CELL_PIXELS = 6;
const double MIN_DISC_PIXELS = 2.5;

void append(std::string& out, double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.7g", value);
    out += text;
}

void append_Point(std::string& out, const RenderScene& scene, int cell)
{
    append(out, cell % scene.m_width + 0.5);
    out += ',';
    append(out, cell / scene.m_width + 0.5);
}

// The robot's number centred on the cell, smaller for long numbers.
void append_Label(std::string& out, const RenderScene& scene, int robot_index, int cell,
                  const std::string& colour)
{
    const std::string number = std::to_string(robot_index + 1);
    out += "<text x=\"";
    append(out, cell % scene.m_width + 0.5);
    out += "\" y=\"";
    append(out, cell / scene.m_width + 0.5);
    out += "\" font-size=\"";
    append(out, number.size() <= 2 ? 0.5 : number.size() == 3 ? 0.38 : 0.3);
    out += "\" fill=\"" + colour + "\">" + number + "</text>\n";
}

// How one kind of marker is drawn: its group, element, id prefix, the
// attribute painted in the robot's colour, and where it sits in the cell.
struct MarkerStyle
{
    const char* group;
    const char* element;
    const char* id_prefix;
    const char* paint;
    const char* x_name;
    const char* y_name;
    double offset; // from the cell's top left corner
    bool white_label;
};

// A goal is a hollow square, a start a disc, so both show on one cell.
const MarkerStyle GOAL_MARKER = {"goals", "rect", "goal-", "stroke", "x", "y", 0.14, false};
const MarkerStyle START_MARKER = {"starts", "circle", "start-", "fill", "cx", "cy", 0.5, true};

// shape: the element's size attributes.
void append_Markers(std::string& out, const RenderScene& scene, const MarkerStyle& style,
                    const std::vector<int>& cells, const std::string& shape, bool labels)
{
    out += std::string("<g class=\"") + style.group + "\">\n";
    for (int robot = 0; robot < scene.get_RobotCount(); ++robot)
    {
        const int cell = cells[robot];
        out += std::string("<") + style.element + " id=\"" + style.id_prefix + std::to_string(robot + 1) +
               "\" " + style.paint + "=\"" + scene.m_Colours[robot] + "\" " + style.x_name + "=\"";
        append(out, cell % scene.m_width + style.offset);
        out += std::string("\" ") + style.y_name + "=\"";
        append(out, cell / scene.m_width + style.offset);
        out += "\" " + shape + "/>\n";
        if (labels)
        {
            append_Label(out, scene, robot, cell, style.white_label ? "#fff" : scene.m_Colours[robot]);
        }
    }
    out += "</g>\n";
}

} // namespace

std::string write_Svg(const RenderScene& scene)
{
    const int width = scene.m_width, height = scene.m_height;
    const double cell_pixels =
        std::min(MAX_CELL_PIXELS, std::max(MIN_CELL_PIXELS, PICTURE_PIXELS / std::max(width, height)));
    const bool labels = cell_pixels >= LABEL_CELL_PIXELS;
    const int robot_count = scene.get_RobotCount();

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    append(out, width * cell_pixels);
    out += "\" height=\"";
    append(out, height * cell_pixels);
    out += "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\">\n";
    out += "<title>" + escape_Markup(scene.m_title) + "</title>\n";
    out += "<style>\n"
           ".grid{stroke:#d9d9d9;stroke-width:0.04;fill:none}\n"
           ".blocked{fill:#3b3b3b}\n"
           ".paths polyline{fill:none;stroke-width:0.14;stroke-linejoin:round;stroke-linecap:round;"
           "stroke-opacity:0.8}\n"
           ".goals rect{fill:#fff;stroke-width:0.12}\n"
           ".starts circle{stroke:#fff;stroke-width:0.05}\n"
           "text{font-family:sans-serif;font-weight:bold;text-anchor:middle;dominant-baseline:central}\n"
           "</style>\n";
    out += "<rect class=\"free\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" fill=\"#fff\"/>\n";
    if (cell_pixels >= GRID_LINE_CELL_PIXELS)
    {
        out += "<path class=\"grid\" d=\"";
        for (int column = 1; column < width; ++column)
        {
            out += "M" + std::to_string(column) + " 0V" + std::to_string(height);
        }
        for (int row = 1; row < height; ++row)
        {
            out += "M0 " + std::to_string(row) + "H" + std::to_string(width);
        }
        out += "\"/>\n";
    }
    if (!scene.m_blocked_Runs.empty())
    {
        out += "<path class=\"blocked\" d=\"";
        for (const std::array<int, 3>& run : scene.m_blocked_Runs)
        {
            out += "M" + std::to_string(run[1]) + " " + std::to_string(run[0]) + "h" +
                   std::to_string(run[2]) + "v1h-" + std::to_string(run[2]) + "z";
        }
        out += "\"/>\n";
    }

    // Paths under goals under starts, so no line hides a marker.
    out += "<g class=\"paths\">\n";
    for (int robot = 0; robot < robot_count; ++robot)
    {
        if (scene.m_Tracks[robot].empty())
        {
            continue;
        }
        out += "<polyline id=\"path-" + std::to_string(robot + 1) + "\" stroke=\"" + scene.m_Colours[robot] +
               "\" points=\"";
        append_Point(out, scene, scene.m_start_Cells[robot]);
        for (const std::pair<int, int>& entry : scene.m_Tracks[robot])
        {
            out += ' ';
            append_Point(out, scene, entry.second);
        }
        out += "\"/>\n";
    }
    out += "</g>\n";
    append_Markers(out, scene, GOAL_MARKER, scene.m_goal_Cells, "width=\"0.72\" height=\"0.72\"", labels);
    // On a 256 x 256 map a cell is a few pixels: starts keep a visible size.
    std::string radius = "r=\"";
    append(radius, std::max(0.42, MIN_DISC_PIXELS / cell_pixels));
    append_Markers(out, scene, START_MARKER, scene.m_start_Cells, radius + "\"", labels);
    out += "</svg>\n";
    return out;
}

} // namespace sMovra
