// mrp encode and mrp pddl: write an instance as a SAT formula or as PDDL.

#include "encoding/direct_encoding.h"
#include "encoding/encoding_context.h"
#include "export/hierarchical_conversion.h"
#include "export/pddl_problem.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>
#include <fstream>

namespace sMovra
{
namespace mrp
{

namespace
{

// Pointer to a const member function of sMultirobotInstance. Every encoder in the table must have
// exactly this signature, and run_Encode takes a result of 0 as success.
typedef sInt_32 (sMultirobotInstance::*CNFWriter)(const std::string&, sMultirobotEncodingContext_CNFsat&,
                                                  const std::string&, bool) const;

// One row ties the text of --encoding to the function that writes that formula, so run_Encode can
// choose by a plain search through the table.
struct NamedEncoder
{
    const char* name;
    // None for the direct encoding, which also takes --corridor.
    CNFWriter writer;
};

// These names are repeated in the choice list of encode_Command, and the two must agree: a name
// accepted there but absent here falls through the loop in run_Encode to its "unknown encoding"
// error.
const NamedEncoder ENCODERS[] = {
    {"inverse", &sMultirobotInstance::to_File_InverseCNFsat},
    {"advanced", &sMultirobotInstance::to_File_AdvancedCNFsat},
    {"differential", &sMultirobotInstance::to_File_DifferentialCNFsat},
    {"bijection", &sMultirobotInstance::to_File_BijectionCNFsat},
    {"heuristic-differential", &sMultirobotInstance::to_File_HeuristicDifferentialCNFsat},
    {"heuristic-bijection", &sMultirobotInstance::to_File_HeuristicBijectionCNFsat},
    {"puzzle", &sMultirobotInstance::to_File_PuzzleCNFsat},
    {"direct", nullptr},
};

// The counts of the "p cnf VARIABLES CLAUSES" line of a written formula,
// looked for among its first lines only.
void note_FormulaSize(const std::string& file_name)
{
    // If the file cannot be opened, the first getline fails and the loop does not run, which
    // leaves both counts in the report as they were.
    std::ifstream file(file_name);
    std::string line;
    for (int lines = 0; lines < 1000 && std::getline(file, line); ++lines)
    {
        long long variables = 0, clauses = 0;
        // Both numbers must convert for the line to count. "p cnf 120 450" yields 2 and stores 120
        // variables and 450 clauses; a DIMACS comment line starting with "c" yields 0 and the
        // search goes on.
        if (std::sscanf(line.c_str(), "p cnf %lld %lld", &variables, &clauses) == 2)
        {
            current_Report().m_variables = variables;
            current_Report().m_clauses = clauses;
            return;
        }
    }
}

int run_Encode(const ParsedOptions& options)
{
    // The option table gives --layers no default, so its absence has to be caught here, before
    // get_Integer asks for the value further down.
    if (!options.is_Given("layers"))
    {
        return report_UsageError("option --layers is required");
    }
    const std::string output = options.get_Text("output");
    // A nonzero result is itself the exit code. The test comes before loading, so a rejected
    // output costs no work on the instance.
    if (const int fault = check_Outputs(options.m_positional, {{"output", output}}))
    {
        return fault;
    }
    sGridInstance grid;
    if (!load_Instance(options.m_positional[0], grid))
    {
        return EXIT_FAILED;
    }
    const std::string encoding = options.get_Text("encoding");
    for (const NamedEncoder& encoder : ENCODERS)
    {
        if (encoding != encoder.name)
        {
            continue;
        }
        // Layers count the time points of a plan, not its steps: a makespan of 7 needs --layers 8.
        // The context is built only for the row that matched.
        sMultirobotEncodingContext_CNFsat context(static_cast<sInt_32>(options.get_Integer("layers")));
        const bool names = options.get_Flag("names");
        const sInt_32 corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
        if (!write_Output(output, "CNF file",
                          [&](const std::string& file) {
                              // A null writer selects the direct encoding, the only branch that
                              // uses corridor; the other encoders ignore that option. The formula
                              // goes to the path handed to the lambda, not to output, because
                              // write_Output decides where the writing happens.
                              return (encoder.writer != nullptr
                                          ? (grid.m_instance.*encoder.writer)(file, context, "", names)
                                          : sWrite_DirectCNFsat_File(file, grid.m_instance, context, corridor, names)) == 0;
                          }))
        {
            return EXIT_FAILED;
        }
        current_Report().m_output = output;
        current_Report().m_encoding = encoding;
        // The counts are read back from the finished file, so this must follow a successful
        // write_Output.
        note_FormulaSize(output);
        report_Progress("wrote " + output + " (" + encoding + ", " + options.get_Text("layers") + " layers)");
        return EXIT_OK;
    }
    // Reached only when no row of the table matched, since a match returns from inside the loop.
    return report_Error(output, "unknown encoding " + encoding);
}

int run_Pddl(const ParsedOptions& options)
{
    const std::string& instance_file = options.m_positional[0];
    // A name derived from the file name goes through the same test below as one typed by the user,
    // so an instance file whose name does not make a PDDL name needs an explicit --name.
    const std::string name = options.is_Given("name") ? options.get_Text("name") : sPDDL_ProblemName(instance_file);
    if (!sIs_PDDLName(name))
    {
        return report_UsageError("--name expects a PDDL name (a letter, then letters, digits, '-' or '_'), got '" +
                                 name + "'");
    }
    const std::string domain = options.get_Text("domain");
    const std::string problem = options.get_Text("problem");
    // Both outputs go into one call, ahead of loading and writing, so neither file is started when
    // either one is rejected.
    if (const int fault = check_Outputs(options.m_positional, {{"domain", domain}, {"problem", problem}}))
    {
        return fault;
    }
    sGridInstance grid;
    if (!load_Instance(instance_file, grid))
    {
        return EXIT_FAILED;
    }
    // Robots as agents of the agents-and-objects model, or as themselves.
    const bool hierarchical = options.get_Text("form") == "hierarchical";
    // In the plain form this stays a default-constructed object that is not read, because both
    // lambdas below test hierarchical before they touch it.
    const sHierarchicalRelocationInstance agents =
        hierarchical ? sMake_HierarchicalInstance(grid.m_instance) : sHierarchicalRelocationInstance();
    // The || makes the problem file wait for the domain file: if the domain cannot be written, the
    // problem is not attempted. Both lambdas test the same flag, which keeps the two files in the
    // same form, as a PDDL problem is only usable with its matching domain.
    if (!write_Output(domain, "PDDL domain file",
                      [&](const std::string& file)
                      {
                          return (hierarchical ? agents.to_File_domainPDDL(file)
                                               : grid.m_instance.to_File_domainPDDL(file)) == 0;
                      }) ||
        !write_Output(problem, "PDDL problem file",
                      [&](const std::string& file)
                      {
                          return (hierarchical ? sWrite_ProblemPDDL(file, agents, name)
                                               : sWrite_ProblemPDDL(file, grid.m_instance, name)) == 0;
                      }))
    {
        return EXIT_FAILED;
    }
    current_Report().m_domain = domain;
    current_Report().m_problem = problem;
    report_Progress("wrote " + domain + " and " + problem);
    return EXIT_OK;
}

} // namespace

Command encode_Command()
{
    // A null default marks an option that has no value unless given: --layers is then refused by
    // run_Encode. The corridor default of -1 asks for the full formula.
    return {{"encode",
             "INSTANCE",
             1,
             1,
             "Write an instance as a DIMACS CNF formula for a number of layers.",
             {
                 {"encoding", 'e', OptionKind::Choice, "inverse", 0, 0,
                  "inverse|advanced|differential|bijection|heuristic-differential|heuristic-bijection|puzzle|direct",
                  "SAT encoding"},
                 {"corridor", 0, OptionKind::Integer, "-1", -1, 100000, nullptr,
                  "direct: extra steps a robot may stray from a shortest path (-1: the full formula)"},
                 {"layers", 'l', OptionKind::Integer, nullptr, 1, 100000, nullptr,
                  "layers of the plan (makespan + 1); required"},
                 {"names", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
                  "write variable names instead of numbers"},
                 {"output", 'o', OptionKind::Text, "instance.cnf", 0, 0, nullptr, "CNF file to write"},
             }},
            run_Encode};
}

Command pddl_Command()
{
    // The name has no default here because it depends on the instance file; run_Pddl works it out
    // when the option is missing.
    return {{"pddl",
             "INSTANCE",
             1,
             1,
             "Write an instance as a PDDL domain and problem.",
             {
                 {"domain", 'd', OptionKind::Text, "domain.pddl", 0, 0, nullptr, "domain file to write"},
                 {"problem", 'p', OptionKind::Text, "problem.pddl", 0, 0, nullptr, "problem file to write"},
                 {"name", 'n', OptionKind::Text, nullptr, 0, 0, nullptr,
                  "name of the PDDL problem (default: the instance file's name without its suffix)"},
                 {"form", 0, OptionKind::Choice, "multirobot", 0, 0, "multirobot|hierarchical",
                  "the robots as themselves, or as agents of the agents-and-objects model (no objects)"},
             }},
            run_Pddl};
}

} // namespace mrp
} // namespace sMovra
