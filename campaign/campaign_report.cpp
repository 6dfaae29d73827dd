/*
 * Turns the JSON records of campaign runs into text: an HTML report page, or one plot as an SVG
 * document. Both go through gather, which sorts the records into cells by map, solver text and
 * robot count and notes maps and solvers in order of first appearance. The plots and the summary
 * table work from those cells, while the table of runs reads the records again. Plots pass from
 * cells to points, from points to axes, and from axes to pixel positions. A solver's place in the
 * gathered list picks its colour, so panels and legend agree.
 */
#include "campaign/campaign_report.h"

#include "export/render_scene.h"
#include "foundation/file_access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

// Kept apart from sPlot_Named, so a new kind has to be added in both places by hand.
const char* const PLOT_NAMES = "success|runtime|makespan|cost";

// A name other than the three tested gives SUCCESS, so the caller cannot tell an unknown name from
// "success" by the result.
PlotKind sPlot_Named(const std::string& name)
{
    return name == "runtime"    ? PlotKind::RUNTIME
           : name == "makespan" ? PlotKind::MAKESPAN
           : name == "cost"     ? PlotKind::COST
                                : PlotKind::SUCCESS;
}

namespace
{

// Colour-blind safe, in the order solvers first appear.
const char* const COLOURS[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                               "#e69f00", "#56b4e9", "#000000", "#999999"};

// Pixels of one map's panel. The margins below leave a plotting area of 380 - 62 - 16 = 302 by 270
// - 30 - 44 = 196.
const int PANEL_WIDTH = 380, PANEL_HEIGHT = 270;
// LEFT holds the tick labels and the turned axis text, TOP the map's name, BOTTOM the robot counts
// and their caption.
const int LEFT = 62, RIGHT = 16, TOP = 30, BOTTOM = 44;
// Height of one legend line; draw_Plot adds one for each solver below the panels.
const int LEGEND_ROW = 20;

// The pattern must take exactly one double. Integers passed in become doubles through the
// parameter, so "%g" writes 380 as "380". Text past 63 characters is cut off by snprintf.
std::string format(double value, const char* pattern = "%g")
{
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// Gives " name=value" for each option, with the space in front so that it can follow a name
// directly: {"window": 8} becomes " window=8". A json object keeps its keys sorted, so options
// written in another order give the same text and count as the same solver.
std::string describe_Options(const json& options)
{
    std::string text;
    if (options.is_object())
    {
        for (const auto& option : options.items())
        {
            // Strings are taken without the quotes that dump() would put around them.
            text += " " + option.key() + "=" +
                    (option.value().is_string() ? option.value().get<std::string>() : option.value().dump());
        }
    }
    return text;
}

// A field that is missing, null or not a string reads as "". The contains test has to come first,
// because [] on a const json must not be given a missing key.
std::string text_Of(const json& record, const char* field)
{
    return record.contains(field) && record[field].is_string() ? record[field].get<std::string>() : "";
}

// The solver of a record: algorithm, its options and the method with its.
std::string solver_Of(const json& record)
{
    // This text is the solver's identity: it is the key of the cells and the label in legend and
    // tables, for example "whcastar window=8 + deflate makespan-limit=4". Missing options default
    // to null, which describe_Options turns into nothing.
    std::string solver = text_Of(record, "algorithm") + describe_Options(record.value("options", json()));
    const std::string method = text_Of(record, "method");
    return method.empty()
               ? solver
               : solver + " + " + method + describe_Options(record.value("method_options", json()));
}

// False when the field is missing, not a number or not finite. Read value only after true: a
// missing field leaves it as it was, and a non-finite number is stored although the result is
// false.
bool number_Of(const json& record, const char* field, double& value)
{
    if (!record.contains(field) || !record[field].is_number())
    {
        return false;
    }
    value = record[field].get<double>();
    return std::isfinite(value);
}

// A run is solved when it wrote a verified plan, whatever ended it: a
// refinement that the time limit stopped has one.
bool has_Plan(const json& record)
{
    // Only a place for number_Of to write to; what matters is whether the field is there.
    double makespan = 0;
    const std::string status = text_Of(record, "status");
    return status == "ok" || (status == "time_limit" && number_Of(record, "makespan", makespan));
}

// The seconds mrp's own steps reported (wall_seconds of solve and of the
// method), else the run's seconds with the process starts and the import.
bool seconds_Of(const json& record, double& seconds)
{
    // Stays 0 unless the record has a solve time of its own.
    double solve = 0;
    if (!number_Of(record, "wall_seconds", seconds))
    {
        // The fallback is used only without wall_seconds; the two measures are never added
        // together.
        return number_Of(record, "run_seconds", seconds);
    }
    // With a method the two steps add up: wall_seconds 1.5 and solve_wall_seconds 2 give 3.5.
    seconds += number_Of(record, "solve_wall_seconds", solve) ? solve : 0;
    return true;
}

// Text order with runs of digits compared as numbers: random-2 before random-10.
bool natural_Less(const std::string& a, const std::string& b)
{
    // Each text has its own position, since equal numbers can differ in length, as "02" and "2"
    // do.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        // The casts are needed because isdigit is undefined for negative char values, which bytes
        // outside ASCII can have.
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j])))
        {
            size_t end_a = i, end_b = j;
            while (end_a < a.size() && std::isdigit(static_cast<unsigned char>(a[end_a])))
            {
                ++end_a;
            }
            while (end_b < b.size() && std::isdigit(static_cast<unsigned char>(b[end_b])))
            {
                ++end_b;
            }
            const std::string digits_a = a.substr(i, end_a - i), digits_b = b.substr(j, end_b - j);
            // Without leading zeros the longer run of digits is the larger number, and runs of
            // equal length compare as text. No conversion to an integer is needed, so long digit
            // runs cannot overflow. A run of zeros becomes "".
            const size_t zeros_a = digits_a.find_first_not_of('0'), zeros_b = digits_b.find_first_not_of('0');
            const std::string number_a = zeros_a == std::string::npos ? "" : digits_a.substr(zeros_a);
            const std::string number_b = zeros_b == std::string::npos ? "" : digits_b.substr(zeros_b);
            // For random-2 and random-10 the numbers are "2" and "10": length 1 is below 2, so
            // random-2 comes first.
            if (number_a.size() != number_b.size() || number_a != number_b)
            {
                return number_a.size() != number_b.size() ? number_a.size() < number_b.size() : number_a < number_b;
            }
            // Equal numbers decide nothing; both positions jump past their digits and the
            // comparison goes on behind them.
            i = end_a, j = end_b;
            continue;
        }
        if (a[i] != b[j])
        {
            return a[i] < b[j];
        }
        ++i, ++j;
    }
    // One text has ended, so the one with less left comes first. When both have ended the result
    // is false both ways, as a sort's comparison requires for equal items.
    return a.size() - i < b.size() - j;
}

