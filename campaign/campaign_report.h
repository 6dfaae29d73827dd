#ifndef MOVRA_CAMPAIGN_CAMPAIGN_REPORT_H
#define MOVRA_CAMPAIGN_CAMPAIGN_REPORT_H

// The pictures of a campaign's results, drawn here as SVG: against the number
// of robots, one panel per map and one line per solver (algorithm, its
// options and the method), the success rate, the median seconds of the
// solved runs (log scale), and the mean makespan and sum of costs over their
// lower bounds.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

enum class PlotKind
{
    SUCCESS,
    RUNTIME,
    MAKESPAN,
    COST
};

// "success|runtime|makespan|cost", in PlotKind's order.
extern const char* const PLOT_NAMES;
PlotKind sPlot_Named(const std::string& name);

// One HTML page, without scripts or anything from outside: the four plots
// and a table with every record's figures.
std::string sWrite_CampaignReport(const std::vector<nlohmann::json>& records, const std::string& title);

// One SVG document with one plot, every map's panel side by side.
std::string sWrite_CampaignPlot(const std::vector<nlohmann::json>& records, PlotKind kind);

} // namespace campaign
} // namespace sMovra

#endif
