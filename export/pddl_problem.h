#ifndef MOVRA_EXPORT_PDDL_PROBLEM_H
#define MOVRA_EXPORT_PDDL_PROBLEM_H

// PDDL problems under a name of the caller's choosing, so that problems of
// different instances can be told apart (the instances' own writers name
// every problem alike). The text is the instances' own otherwise.

#include "export/hierarchical_relocation_instance.h"
#include "foundation/definitions.h"
#include "multirobot/multirobot_instance.h"

#include <cstdio>
#include <string>

namespace sMovra
{

// Whether the text is a PDDL name: a letter, then letters, digits, '-' and '_'.
bool sIs_PDDLName(const std::string& text);
// A PDDL name for the instance in the file: the file's name without its
// folders and its last suffix, every other character turned into '_', and
// "problem_" in front when it does not start with a letter.
std::string sPDDL_ProblemName(const std::string& file_name);

// The problem, named problem_name. Pre: sIs_PDDLName(problem_name).
void sWrite_ProblemPDDL(FILE* output, const sMultirobotInstance& instance, const std::string& problem_name,
                        const std::string& indent = "");
void sWrite_ProblemPDDL(FILE* output, const sHierarchicalRelocationInstance& instance,
                        const std::string& problem_name, const std::string& indent = "");
// File forms: 0, or the instance's PDDL file code (-4002, -5002) when the
// file cannot be opened or fully written.
sInt_32 sWrite_ProblemPDDL(const std::string& file_name, const sMultirobotInstance& instance,
                           const std::string& problem_name, const std::string& indent = "");
sInt_32 sWrite_ProblemPDDL(const std::string& file_name, const sHierarchicalRelocationInstance& instance,
                           const std::string& problem_name, const std::string& indent = "");

} // namespace sMovra

#endif