// The runs of one map, solver and robot count; write_Summary also uses it as the total over robot
// counts.
struct Cell
{
    int runs = 0;
    int solved = 0;
    // Filled from solved runs only. The lengths can differ from each other and from solved,
    // because a run without the needed fields is left out of that list.
    std::vector<double> seconds, makespan_Ratios, cost_Ratios;
};

// gather enters each listed map in cells too, so cells.at(map) finds it. A solver may have no runs
// on some map and has to be looked up with find. The innermost map sorts by robot count, which
// puts the points of a line in order from left to right.
struct Figures
{
    std::vector<std::string> maps, solvers;                                  // in order of appearance
    std::map<std::string, std::map<std::string, std::map<int, Cell>>> cells; // map, solver, robots
};

// Keeps the order of first appearance, which a std::map would lose; that order sets the panels'
// places and the solvers' colours.
void add_Once(std::vector<std::string>& list, const std::string& item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
    {
        list.push_back(item);
    }
}

Figures gather(const std::vector<json>& records)
{
    Figures figures;
    for (const json& record : records)
    {
        double robots = 0;
        // A record without a robot count has no place on the x axis, so it is missing from plots
        // and summary. It still appears in the table of runs and in the counts at the top of the
        // page.
        if (!number_Of(record, "robots", robots))
        {
            continue;
        }
        // Maps are told apart by the result of sFile_Stem, so paths that give the same stem share
        // one panel.
        const std::string map = sFile_Stem(text_Of(record, "map")), solver = solver_Of(record);
        add_Once(figures.maps, map);
        add_Once(figures.solvers, solver);
        // The brackets create the cell on first use and the next line counts the run, so each
        // stored cell has runs >= 1 and its success rate never divides by zero.
        Cell& cell = figures.cells[map][solver][static_cast<int>(robots)];
        ++cell.runs;
        // An unsolved run lowers the success rate but adds nothing to the times and ratios.
        if (!has_Plan(record))
        {
            continue;
        }
        ++cell.solved;
        double value = 0, bound = 0;
        if (seconds_Of(record, value))
        {
            // Times are raised to at least 1 ms, since a zero has no place on the logarithmic
            // axis.
            cell.seconds.push_back(std::max(value, 1e-3));
        }
        // The test bound > 0 keeps a zero bound out of the division. A makespan of 12 over a bound
        // of 10 is stored as 1.2.
        if (number_Of(record, "makespan", value) && number_Of(record, "lower_bound", bound) && bound > 0)
        {
            cell.makespan_Ratios.push_back(value / bound);
        }
        if (number_Of(record, "sum_of_costs", value) &&
            number_Of(record, "sum_of_costs_lower_bound", bound) && bound > 0)
        {
            cell.cost_Ratios.push_back(value / bound);
        }
    }
    return figures;
}

