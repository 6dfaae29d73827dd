/*
 * Loads a plan from either of two file forms into one configuration plan, choosing the reader by a
 * look at the first line. Field files are read directly; solution files are loaded and then
 * converted on the grid.
 */
#include "tools/mrp/plan_files.h"

#include "exchange/configuration_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <fstream>

namespace sMovra
{
namespace mrp
{

const char* const MODEL_CHOICES = "multirobot|following";
const char* const FOLLOWING_MODEL = "following";

bool is_ConfigurationFile(const std::string& file_name)
{
    // An '=' beyond the first 64 characters is not seen. A file that cannot be opened gives an
    // empty start, hence false.
    std::ifstream file(file_name);
    std::string start;
    char c;
    while (start.size() < 64 && file.get(c) && c != '\n')
    {
        start += c;
    }
    return start.find('=') != std::string::npos;
}

bool load_ConfigurationPlan(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan)
{
    // Noted before reading, so the report names the file even when reading fails.
    current_Report().m_solution = file_name;
    sReadError error;
    if (!sRead_ConfigurationFile(file_name, grid, plan, error))
    {
        report_Error(sLocate_ReadError(file_name, error), error.m_reason);
        return false;
    }
    return true;
}

bool load_AnyPlan(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan,
                  RunStatus status)
{
    if (is_ConfigurationFile(file_name))
    {
        return load_ConfigurationPlan(file_name, grid, plan);
    }
    sMultirobotSolution solution;
    if (!load_Solution(file_name, solution))
    {
        return false;
    }
    // An empty fault means success; only a conversion fault is counted under the caller's status.
    const std::string fault = sMake_ConfigurationPlan(grid, solution, plan);
    if (!fault.empty())
    {
        report_Failure(status, file_name, fault);
        return false;
    }
    return true;
}

} // namespace mrp
} // namespace sMovra
