/*
 * Builds test instances, writes them as CNF through a chosen encoding, solves the file with
 * minisat and turns the model back into one location vector per layer. The encode functions return
 * formula, context and result together, because decoding translates variable numbers through the
 * very context that the writer filled. Bit-encoded forms are decoded through named state
 * variables, the direct encoding through the layout kept in its context.
 */
#include "support/encoding_cases.h"

#include "encoding/direct_encoding.h"
#include "encoding/direct_layout.h"
#include "graph/grid_graph.h"
#include "support/random_instances.h"

namespace sMovra
{
namespace test
{

// The third entry steers sDecode_Plan: "vertex_occupancy" states are keyed by vertex and layer and
// hold a robot, while "robot_location" states are keyed by robot and layer and hold a vertex.
const std::vector<sEncodingForm> sPARALLEL_ENCODINGS = {
    {"inverse", &sMultirobotInstance::to_File_InverseCNFsat, "vertex_occupancy"},
    {"advanced", &sMultirobotInstance::to_File_AdvancedCNFsat, "vertex_occupancy"},
    {"differential", &sMultirobotInstance::to_File_DifferentialCNFsat, "robot_location"},
    {"bijection", &sMultirobotInstance::to_File_BijectionCNFsat, "robot_location"},
    {"heuristic_differential", &sMultirobotInstance::to_File_HeuristicDifferentialCNFsat, "robot_location"},
    {"heuristic_bijection", &sMultirobotInstance::to_File_HeuristicBijectionCNFsat, "robot_location"},
};

const sEncodingForm sPUZZLE_ENCODING = {"puzzle", &sMultirobotInstance::to_File_PuzzleCNFsat, "vertex_occupancy"};

sMultirobotInstance sMake_Instance(const sUndirectedGraph& graph, const std::vector<int>& initial_Locations,
                                   const std::vector<int>& goal_Locations)
{
    int vertex_count = graph.get_VertexCount();
    return sMultirobotInstance(graph, sMake_Arrangement(vertex_count, initial_Locations),
                               sMake_Arrangement(vertex_count, goal_Locations));
}

// Needs robots to be at most the number of free cells. Starts come from the front of one shuffled
// order and goals from its back, so the two sets are disjoint only while 2 * robots fits: with 10
// cells and 6 robots, positions 4 and 5 serve both.
sMultirobotInstance sMake_Crowd(sInt_32 side, double blocked, sInt_32 robots, sUInt_64 seed)
{
    sGridGraph grid(side, side, blocked, seed, true);
    const sInt_32 vertices = grid.get_Graph().get_VertexCount();
    std::vector<int> order(vertices);
    for (int k = 0; k < vertices; ++k)
    {
        order[k] = k;
    }
    sInstanceMaker maker{static_cast<unsigned>(seed)};
    // Fisher-Yates shuffle: draw(k + 1) yields 0 to k, so an entry may stay where it is.
    for (int k = vertices - 1; k > 0; --k)
    {
        std::swap(order[k], order[maker.draw(k + 1)]);
    }
    std::vector<int> starts(order.begin(), order.begin() + robots);
    std::vector<int> goals(order.end() - robots, order.end());
    return sMake_Instance(grid.get_Graph(), starts, goals);
}

sEncodedFormula sEncode_AndSolve(const sMultirobotInstance& instance, const sEncodingForm& form, int layers,
                                 const std::string& stem, bool names)
{
    sEncodedFormula formula;
    formula.m_context = sMultirobotEncodingContext_CNFsat(layers);
    std::string cnf_path = stem + ".cnf";
    formula.m_status = (instance.*form.m_form)(cnf_path, formula.m_context, "", names);
    formula.m_file = sRead_DimacsFile(cnf_path);
    // With names on, the formula is written and read back but not solved, so m_result keeps its
    // default state and holds no model to decode.
    if (!names)
    {
        formula.m_result = sSolve_Minisat(cnf_path, stem + ".txt");
    }
    return formula;
}

// The last index of a state variable is its bit number, the others form the key. True variables
// with indices {3, 2, 0} and {3, 2, 2} give states[{3, 2}] = 1 + 4 = 5.
std::map<std::vector<int>, int> sDecode_States(const sEncodedFormula& formula, const std::string& name)
{
    std::map<std::vector<int>, int> states;
    for (int variable = 1; variable < formula.m_context.m_variable_Store.get_Last_CNFVariable(); ++variable)
    {
        sSpecifiedIdentifier translation = formula.m_context.translate_CNF_Variable(variable);
        if (translation.is_Null() || translation.get_Identifier()->get_Name() != name)
        {
            continue;
        }
        std::vector<int> indices;
        for (int position = 0; position < translation.get_IndexCount(); ++position)
        {
            // The reference cast throws std::bad_cast if an index is not an integer one.
            indices.push_back(dynamic_cast<const sIntegerIndex&>(translation.get_Index(position)).get_Value());
        }
        int bit = indices.back();
        indices.pop_back();
        // Creates the entry even when the bit is false, so a state with all bits false reads as 0
        // instead of being absent.
        int& value = states[indices];
        if (formula.m_result.is_True(variable))
        {
            value += 1 << bit;
        }
    }
    return states;
}

std::vector<std::vector<int>> sDecode_Plan(const sEncodedFormula& formula, const sEncodingForm& form,
                                           int vertex_count, int robot_count, int layers)
{
    std::map<std::vector<int>, int> states = sDecode_States(formula, form.m_state_Name);
    // -1 marks a robot not yet placed; one still unplaced after its layer is read fails the range
    // test below.
    std::vector<std::vector<int>> plan(layers, std::vector<int>(robot_count, -1));
    bool by_Vertex = (std::string(form.m_state_Name) == "vertex_occupancy");
    for (int layer = 0; layer < layers; ++layer)
    {
        if (by_Vertex)
        {
            for (int vertex = 0; vertex < vertex_count; ++vertex)
            {
                // 0 means a vacant vertex, since robots count from 1.
                int robot = states[{vertex, layer}];
                if (robot > robot_count || (robot > 0 && plan[layer][robot - 1] != -1))
                {
                    return {};
                }
                if (robot > 0)
                {
                    plan[layer][robot - 1] = vertex;
                }
            }
        }
        else
        {
            for (int robot = 1; robot <= robot_count; ++robot)
            {
                plan[layer][robot - 1] = states[{robot, layer}];
            }
        }
        for (int location : plan[layer])
        {
            // Binary values can exceed the vertex range: three bits can spell 6 when there are
            // only 5 vertices.
            if (location < 0 || location >= vertex_count)
            {
                return {};
            }
        }
    }
    return plan;
}

sEncodedFormula sEncode_DirectAndSolve(const sMultirobotInstance& instance, int layers, int corridor,
                                       const std::string& stem, bool names)
{
    sEncodedFormula formula;
    formula.m_context = sMultirobotEncodingContext_CNFsat(layers);
    std::string cnf_path = stem + ".cnf";
    formula.m_status = sWrite_DirectCNFsat_File(cnf_path, instance, formula.m_context, corridor, names);
    formula.m_file = sRead_DimacsFile(cnf_path);
    if (!names)
    {
        formula.m_result = sSolve_Minisat(cnf_path, stem + ".txt");
    }
    return formula;
}

// The instance must be the one encoded, as the replay starts from its initial arrangement and the
// model supplies just the moves.
std::vector<std::vector<int>> sDecode_DirectPlan(const sEncodedFormula& formula, const sMultirobotInstance& instance)
{
    const sDirectLayout* layout = formula.m_context.m_direct_Layout.get();
    sMultirobotSolution solution;
    if (layout == nullptr || !layout->decode_Solution(formula.m_result.m_values, solution))
    {
        return {};
    }
    sRobotArrangement arrangement = instance.m_initial_arrangement;
    std::vector<std::vector<int>> plan;
    auto take = [&]()
    {
        plan.emplace_back();
        for (int robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
        {
            plan.back().push_back(arrangement.get_RobotLocation(robot));
        }
    };
    take();
    for (int layer = 1; layer < layout->get_LayerCount(); ++layer)
    {
        // Step layer - 1 leads from the previous layer to this one. Once the steps run out the
        // arrangement is recorded unchanged, so with 5 layers and 3 steps the last layer repeats
        // the one before and the plan still has 5 entries.
        if (layer - 1 < solution.get_StepCount())
        {
            for (const sMultirobotSolution::Move& move : solution.m_Steps[layer - 1].m_Moves)
            {
                arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
            }
        }
        take();
    }
    return plan;
}

} // namespace test
} // namespace sMovra