// The value below which a share of the values lies, between neighbours.
double quantile(std::vector<double> values, double share)
{
    // Works on a copy, so the caller's list keeps its order. The list must not be empty, or size()
    // - 1 would wrap around.
    std::sort(values.begin(), values.end());
    // For 1, 2, 4, 8 and share 0.25 the position is 0.75, three quarters of the way from 1 to 2,
    // which gives 1.75.
    const double position = share * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(position));
    // At share 1 the position is the last index, and min keeps the upper neighbour inside the
    // list.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

// Like quantile, needs at least one value; the callers test for that first.
double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
}

// An empty list would give 0 / 0, so callers test for it before the call.
double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
    {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

// The values a cell's point sums up; none for the success rate.
const std::vector<double>* values_Of(const Cell& cell, PlotKind kind)
{
    // The pointer leads into the cell itself and is valid only as long as the cell is.
    switch (kind)
    {
    case PlotKind::RUNTIME:
        return &cell.seconds;
    case PlotKind::MAKESPAN:
        return &cell.makespan_Ratios;
    case PlotKind::COST:
        return &cell.cost_Ratios;
    default:
        return nullptr;
    }
}

// The plotted value of a cell, false when it has none.
bool value_Of(const Cell& cell, PlotKind kind, double& value)
{
    // A cell whose runs all failed still has a success rate, 0, but no runtime or ratio, so it
    // gives a point in the first plot only.
    switch (kind)
    {
    case PlotKind::SUCCESS:
        value = static_cast<double>(cell.solved) / cell.runs;
        return true;
    case PlotKind::RUNTIME:
        value = cell.seconds.empty() ? 0 : median(cell.seconds);
        return !cell.seconds.empty();
    case PlotKind::MAKESPAN:
        value = cell.makespan_Ratios.empty() ? 0 : mean(cell.makespan_Ratios);
        return !cell.makespan_Ratios.empty();
    case PlotKind::COST:
        value = cell.cost_Ratios.empty() ? 0 : mean(cell.cost_Ratios);
        return !cell.cost_Ratios.empty();
    }
    return false;
}

// The members point to string literals, so a copy stays valid for the whole program.
struct KindText
{
    const char* title;
    const char* axis;
    // Follows the number in a point's tooltip, so it brings its own leading space; empty for
    // ratios.
    const char* unit;
};

// Shares its name with the function that reads a record's field; the argument types pick the right
// one.
KindText text_Of(PlotKind kind)
{
    switch (kind)
    {
    case PlotKind::RUNTIME:
        return {"Runtime", "median wall_seconds of mrp's steps, solved runs (log)", " s"};
    case PlotKind::MAKESPAN:
        return {"Makespan / lower bound", "mean makespan / lower bound", ""};
    case PlotKind::COST:
        return {"Sum of costs / lower bound", "mean sum of costs / its bound", ""};
    default:
        return {"Success rate", "share of runs solved", ""};
    }
}

// About `count` round tick values covering [low, high].
std::vector<double> nice_Ticks(double low, double high, int count)
{
    // Rounds the raw distance up to 1, 2, 2.5, 5 or 10 times a power of ten. From 0 to 1 with
    // count 5, raw is 0.2 and the magnitude 0.1, so the step is 0.2 and the ticks run 0, 0.2 and
    // so on to 1. Needs high > low, as the logarithm of 0 has no finite value.
    const double raw = (high - low) / count;
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    {
        step = factor * magnitude;
        if (step >= raw)
        {
            break;
        }
    }
    std::vector<double> ticks;
    // The allowance of a billionth of a step keeps a tick that rounding has pushed just past
    // either end.
    for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9; tick += step)
    {
        // Rounding can leave a tiny remainder where 0 is meant, which would be labelled with an
        // exponent.
        ticks.push_back(std::fabs(tick) < step * 1e-9 ? 0 : tick);
    }
    return ticks;
}

// Maps data to the panel's plotting area.
struct Axes
{
    // High must lie above low on both axes, since the mappings divide by the difference; fit_Axes
    // sees to that.
    double x_Low, x_High, y_Low, y_High;
    // With a logarithmic axis y and y_Low must be positive. Equal factors then take equal room: 1
    // lies in the middle between 0.1 and 10.
    bool log_Y;
    // The plotting area in pixels of the whole SVG, without the panel's margins.
    double left, top, width, height;

