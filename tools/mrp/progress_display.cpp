/*
 * Keeps one shared picture of a run's progress and draws it on standard error. The library's hook
 * delivers reports, which are merged into that picture under a mutex and drawn at once if they are
 * news, or at a limited rate otherwise. Message lines take the same mutex, clear a drawn progress
 * line and put it back below themselves. Starting sets the state before installing the hook;
 * stopping removes the hook before clearing the line.
 */
#include "tools/mrp/progress_display.h"

#include "foundation/phase_statistics.h"
#include "foundation/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace sMovra
{
namespace mrp
{

namespace
{

const char* const CLEAR_LINE = "\r\033[K";
// A rewriting line is drawn at most this often, unless something happened.
const double REDRAW_SECONDS = 0.1;

struct Display
{
    std::mutex m_mutex;
    bool m_shown = false;
    bool m_updating = false;
    // True while a rewriting line stands on the terminal without a line end, so whatever is
    // printed next must clear it first.
    bool m_drawn = false;
    double m_start = 0.0;
    double m_last_Draw = 0.0;
    std::string m_stage;  // what runs, e.g. "pass 2"
    std::string m_window; // where within it, e.g. "shortening 14/58"
    // Negative means none known yet, and the line leaves it out.
    sInt_64 m_best_Makespan = -1;
    sInt_64 m_best_Cost = -1;
};

Display& the_Display()
{
    static Display display;
    return display;
}

// Parts with no value are skipped, so a line may read "mrp: pass 2, shortening 14/58, best
// makespan 31, 12 SAT calls, 8 s".
std::string compose_Line(const Display& display)
{
    std::string line = "mrp: " + (display.m_stage.empty() ? std::string("working") : display.m_stage);
    if (!display.m_window.empty())
    {
        line += ", " + display.m_window;
    }
    if (display.m_best_Makespan >= 0)
    {
        line += ", best makespan " + std::to_string(display.m_best_Makespan);
    }
    if (display.m_best_Cost >= 0)
    {
        line += ", best cost " + std::to_string(display.m_best_Cost);
    }
    char tail[64];
    std::snprintf(tail, sizeof(tail), ", %lld SAT calls, %.0f s",
                  static_cast<long long>(sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase).m_total),
                  sGet_WC_Seconds() - display.m_start);
    return line + tail;
}

size_t terminal_Width()
{
    winsize size;
    // Widths of 0 and 1 are refused as well, since draw subtracts one column and needs something
    // left.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
    {
        return size.ws_col;
    }
    return 80;
}

// Pre: the display's mutex is held.
void draw(Display& display)
{
    std::string line = compose_Line(display);
    if (display.m_updating)
    {
        // A line longer than the terminal would wrap, and the next redraw
        // could not take it back.
        const size_t width = terminal_Width() - 1;
        if (line.size() > width)
        {
            line.resize(width);
        }
        std::fprintf(stderr, "%s%s", CLEAR_LINE, line.c_str());
        display.m_drawn = true;
    }
    else
    {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fflush(stderr);
    display.m_last_Draw = sGet_WC_Seconds();
}

void take_Report(const sProgressReport& report)
{
    Display& display = the_Display();
    std::lock_guard<std::mutex> lock(display.m_mutex);
    bool news = report.m_is_Event;
    // A negative m_done announces a stage, which is news only if its name changed. Otherwise the
    // report is a position within the stage, and a negative total drops the "/58" part.
    if (report.m_done < 0)
    {
        news = news || report.m_stage != display.m_stage;
        display.m_stage = report.m_stage;
        // The old position belonged to the previous stage.
        display.m_window.clear();
    }
    else
    {
        display.m_window = report.m_stage + " " + std::to_string(report.m_done) +
                           (report.m_total >= 0 ? "/" + std::to_string(report.m_total) : std::string());
    }
    // A report without a best value keeps the one already shown.
    if (report.m_best_Makespan >= 0)
    {
        display.m_best_Makespan = report.m_best_Makespan;
    }
    if (report.m_best_Cost >= 0)
    {
        display.m_best_Cost = report.m_best_Cost;
    }
    // A report skipped here has still updated the state, so the next drawing includes it. Without
    // a rewriting line only news is printed, one line each.
    if (news || (display.m_updating && sGet_WC_Seconds() - display.m_last_Draw >= REDRAW_SECONDS))
    {
        draw(display);
    }
}

} // namespace

void start_ProgressDisplay(bool shown, bool updating)
{
    Display& display = the_Display();
    {
        std::lock_guard<std::mutex> lock(display.m_mutex);
        display.m_shown = shown;
        display.m_updating = shown && updating;
        display.m_start = sGet_WC_Seconds();
    }
    sSet_ProgressHook(shown ? sProgressHook(take_Report) : sProgressHook());
}

void stop_ProgressDisplay()
{
    // Removed first, since a report arriving after the clearing would draw the line again.
    sSet_ProgressHook(sProgressHook());
    Display& display = the_Display();
    std::lock_guard<std::mutex> lock(display.m_mutex);
    if (display.m_drawn)
    {
        std::fprintf(stderr, "%s", CLEAR_LINE);
        std::fflush(stderr);
        display.m_drawn = false;
    }
}

void print_MessageLine(const std::string& line)
{
    Display& display = the_Display();
    std::lock_guard<std::mutex> lock(display.m_mutex);
    // Pushes out earlier standard output, so that it appears before this message when both streams
    // share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s\n", display.m_drawn ? CLEAR_LINE : "", line.c_str());
    if (display.m_drawn)
    {
        draw(display);
    }
    std::fflush(stderr);
}

const char* get_LineClearing()
{
    return the_Display().m_updating ? CLEAR_LINE : "";
}

} // namespace mrp
} // namespace sMovra
