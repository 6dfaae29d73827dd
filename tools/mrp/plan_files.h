#ifndef MOVRA_TOOLS_MRP_PLAN_FILES_H
#define MOVRA_TOOLS_MRP_PLAN_FILES_H

// Plans in either file form for the commands that check or convert them:
// this toolkit's solution files and the field's "solution=" files of
// per-step configurations, and the two movement models.

#include "exchange/configuration_plan.h"
#include "tools/mrp/option_table.h"
#include "tools/mrp/run_report.h"

#include <string>

namespace sMovra
{
namespace mrp
{

// The choices of --model, the strict one first.
extern const char* const MODEL_CHOICES;
extern const char* const FOLLOWING_MODEL;

// Whether the file is one of the field's (its first line a "key=value" line).
bool is_ConfigurationFile(const std::string& file_name);

// Reads the field's plan file for the grid instance; on failure prints the
// error line (file and line) and returns false. Notes the file in the report.
bool load_ConfigurationPlan(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan);

// The plan of a solution file or of a field's file, as configurations; on a
// fault prints the line, counted as status, and returns false.
bool load_AnyPlan(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan,
                  RunStatus status);

} // namespace mrp
} // namespace sMovra

#endif