    double to_X(double x) const { return left + (x - x_Low) / (x_High - x_Low) * width; }
    double to_Y(double y) const
    {
        const double share =
            log_Y ? (std::log10(y) - std::log10(y_Low)) / (std::log10(y_High) - std::log10(y_Low))
                  : (y - y_Low) / (y_High - y_Low);
        // SVG counts y downwards, so the share is taken off the bottom edge: y_Low lands at top +
        // height and y_High at top.
        return top + height - share * height;
    }
};

// One cell as drawn; cells without a value for the plotted kind give no point.
struct Point
{
    double robots, value;
    double low, high; // the middle half of the values (first to third quartile); value when none
    int runs, solved;
};

// One solver's line in one panel, its points by rising robot count. The colour points into
// COLOURS.
struct Series
{
    std::string solver;
    const char* colour;
    std::vector<Point> points;
};

Axes fit_Axes(const std::vector<Series>& series, PlotKind kind, double left, double top)
{
    // Starts with the ends swapped, so the first point replaces both. If x_low is still above
    // x_high after the loops, there was no point.
    double x_low = 1e300, x_high = -1e300, y_low = 1e300, y_high = -1e300;
    for (const Series& line : series)
    {
        for (const Point& point : line.points)
        {
            x_low = std::min(x_low, point.robots), x_high = std::max(x_high, point.robots);
            y_low = std::min(y_low, point.low), y_high = std::max(y_high, point.high);
        }
    }
    if (x_low > x_high)
    {
        // An empty panel still needs a valid range for its frame and ticks.
        x_low = 0, x_high = 1, y_low = 1, y_high = 1;
    }
    if (x_low == x_high)
    {
        // A single robot count would make the axis zero wide: 4 becomes 3 to 5.
        x_low -= 1, x_high += 1;
    }
    // Keeps the outermost points off the frame: for 2 to 8 robots the pad is 0.3 and the axis runs
    // from 1.7 to 8.3.
    const double x_pad = (x_high - x_low) * 0.05;
    Axes axes = {x_low - x_pad,
                 x_high + x_pad,
                 0,
                 1,
                 kind == PlotKind::RUNTIME,
                 left + LEFT,
                 top + TOP,
                 PANEL_WIDTH - LEFT - RIGHT,
                 PANEL_HEIGHT - TOP - BOTTOM};
    if (kind == PlotKind::SUCCESS)
    {
        // Fixed for all maps, so success panels can be compared by eye.
        axes.y_Low = 0, axes.y_High = 1.0;
    }
    else if (kind == PlotKind::RUNTIME)
    {
        // Widens to whole decades: times from 0.03 to 4 s give an axis from 0.01 to 10. gather's
        // lower limit of 1 ms keeps the logarithm finite.
        axes.y_Low = std::pow(10, std::floor(std::log10(y_low)));
        axes.y_High = std::pow(10, std::ceil(std::log10(y_high)));
        // If all times equal one power of ten, such as 1 s, both ends come out the same, and a
        // decade is added above.
        axes.y_High = axes.y_High <= axes.y_Low ? axes.y_Low * 10 : axes.y_High;
    }
    else
    {
        // Ratios start at 1, the bound itself.
        axes.y_Low = 1;
        // Leaves 8% of the part above 1 as headroom, but at least 0.02: a top of 1.5 gives 1.54,
        // and ratios that are all 1 give 1.02.
        axes.y_High = std::max(y_high, 1.0) + std::max((y_high - 1) * 0.08, 0.02);
    }
    return axes;
}

std::vector<double> y_Ticks(const Axes& axes)
{
    if (!axes.log_Y)
    {
        return nice_Ticks(axes.y_Low, axes.y_High, 5);
    }
    // Over one or two decades the 2s and 5s are labelled too.
    const bool few_Decades = axes.y_High / axes.y_Low <= 100.0001;
    std::vector<double> ticks;
    // Repeated multiplication by 10 gathers rounding errors, so the end is tested with a little
    // slack to keep the top decade.
    for (double decade = axes.y_Low; decade <= axes.y_High * 1.0001; decade *= 10)
    {
        for (double factor : {1.0, 2.0, 5.0})
        {
            // From 0.1 to 10 the labels are 0.1, 0.2, 0.5, 1, 2, 5 and 10; the second test drops
            // 20 and 50. From 0.01 to 10 only the powers of ten remain.
            if ((factor == 1.0 || few_Decades) && decade * factor <= axes.y_High * 1.0001)
            {
                ticks.push_back(decade * factor);
            }
        }
    }
    return ticks;
}

std::string tick_Label(double value, PlotKind kind)
{
    if (kind == PlotKind::SUCCESS)
    {
        // Success is stored as a share, so a tick at 0.2 reads "20%".
        return format(value * 100, "%.0f") + "%";
    }
    return format(value);
}

