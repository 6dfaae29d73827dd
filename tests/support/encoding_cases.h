#ifndef MOVRA_TESTS_SUPPORT_ENCODING_CASES_H
#define MOVRA_TESTS_SUPPORT_ENCODING_CASES_H

// Building small instances, writing them in each encoding, solving the
// formula with minisat and reading the model back through the context.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "encoding/encoding_context.h"
#include "multirobot/multirobot_instance.h"
#include "support/multirobot_fixtures.h"
#include "support/sat_check.h"

namespace sMovra
{
namespace test
{

typedef sInt_32 (sMultirobotInstance::*sCNFsatFileForm)(const std::string&, sMultirobotEncodingContext_CNFsat&,
                                                        const std::string&, bool) const;

struct sEncodingForm
{
    const char* m_name;
    sCNFsatFileForm m_form;
    // The state identifier a plan is read back from.
    const char* m_state_Name;
};

// Inverse, advanced, differential, bijection, heuristic differential, heuristic bijection.
extern const std::vector<sEncodingForm> sPARALLEL_ENCODINGS;
extern const sEncodingForm sPUZZLE_ENCODING;

// locations[r - 1] is the vertex of robot r.
sMultirobotInstance sMake_Instance(const sUndirectedGraph& graph, const std::vector<int>& initial_Locations,
                                   const std::vector<int>& goal_Locations);

// Robots on distinct random free cells of a side x side grid with a share of
// its cells blocked (kept connected), goals on other random free cells.
sMultirobotInstance sMake_Crowd(sInt_32 side, double blocked, sInt_32 robots, sUInt_64 seed);

struct sEncodedFormula
{
    sMultirobotEncodingContext_CNFsat m_context;
    sInt_32 m_status = 0;
    sDimacsFile m_file;
    sSatResult m_result;
};

// Writes STEM.cnf for the given layer count, reads it back and solves it.
sEncodedFormula sEncode_AndSolve(const sMultirobotInstance& instance, const sEncodingForm& form, int layers,
                                 const std::string& stem, bool names = false);

// Values of the state variables of the identifier with the given name in the
// model, keyed by their indices (the bit left out); read back with
// translate_CNF_Variable of the formula's context.
std::map<std::vector<int>, int> sDecode_States(const sEncodedFormula& formula, const std::string& name);

// The plan a model describes, one location vector (robot r at r - 1) per
// layer; empty when the decoded states are no consistent arrangements.
std::vector<std::vector<int>> sDecode_Plan(const sEncodedFormula& formula, const sEncodingForm& form,
                                           int vertex_count, int robot_count, int layers);

// The direct encoding with the given corridor (-1: none), written, read back
// and solved like the others.
sEncodedFormula sEncode_DirectAndSolve(const sMultirobotInstance& instance, int layers, int corridor,
                                       const std::string& stem, bool names = false);

// The plan a model of the direct encoding describes (the walks the context's
// layout reads from it); empty when the model holds none.
std::vector<std::vector<int>> sDecode_DirectPlan(const sEncodedFormula& formula, const sMultirobotInstance& instance);

} // namespace test
} // namespace sMovra

#endif
