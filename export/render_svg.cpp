// The SVG picture of a scene. Coordinates are in cells (the view box is the
// grid), so a cell's centre is (column + 0.5, row + 0.5) and the picture
// scales without rounding. A legend band below the grid is drawn in pixels.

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
// The legend band: the height of a row (a second holds the heading where
// it does not fit beside the keys), and the width its keys need.
const double LEGEND_PIXELS = 28;
const double LEGEND_WIDTH_PIXELS = 390;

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

// shape: the element's size attributes. A filled marker (a goal its robot
// has reached) is painted in the robot's colour and numbered in white.
void append_Markers(std::string& out, const RenderScene& scene, const MarkerStyle& style,
                    const std::vector<int>& cells, const std::vector<bool>& filled, const std::string& shape,
                    bool labels)
{
    out += std::string("<g class=\"") + style.group + "\">\n";
    for (int robot = 0; robot < scene.get_RobotCount(); ++robot)
    {
        const int cell = cells[robot];
        const std::string& colour = scene.m_Colours[robot];
        out += std::string("<") + style.element + " id=\"" + style.id_prefix + std::to_string(robot + 1) +
               "\" " + style.paint + "=\"" + colour + "\" " + style.x_name + "=\"";
        append(out, cell % scene.m_width + style.offset);
        out += std::string("\" ") + style.y_name + "=\"";
        append(out, cell / scene.m_width + style.offset);
        out += "\" " + shape + (filled[robot] ? " class=\"arrived\" style=\"fill:" + colour + "\"" : "") + "/>\n";
        if (labels)
        {
            append_Label(out, scene, robot, cell, style.white_label || filled[robot] ? "#fff" : colour);
        }
    }
    out += "</g>\n";
}

// An arrowhead at (x, y) pointing along (dx, dy), a unit step of the grid.
void append_Arrowhead(std::string& out, double x, double y, int dx, int dy)
{
    const double tip = 0.24, back = 0.12, half = 0.17;
    out += "M";
    append(out, x + tip * dx);
    out += ' ';
    append(out, y + tip * dy);
    out += "L";
    append(out, x - back * dx - half * dy);
    out += ' ';
    append(out, y - back * dy + half * dx);
    out += "L";
    append(out, x - back * dx + half * dy);
    out += ' ';
    append(out, y - back * dy - half * dx);
    out += "Z";
}

// One arrowhead in the middle of every straight run of the robot's path.
void append_Arrowheads(std::string& out, const RenderScene& scene, int robot)
{
    std::vector<int> cells = {scene.m_start_Cells[robot]};
    for (const std::pair<int, int>& entry : scene.m_Tracks[robot])
    {
        cells.push_back(entry.second);
    }
    const int width = scene.m_width;
    for (size_t first = 0; first + 1 < cells.size();)
    {
        const int dx = cells[first + 1] % width - cells[first] % width;
        const int dy = cells[first + 1] / width - cells[first] / width;
        size_t last = first + 1;
        while (last + 1 < cells.size() && cells[last + 1] % width - cells[last] % width == dx &&
               cells[last + 1] / width - cells[last] / width == dy)
        {
            ++last;
        }
        append_Arrowhead(out, (cells[first] % width + cells[last] % width) / 2.0 + 0.5,
                         (cells[first] / width + cells[last] / width) / 2.0 + 0.5, dx, dy);
        first = last;
    }
}

void append_Paths(std::string& out, const RenderScene& scene)
{
    out += "<g class=\"paths\">\n";
    for (int robot = 0; robot < scene.get_RobotCount(); ++robot)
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
        out += "\"/>\n<path id=\"arrows-" + std::to_string(robot + 1) + "\" class=\"arrows\" fill=\"" +
               scene.m_Colours[robot] + "\" d=\"";
        append_Arrowheads(out, scene, robot);
        out += "\"/>\n";
    }
    out += "</g>\n";
}

void append_Map(std::string& out, const RenderScene& scene, double cell_pixels)
{
    const std::string width = std::to_string(scene.m_width), height = std::to_string(scene.m_height);
    out += "<rect class=\"free\" width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
    if (cell_pixels >= GRID_LINE_CELL_PIXELS)
    {
        out += "<path class=\"grid\" d=\"";
        for (int column = 1; column < scene.m_width; ++column)
        {
            out += "M" + std::to_string(column) + " 0V" + height;
        }
        for (int row = 1; row < scene.m_height; ++row)
        {
            out += "M0 " + std::to_string(row) + "H" + width;
        }
        out += "\"/>\n";
    }
    if (!scene.m_blocked_Runs.empty())
    {
        out += "<path class=\"blocked\" d=\"";
        for (const std::array<int, 3>& run : scene.m_blocked_Runs)
        {
            out += "M" + std::to_string(run[1]) + " " + std::to_string(run[0]) + "h" + std::to_string(run[2]) +
                   "v1h-" + std::to_string(run[2]) + "z";
        }
        out += "\"/>\n";
    }
}

// About the width of a character of the legend's 13-pixel text.
const double KEY_CHARACTER_PIXELS = 7.2;