// Collects the map's series first, because the axes need all points before anything can be placed.
// SVG paints in document order, so grid and frame are written before the data. The map must be one
// of figures.maps.
std::string draw_Panel(const Figures& figures, const std::string& map, PlotKind kind, double left, double top)
{
    std::vector<Series> series;
    for (size_t index = 0; index < figures.solvers.size(); ++index)
    {
        const auto by_Solver = figures.cells.at(map).find(figures.solvers[index]);
        if (by_Solver == figures.cells.at(map).end())
        {
            continue;
        }
        // The index counts all solvers, not just those on this map, so a solver has the same
        // colour in each panel. The ninth solver starts again with the first colour.
        Series line = {figures.solvers[index], COLOURS[index % (sizeof(COLOURS) / sizeof(COLOURS[0]))], {}};
        for (const auto& cell : by_Solver->second)
        {
            double value = 0;
            // A cell without a value is left out, and the line then joins the points on either
            // side of it.
            if (value_Of(cell.second, kind, value))
            {
                const std::vector<double>* values = values_Of(cell.second, kind);
                // Quartiles need at least two values. Otherwise low and high equal the value, and
                // the test high > low below draws no band.
                const bool spread = values != nullptr && values->size() > 1;
                line.points.push_back({static_cast<double>(cell.first), value,
                                       spread ? quantile(*values, 0.25) : value,
                                       spread ? quantile(*values, 0.75) : value, cell.second.runs,
                                       cell.second.solved});
            }
        }
        series.push_back(line);
    }
    const Axes axes = fit_Axes(series, kind, left, top);
    std::string svg = "<g class=\"panel\" data-map=\"" + escape_Markup(map) + "\">\n";
    svg += "<text x=\"" + format(left + LEFT + axes.width / 2) + "\" y=\"" + format(top + 18) +
           "\" text-anchor=\"middle\" font-size=\"14\" font-weight=\"bold\">" + escape_Markup(map) +
           "</text>\n";
    for (double tick : y_Ticks(axes))
    {
        // Grid line and label use the same rounded position, so they stay level.
        const std::string y = format(axes.to_Y(tick), "%.1f");
        svg += "<line class=\"grid\" x1=\"" + format(axes.left) + "\" x2=\"" +
               format(axes.left + axes.width) + "\" y1=\"" + y + "\" y2=\"" + y + "\" stroke=\"#e3e3e3\"/>\n";
        svg += "<text x=\"" + format(axes.left - 6) + "\" y=\"" + y +
               "\" text-anchor=\"end\" dominant-baseline=\"middle\" font-size=\"11\">" +
               tick_Label(tick, kind) + "</text>\n";
    }
    for (double tick : nice_Ticks(axes.x_Low, axes.x_High, 6))
    {
        // For 4 robots alone the axis runs from 2.9 to 5.1 and the step is 0.5, so only 3, 4 and 5
        // are kept.
        if (tick != std::floor(tick))
        {
            continue; // robots come whole
        }
        const std::string x = format(axes.to_X(tick), "%.1f");
        svg += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + format(axes.top + axes.height) + "\" y2=\"" +
               format(axes.top + axes.height + 4) + "\" stroke=\"#444\"/>\n";
        svg += "<text x=\"" + x + "\" y=\"" + format(axes.top + axes.height + 16) +
               "\" text-anchor=\"middle\" font-size=\"11\">" + format(tick) + "</text>\n";
    }
    svg += "<rect class=\"frame\" x=\"" + format(axes.left) + "\" y=\"" + format(axes.top) + "\" width=\"" +
           format(axes.width) + "\" height=\"" + format(axes.height) + "\" fill=\"none\" stroke=\"#444\"/>\n";
    svg += "<text x=\"" + format(axes.left + axes.width / 2) + "\" y=\"" + format(top + PANEL_HEIGHT - 8) +
           "\" text-anchor=\"middle\" font-size=\"12\">robots</text>\n";
    const double middle = axes.top + axes.height / 2;
    // Turned about its own anchor point, so the text reads upwards and stays centred on the axis.
    svg += "<text x=\"" + format(left + 14) + "\" y=\"" + format(middle) + "\" transform=\"rotate(-90 " +
           format(left + 14) + " " + format(middle) + ")\" text-anchor=\"middle\" font-size=\"11\">" +
           text_Of(kind).axis + "</text>\n";
    bool any = false;
    for (const Series& line : series)
    {
        std::string points;
        for (const Point& point : line.points)
        {
            points += (points.empty() ? "" : " ") + format(axes.to_X(point.robots), "%.1f") + "," +
                      format(axes.to_Y(point.value), "%.1f");
            // One value, or quartiles that are equal, would give a band without height.
            if (point.high > point.low)
            {
                const std::string x = format(axes.to_X(point.robots), "%.1f");
                svg += "<line class=\"spread\" x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" +
                       format(axes.to_Y(point.low), "%.1f") + "\" y2=\"" + format(axes.to_Y(point.high), "%.1f") +
                       "\" stroke=\"" + line.colour + "\" stroke-width=\"5\" stroke-opacity=\"0.35\"/>\n";
            }
        }
        // A line needs two points; a single one shows as a circle only.
        if (line.points.size() > 1)
        {
            svg += "<polyline class=\"series\" fill=\"none\" stroke=\"" + std::string(line.colour) +
                   "\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
        }
        // A second pass, so that the circles come after this series' bands and line and lie on top
        // of them.
        for (const Point& point : line.points)
        {
            any = true;
            const std::string unit = text_Of(kind).unit;
            // The tooltip's wording, for example "1.25 s, middle half 0.9 to 2 s" for a runtime.
            const std::string value =
                kind == PlotKind::SUCCESS
                    ? format(point.value * 100, "%.0f") + "%"
                    : format(point.value, "%.3g") + unit +
                          (point.high > point.low ? ", middle half " + format(point.low, "%.3g") + " to " +
                                                        format(point.high, "%.3g") + unit
                                                  : "");
            // The data attributes hold the plain figures rather than the tooltip's wording: a
            // success rate is 0.75 there and "75%" in the title.
            svg += "<circle class=\"point\" data-solver=\"" + escape_Markup(line.solver) +
                   "\" data-robots=\"" + format(point.robots) + "\" data-value=\"" + format(point.value, "%.6g") +
                   "\" data-runs=\"" + std::to_string(point.runs) + "\" data-solved=\"" +
                   std::to_string(point.solved) + "\" cx=\"" + format(axes.to_X(point.robots), "%.1f") +
                   "\" cy=\"" + format(axes.to_Y(point.value), "%.1f") + "\" r=\"3.5\" fill=\"" + line.colour +
                   "\"><title>" + escape_Markup(map + ", " + line.solver) + ", " + format(point.robots) +
                   " robots: " + value + " (" + std::to_string(point.solved) + " of " +
                   std::to_string(point.runs) + " runs solved)</title></circle>\n";
        }
    }
    // Cannot happen for the success rate, which has a value in each cell.
    if (!any)
    {
        svg += "<text x=\"" + format(axes.left + axes.width / 2) + "\" y=\"" + format(middle) +
               "\" text-anchor=\"middle\" font-size=\"12\" fill=\"#777\">no solved runs</text>\n";
    }
    return svg + "</g>\n";
}

