/*
 * Turns the record of a run into a single JSON object in one string, without printing it. Members
 * are appended in the order of the calls, and values that mean "not known" (empty text, negative
 * numbers) are left out, so a reader must expect missing members. Solver call totals become a
 * nested object, built first and inserted as finished JSON. Control characters in text are
 * escaped, which keeps the whole report on one line.
 */
#include "tools/mrp/run_report.h"

#include <cstdio>

namespace sMovra
{
namespace mrp
{

namespace
{

void append_Escaped(std::string& json, const std::string& text)
{
    json += '"';
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
    // and fall into the control character branch. They are copied unchanged instead.
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            json += '\\';
            json += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            json += escape;
        }
        else
        {
            json += static_cast<char>(c);
        }
    }
    json += '"';
}

// Appends "name":value pieces, each but the first after a comma.
class JsonObject
{
public:
    void add_Text(const char* name, const std::string& value)
    {
        if (!value.empty())
        {
            append_Name(name);
            append_Escaped(m_json, value);
        }
    }
    // Zero is a real value and is written; only negative numbers are dropped.
    void add_Number(const char* name, sInt_64 value)
    {
        if (value >= 0)
        {
            append_Name(name);
            m_json += std::to_string(value);
        }
    }
    void add_Seconds(const char* name, double value)
    {
        // A NaN fails this comparison too and is left out, as JSON has no spelling for it.
        if (value >= 0.0)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%.3f", value);
            append_Name(name);
            m_json += text;
        }
    }
    // The value must already be valid JSON: it is neither quoted, escaped nor tested for being
    // empty.
    void add_Raw(const char* name, const std::string& json)
    {
        append_Name(name);
        m_json += json;
    }
    // Returns a closed copy and leaves the object itself open.
    std::string close() const { return m_json + "}"; }

private:
    void append_Name(const char* name)
    {
        // The text starts as "{", so a length above 1 means a member is already there and a comma
        // is due. Names are not escaped and must be plain.
        m_json += m_json.size() > 1 ? ",\"" : "\"";
        m_json += name;
        m_json += "\":";
    }

    std::string m_json = "{";
};

std::string format_Calls(const sSATCallTotals& calls)
{
    // Calls that ended in none of the three known answers: with 12 in total, 5 sat, 4 unsat and 1
    // indeterminate, 2 remain.
    const sInt_64 unrecognised =
        calls.m_total - calls.m_satisfiable - calls.m_unsatisfiable - calls.m_indeterminate;
    JsonObject object;
    object.add_Number("total", calls.m_total);
    object.add_Number("sat", calls.m_satisfiable);
    object.add_Number("unsat", calls.m_unsatisfiable);
    object.add_Number("indet", calls.m_indeterminate);
    object.add_Number("unrecognised", unrecognised);
    return object.close();
}

} // namespace

const char* status_Name(RunStatus status)
{
    // With no default label, compilers can warn when a new status is not handled here. ERROR
    // leaves the switch and shares the final return with values outside the enumeration.
    switch (status)
    {
    case RunStatus::OK:
        return "ok";
    case RunStatus::NO_SOLUTION:
        return "no_solution";
    case RunStatus::TIME_LIMIT:
        return "time_limit";
    case RunStatus::INTERRUPTED:
        return "interrupted";
    case RunStatus::INVALID:
        return "invalid";
    case RunStatus::ERROR:
        break;
    }
    return "error";
}

std::string format_Gap(sInt_64 makespan, sInt_64 bound)
{
    char text[32];
    // A ratio, not a percentage: makespan 33 over bound 30 gives "1.100", and 1.000 means the
    // bound is met. The bound must not be zero; the casts avoid integer division.
    std::snprintf(text, sizeof(text), "%.3f", double(makespan) / double(bound));
    return text;
}

std::string format_JsonReport(const RunReport& report)
{
    JsonObject object;
    object.add_Text("command", report.m_command);
    object.add_Text("status", status_Name(report.m_status));
    object.add_Text("message", report.m_message);
    object.add_Text("instance", report.m_instance);
    object.add_Text("solution", report.m_solution);
    object.add_Text("output", report.m_output);
    object.add_Text("map", report.m_map);
    object.add_Text("scenario", report.m_scenario);
    object.add_Text("domain", report.m_domain);
    object.add_Text("problem", report.m_problem);
    object.add_Text("model", report.m_model);
    object.add_Text("algorithm", report.m_algorithm);
    object.add_Text("method", report.m_method);
    object.add_Text("encoding", report.m_encoding);
    object.add_Text("backend", report.m_backend);
    object.add_Text("objective", report.m_objective);
    object.add_Number("robots", report.m_robots);
    object.add_Number("vertices", report.m_vertices);
    object.add_Number("makespan_before", report.m_makespan_before);
    object.add_Number("makespan", report.m_makespan);
    object.add_Number("moves", report.m_moves);
    object.add_Number("sum_of_costs", report.m_sum_of_costs);
    object.add_Number("sum_of_costs_lower_bound", report.m_sum_of_costs_lower_bound);
    object.add_Number("proven_sum_of_costs", report.m_proven_sum_of_costs);
    object.add_Number("lower_bound", report.m_lower_bound);
    object.add_Number("proven_lower_bound", report.m_proven_lower_bound);
    // Keeps a zero bound out of the division and an unknown makespan out of the ratio.
    if (report.m_proven_lower_bound > 0 && report.m_makespan >= 0)
    {
        object.add_Raw("gap", format_Gap(report.m_makespan, report.m_proven_lower_bound));
    }
    object.add_Number("variables", report.m_variables);
    object.add_Number("clauses", report.m_clauses);
    // Three states: negative is unknown and omitted, zero is false, positive is true.
    if (report.m_proven_optimal >= 0)
    {
        object.add_Raw("proven_optimal", report.m_proven_optimal > 0 ? "true" : "false");
    }
    object.add_Text("certified_by", report.m_certified_by);
    object.add_Number("refuted_makespans", report.m_refuted_makespans);
    // Present even when no solver ran, with its counts at 0.
    object.add_Raw("sat_calls", format_Calls(report.m_sat_calls));
    object.add_Seconds("wall_seconds", report.m_wall_seconds);
    object.add_Seconds("cpu_seconds", report.m_cpu_seconds);
    object.add_Seconds("solver_cpu_seconds", report.m_solver_cpu_seconds);
    return object.close();
}

} // namespace mrp
} // namespace sMovra