// The legend's keys, each a swatch and its words, for the marks the picture
// shows; their width in pixels.
std::string legend_Keys(const RenderScene& scene, const std::vector<bool>& arrived, double& width)
{
    const bool any_arrived = std::count(arrived.begin(), arrived.end(), true) > 0;
    const bool any_waiting = std::count(arrived.begin(), arrived.end(), false) > 0;
    std::string keys;
    double x = 8;
    auto add = [&](const std::string& swatch, const std::string& words, size_t characters, double swatch_width)
    {
        keys += "<g transform=\"translate(";
        append(keys, x);
        keys += " 0)\">" + swatch + "<text class=\"key\" x=\"";
        append(keys, swatch_width + 5);
        keys += "\" y=\"14\">" + words + "</text></g>\n";
        x += swatch_width + 5 + characters * KEY_CHARACTER_PIXELS + 14;
    };
    add("<circle cx=\"6\" cy=\"14\" r=\"6\" fill=\"#555\"/>", "start", 5, 12);
    const std::string square = "<rect x=\"0\" y=\"8\" width=\"12\" height=\"12\" stroke=\"#555\" stroke-width=\"2\" ";
    if (any_waiting)
    {
        add(square + "fill=\"#fff\"/>", "goal", 4, 12);
    }
    if (any_arrived)
    {
        // Where every goal is reached, one key says both.
        add(square + "fill=\"#555\"/>", any_waiting ? "arrived" : "<tspan>goal</tspan>, robot <tspan>arrived</tspan>",
            any_waiting ? 7 : 19, 12);
    }
    if (scene.m_step_count > 0)
    {
        add("<path d=\"M0 14H24\" stroke=\"#555\" stroke-width=\"3\"/><path d=\"M30 14L20 8V20Z\" fill=\"#555\"/>",
            "direction of travel", 19, 30);
    }
    width = x;
    return keys;
}

// The heading's row: beside the keys where it fits, else below them.
int heading_Row(const RenderScene& scene, double keys_width, double picture_width)
{
    return keys_width + calc_SceneHeading(scene).size() * KEY_CHARACTER_PIXELS + 8 <= picture_width ? 0 : 1;
}

// What the marks mean and what the picture shows, in pixels below the grid.
void append_Legend(std::string& out, const RenderScene& scene, const std::string& keys, int heading_row,
                   double cell_pixels, double picture_width)
{
    out += "<g class=\"legend\" transform=\"translate(0 " + std::to_string(scene.m_height) + ") scale(";
    append(out, 1 / cell_pixels);
    out += ")\">\n<rect width=\"";
    append(out, picture_width);
    out += "\" height=\"";
    append(out, LEGEND_PIXELS * (1 + heading_row));
    out += "\" fill=\"#f4f4f4\"/>\n" + keys + "<text class=\"heading\" x=\"";
    append(out, heading_row == 0 ? picture_width - 8 : 8);
    out += "\" y=\"";
    append(out, 14 + LEGEND_PIXELS * heading_row);
    out += std::string("\" style=\"text-anchor:") + (heading_row == 0 ? "end" : "start") + "\">" +
           escape_Markup(calc_SceneHeading(scene)) + "</text>\n</g>\n";
}

} // namespace

std::string write_Svg(const RenderScene& scene)
{
    const int width = scene.m_width, height = scene.m_height;
    const double cell_pixels =
        std::min(MAX_CELL_PIXELS, std::max(MIN_CELL_PIXELS, PICTURE_PIXELS / std::max(width, height)));
    const bool labels = cell_pixels >= LABEL_CELL_PIXELS;
    const double picture_width = std::max(width * cell_pixels, LEGEND_WIDTH_PIXELS);
    std::vector<bool> arrived;
    for (int robot = 0; robot < scene.get_RobotCount(); ++robot)
    {
        arrived.push_back(scene.get_CellAt(robot, scene.m_step_count) == scene.m_goal_Cells[robot]);
    }
    double keys_width = 0;
    const std::string keys = legend_Keys(scene, arrived, keys_width);
    const int heading_row = heading_Row(scene, keys_width, picture_width);
    const double legend_pixels = LEGEND_PIXELS * (1 + heading_row);

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    append(out, picture_width);
    out += "\" height=\"";
    append(out, height * cell_pixels + legend_pixels);
    out += "\" viewBox=\"0 0 ";
    append(out, picture_width / cell_pixels);
    out += ' ';
    append(out, height + legend_pixels / cell_pixels);
    out += "\">\n<title>" + escape_Markup(scene.m_title) + "</title>\n";
    out += "<style>\n"
           ".grid{stroke:#d9d9d9;stroke-width:0.04;fill:none}\n"
           ".blocked{fill:#3b3b3b}\n"
           ".paths polyline{fill:none;stroke-width:0.14;stroke-linejoin:round;stroke-linecap:round;"
           "stroke-opacity:0.8}\n"
           ".goals rect{fill:#fff;stroke-width:0.12}\n"
           ".starts circle{stroke:#fff;stroke-width:0.05}\n"
           "text{font-family:sans-serif;font-weight:bold;text-anchor:middle;dominant-baseline:central}\n"
           "text.key{font-size:13px;font-weight:normal;text-anchor:start;fill:#222}\n"
           "text.heading{font-size:13px;font-weight:bold;fill:#222}\n"
           "</style>\n";
    append_Map(out, scene, cell_pixels);

    // Paths under goals under starts, so no line hides a marker.
    append_Paths(out, scene);
    append_Markers(out, scene, GOAL_MARKER, scene.m_goal_Cells, arrived, "width=\"0.72\" height=\"0.72\"", labels);
    // On a 256 x 256 map a cell is a few pixels: starts keep a visible size.
    std::string radius = "r=\"";
    append(radius, std::max(0.42, MIN_DISC_PIXELS / cell_pixels));
    append_Markers(out, scene, START_MARKER, scene.m_start_Cells, std::vector<bool>(arrived.size(), false),
                   radius + "\"", labels);
    append_Legend(out, scene, keys, heading_row, cell_pixels, picture_width);
    out += "</svg>\n";
    return out;
}

} // namespace sMovra