std::string draw_Plot(const Figures& figures, PlotKind kind, bool standalone)
{
    // One to three columns; at least one even without maps, because the next line divides by it.
    const int columns = static_cast<int>(std::min<size_t>(3, std::max<size_t>(1, figures.maps.size())));
    // Rounds up: 5 maps in 3 columns give (5 + 2) / 3 = 2 rows.
    const int rows = static_cast<int>((figures.maps.size() + columns - 1) / columns);
    const int width = columns * PANEL_WIDTH;
    const int height = rows * PANEL_HEIGHT + 12 + LEGEND_ROW * static_cast<int>(figures.solvers.size());
    // An SVG file of its own needs the namespace to be recognised, while SVG inside an HTML page
    // does without.
    std::string svg = "<svg class=\"plot\" data-plot=\"" + std::string(text_Of(kind).title) + "\"" +
                      (standalone ? " xmlns=\"http://www.w3.org/2000/svg\"" : "") + " width=\"" +
                      format(width) + "\" height=\"" + format(height) + "\" viewBox=\"0 0 " + format(width) +
                      " " + format(height) + "\" font-family=\"sans-serif\">\n<title>" + text_Of(kind).title +
                      "</title>\n";
    svg += "<rect width=\"" + format(width) + "\" height=\"" + format(height) + "\" fill=\"#fff\"/>\n";
    for (size_t index = 0; index < figures.maps.size(); ++index)
    {
        // Fills row by row, with whole-number division before the conversion to double. With 3
        // columns, index 4 is column 1 of row 1, at 380, 270.
        svg +=
            draw_Panel(figures, figures.maps[index], kind, static_cast<double>(index % columns) * PANEL_WIDTH,
                       static_cast<double>(index / columns) * PANEL_HEIGHT);
    }
    for (size_t index = 0; index < figures.solvers.size(); ++index)
    {
        const double y = rows * PANEL_HEIGHT + 6 + static_cast<double>(index) * LEGEND_ROW;
        // Must be the same choice of colour as in draw_Panel, or the legend names the wrong lines.
        const char* colour = COLOURS[index % (sizeof(COLOURS) / sizeof(COLOURS[0]))];
        svg += "<g class=\"legend\"><line x1=\"" + format(LEFT) + "\" x2=\"" + format(LEFT + 24) +
               "\" y1=\"" + format(y + 8) + "\" y2=\"" + format(y + 8) + "\" stroke=\"" + colour +
               "\" stroke-width=\"2\"/>" + "<circle cx=\"" + format(LEFT + 12) + "\" cy=\"" + format(y + 8) +
               "\" r=\"3.5\" fill=\"" + colour + "\"/><text x=\"" + format(LEFT + 32) + "\" y=\"" +
               format(y + 12) + "\" font-size=\"12\">" + escape_Markup(figures.solvers[index]) +
               "</text></g>\n";
    }
    return svg + "</svg>\n";
}

// A missing or unusable number gives an empty table cell rather than a 0 that looks measured.
std::string cell_Text(const json& record, const char* field, const char* pattern = "%g")
{
    double value = 0;
    return number_Of(record, field, value) ? format(value, pattern) : "";
}

// Follows gather's rule that the bound must be above 0, so a run without a ratio here adds none to
// the plots.
std::string ratio_Text(const json& record, const char* field, const char* bound_Field)
{
    double value = 0, bound = 0;
    return number_Of(record, field, value) && number_Of(record, bound_Field, bound) && bound > 0
               ? format(value / bound, "%.3f")
               : "";
}

std::string seconds_Text(const json& record)
{
    double seconds = 0;
    return seconds_Of(record, seconds) ? format(seconds, "%.3f") : "";
}

std::string mean_Text(const std::vector<double>& values)
{
    return values.empty() ? "" : format(mean(values), "%.3f");
}

// Joins the values themselves instead of averaging finished figures, so the summary's median is
// that of all runs, and a robot count with more runs weighs more.
void add_Cell(const Cell& cell, Cell& total)
{
    total.runs += cell.runs;
    total.solved += cell.solved;
    total.seconds.insert(total.seconds.end(), cell.seconds.begin(), cell.seconds.end());
    total.makespan_Ratios.insert(total.makespan_Ratios.end(), cell.makespan_Ratios.begin(), cell.makespan_Ratios.end());
    total.cost_Ratios.insert(total.cost_Ratios.end(), cell.cost_Ratios.begin(), cell.cost_Ratios.end());
}

// Per map and solver, over every robot count: runs, solved, the median
// seconds and the mean ratios of the solved runs.
std::string write_Summary(const Figures& figures)
{
    std::string html = "<table id=\"summary\">\n<thead><tr><th>map</th><th>solver</th><th>runs</th><th>solved</th>"
                       "<th>success</th><th>median seconds</th><th>makespan / bound</th>"
                       "<th>sum of costs / bound</th></tr></thead>\n<tbody>\n";
    for (const std::string& map : figures.maps)
    {
        for (const std::string& solver : figures.solvers)
        {
            // Solvers without a run on this map get no row, which also keeps total.runs above 0
            // for the percentage below.
            const auto by_Solver = figures.cells.at(map).find(solver);
            if (by_Solver == figures.cells.at(map).end())
            {
                continue;
            }
            Cell total;
            for (const auto& cell : by_Solver->second)
            {
                add_Cell(cell.second, total);
            }
            html += "<tr><td>" + escape_Markup(map) + "</td><td>" + escape_Markup(solver) + "</td><td>" +
                    std::to_string(total.runs) + "</td><td>" + std::to_string(total.solved) + "</td><td>" +
                    format(100.0 * total.solved / total.runs, "%.0f") + "%</td><td>" +
                    (total.seconds.empty() ? "" : format(median(total.seconds), "%.3f")) + "</td><td>" +
                    mean_Text(total.makespan_Ratios) + "</td><td>" + mean_Text(total.cost_Ratios) + "</td></tr>\n";
        }
    }
    return html + "</tbody>\n</table>\n";
}

std::string write_Table(const std::vector<json>& records)
{
    // Sorts pointers, so the records are neither copied nor reordered; they stay valid because
    // records does not change here.
    std::vector<const json*> rows;
    for (const json& record : records)
    {
        rows.push_back(&record);
    }
    // Stable, so records that compare equal keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const json* a, const json* b)
                     {
                         // Map and solver compare as plain text, robots as a number; a missing
                         // count sorts as 0.
                         const auto key_a = std::make_tuple(sFile_Stem(text_Of(*a, "map")), solver_Of(*a),
                                                            a->value("robots", 0));
                         const auto key_b = std::make_tuple(sFile_Stem(text_Of(*b, "map")), solver_Of(*b),
                                                            b->value("robots", 0));
                         // The scenario decides only within one map, solver and robot count, with
                         // random-2 before random-10.
                         return key_a != key_b ? key_a < key_b
                                               : natural_Less(text_Of(*a, "scenario"), text_Of(*b, "scenario"));
                     });
    std::string html =
        "<table id=\"runs\">\n<thead><tr><th>map</th><th>scenario</th><th>robots</th><th>solver</th>"
        "<th>status</th><th>makespan</th><th>lower bound</th><th>ratio</th><th>sum of costs</th>"
        "<th>its bound</th><th>ratio</th><th>seconds</th><th>proven bound</th><th>gap</th><th>message</th></tr>"
        "</thead>\n<tbody>\n";
    for (const json* row : rows)
    {
        const json& record = *row;
        const std::string status = text_Of(record, "status");
        // The row's class comes from has_Plan and not from the status alone, so a run stopped by
        // the time limit that has a makespan is not marked as failed.
        html += "<tr class=\"" + std::string(has_Plan(record) ? "ok" : "failed") + "\"><td>" +
                escape_Markup(sFile_Stem(text_Of(record, "map"))) + "</td><td>" +
                escape_Markup(sFile_Stem(text_Of(record, "scenario"))) + "</td><td>" +
                cell_Text(record, "robots") + "</td><td>" + escape_Markup(solver_Of(record)) + "</td><td>" +
                escape_Markup(status) + "</td><td>" + cell_Text(record, "makespan") + "</td><td>" +
                cell_Text(record, "lower_bound") + "</td><td>" +
                ratio_Text(record, "makespan", "lower_bound") + "</td><td>" +
                cell_Text(record, "sum_of_costs") + "</td><td>" +
                cell_Text(record, "sum_of_costs_lower_bound") + "</td><td>" +
                ratio_Text(record, "sum_of_costs", "sum_of_costs_lower_bound") + "</td><td>" +
                seconds_Text(record) + "</td><td>" + cell_Text(record, "proven_lower_bound") + "</td><td>" +
                ratio_Text(record, "makespan", "proven_lower_bound") + "</td><td>" +
                escape_Markup(text_Of(record, "message")) + "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

// The nth-child numbers are column positions in write_Table: 1 map, 2 scenario, 4 solver, 5
// status, last message. Moving a column there means changing them here.
const char PAGE_STYLE[] = R"(<style>
body{margin:0 16px 24px;font:14px sans-serif;color:#222;background:#fafafa}
h1{font-size:20px}h2{font-size:16px;margin:24px 0 6px}
svg.plot{background:#fff;box-shadow:0 0 3px #aaa;max-width:100%;height:auto}
table{border-collapse:collapse;background:#fff;font-size:12px}
th,td{border:1px solid #ccc;padding:2px 6px;text-align:right}
td:nth-child(1),td:nth-child(2),td:nth-child(4),td:nth-child(5),td:last-child{text-align:left}
tr.failed td:nth-child(5){color:#b00}
thead th{position:sticky;top:0;background:#eee}
#summary td:nth-child(2){text-align:left}
summary h2{display:inline}
</style>
)";

} // namespace

std::string sWrite_CampaignReport(const std::vector<json>& records, const std::string& title)
{
    const Figures figures = gather(records);
    int solved = 0;
    for (const json& record : records)
    {
        // Adds 1 or 0 for each record, including those without a robot count, so the total can be
        // higher than the summary's rows add up to.
        solved += has_Plan(record);
    }
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       escape_Markup(title) + "</title>\n" + PAGE_STYLE + "</head>\n<body>\n<h1>" +
                       escape_Markup(title) + "</h1>\n<p>" + std::to_string(records.size()) + " runs, " +
                       std::to_string(solved) + " solved, on " + std::to_string(figures.maps.size()) +
                       " map(s) by " + std::to_string(figures.solvers.size()) +
                       " solver(s). A run is solved when it wrote a verified plan, whatever ended it; its "
                       "seconds are the wall_seconds mrp's solve and method steps report. Each point is over "
                       "the runs of one robot count (the tooltip counts them); the bands span the middle "
                       "half of the values.</p>\n<h2>Summary</h2>\n" +
                       write_Summary(figures);
    // Sets the order of the plots on the page; a new kind has to be added here to appear.
    for (PlotKind kind : {PlotKind::SUCCESS, PlotKind::RUNTIME, PlotKind::MAKESPAN, PlotKind::COST})
    {
        html += "<h2>" + std::string(text_Of(kind).title) + "</h2>\n" + draw_Plot(figures, kind, false);
    }
    // The long table starts folded, and its heading serves as the handle that opens it.
    html += "<details>\n<summary><h2>Every run (" + std::to_string(records.size()) + ")</h2></summary>\n" +
            write_Table(records) + "</details>\n";
    return html + "</body>\n</html>\n";
}

// The XML declaration has to be the very first text of the document, so nothing may be put before
// it.
std::string sWrite_CampaignPlot(const std::vector<json>& records, PlotKind kind)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + draw_Plot(gather(records), kind, true);
}

} // namespace campaign
} // namespace sMovra
