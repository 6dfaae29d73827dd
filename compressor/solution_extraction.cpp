/*
 * Turns the model of a satisfied formula back into robot moves and checks the result by running it
 * on the graph. The literals come from the list in the encoding context if there is one, otherwise
 * from the solver's output file, which is deleted after reading. One of three decoders then
 * rebuilds the moves, depending on the encoding: from action bits, from location bits, or through
 * the direct layout. Moves are decoded into a local solution and reach the caller's solution only
 * after they have passed verification. The compute methods first search for a makespan, then hand
 * the context that search filled to the extraction, which needs it to map variables back to
 * identifiers.
 */
#include "cnf/identifiers.h"
#include "compressor/solution_compressor.h"
#include "encoding/direct_layout.h"

namespace sMovra
{

namespace
{

// Names are matched by their beginning because an action identifier carries its vertex number
// after a dash, as in "transition_action-7".
const char* const TRANSITION_ACTION_PREFIX = "transition_action";
const char* const ROBOT_LOCATION_PREFIX = "robot_location";

// Bits beyond this cannot belong to any state variable of a formula this
// toolkit writes; a literal claiming one is skipped rather than overflowing.
const sInt_32 BIT_POSITION_LIMIT = 30;

// Position of index k of a translated variable within its scope.
sInt_32 sIndex_Position(const sSpecifiedIdentifier& identifier, int k)
{
    // Scopes need not begin at zero: with a scope beginning at 1, index 3 gives position 2. The
    // decoders use these zero-based positions as layers and bit numbers.
    return identifier.get_Index(k) - *identifier.get_Identifier()->get_Scope(k).get_Begin();
}

bool sHas_Prefix(const std::string& name, const char* prefix)
{
    // A name shorter than the prefix compares as unequal, so it needs no length check of its own.
    return name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

sInt_32 sBit_Value(sInt_32 bit)
{
    return sIndexableStateIdentifier::calc_Exp2(bit);
}

// The literals of a model, from a result file after its answer or from the
// list an in-process solver left in the context.
class sModelLiterals
{
public:
    // The file must already be positioned behind the answer, and it stays open here: closing it is
    // left to the caller.
    explicit sModelLiterals(FILE* output_file) : m_file(output_file), m_list(nullptr), m_next(0) {}
    // Keeps a pointer to the list rather than a copy, so the list must outlive this reader.
    explicit sModelLiterals(const std::vector<sInt_32>& literals) : m_file(nullptr), m_list(&literals), m_next(0) {}

    // The next literal; false at the end of the model (0, the end, garbage).
    bool next(sInt_32& literal)
    {
        // The list takes precedence over the file. Its end is reached either by running out of
        // elements or by meeting a 0, so a list with or without a terminator works.
        if (m_list != nullptr)
        {
            if (m_next == m_list->size())
            {
                return false;
            }
            literal = (*m_list)[m_next++];
            return literal != 0;
        }
        return sSATProgram::read_Literal(m_file, literal) && literal != 0;
    }

private:
    FILE* m_file;
    const std::vector<sInt_32>* m_list;
    size_t m_next;
};

// Feeds every literal of the model whose variable belongs to an identifier
// named with the prefix to the decoder, in the order of the model; the
// decoder closes its last group at the end.
template <typename Decoder>
void sDecode_Model(sModelLiterals& literals,
                   const sMultirobotEncodingContext_CNFsat& encoding_context,
                   const char* prefix,
                   Decoder& decoder)
{
    sInt_32 literal;
    while (literals.next(literal))
    {
        // A literal's sign holds the truth value, so it is stripped for the lookup. For example,
        // -17 looks up variable 17 and passes false to the decoder.
        sSpecifiedIdentifier identifier = encoding_context.translate_CNF_Variable(literal < 0 ? -literal : literal);
        if (!identifier.is_Null() && sHas_Prefix(identifier.get_Identifier()->get_Name(), prefix))
        {
            // False variables are passed on too: they add nothing to a value, but their bit
            // position still marks where a group starts or ends.
            decoder.take(identifier, literal > 0);
        }
    }
    // Nothing follows the last group to trigger its closing, so without this call its move could
    // be lost.
    decoder.close_Group();
}

// Transition actions of the inverse encodings: one group of bits per vertex
// and layer, bit 0 first. A value below the vertex's degree sends the robot
// on it to that neighbour; the robot is only known after the replay.
class sActionDecoder
{
public:
    sActionDecoder(const sUndirectedGraph& environment, sInt_32 makespan)
        : m_environment(environment), m_makespan(makespan), m_vertex(-1), m_layer(-1), m_value(0)
    {
    }

    // Collects one bit of a group. The vertex comes from the identifier's name, the layer from
    // index 0 and the bit from index 1. Bit 0 starts a new group, which is why the literals have
    // to arrive in ascending bit order.
    void take(const sSpecifiedIdentifier& identifier, bool positive)
    {
        if (identifier.get_IndexCount() < 2)
        {
            return;
        }
        sInt_32 bit = sIndex_Position(identifier, 1);
        if (bit == 0)
        {
            // The previous group has to be closed before m_vertex and m_layer are overwritten
            // below, since they still describe that group.
            close_Group();
            m_value = 0;
        }
        const std::string& name = identifier.get_Identifier()->get_Name();
        std::string::size_type dash = name.find('-');
        // "transition_action-7" gives vertex 7. A name without a dash gives -1, which makes
        // close_Group drop the group.
        m_vertex = dash == std::string::npos ? -1 : sInt_32_from_String(name.substr(dash + 1));
        m_layer = sIndex_Position(identifier, 0);

        if (positive && bit >= 0 && bit <= BIT_POSITION_LIMIT)
        {
            m_value += sBit_Value(bit);
        }
    }

    // Also called at the end of the model: a model that stops before the
    // unconstrained variables still holds the whole last group it lists.
    void close_Group()
    {
        // The vertex check also covers the case of no open group, as at the first bit 0 of a
        // model. Layers stop below the makespan because an action leads from its layer to the
        // next: a makespan of 4 has actions in layers 0 to 3.
        if (m_vertex >= 0 && m_vertex < m_environment.get_VertexCount() && m_layer >= 0 && m_layer < m_makespan)
        {
            const sVertex* vertex = m_environment.get_Vertex(m_vertex);
            // With three neighbours, two bits can hold 0 to 3. Bit 0 true and bit 1 false give 1,
            // the neighbour at index 1, while both true give 3, which is no neighbour and so means
            // no move.
            if (m_value < vertex->calc_NeighborCount())
            {
                // The robot is entered as -1 for now. replay looks it up from the source vertex
                // once the arrangement at that step is known.
                m_anonymous_solution.add_Move(
                    m_layer, sMultirobotSolution::Move(-1, m_vertex, vertex->calc_NeighborID(sInt_32(m_value))));
            }
        }
        // Marks the group as closed, so a second call before the next group adds no duplicate
        // move.
        m_vertex = -1;
    }

    // Names the robot of every move by running the moves from the start;
    // a move that leaves an empty vertex carries nobody and is dropped.
    void replay(const sRobotArrangement& start_arrangement, sMultirobotSolution& decoded_solution) const
    {
        // Works on a copy, so the caller's start arrangement stays as it was.
        sRobotArrangement arrangement(start_arrangement);
        sInt_32 step_count = m_anonymous_solution.get_StepCount();

        for (sInt_32 step = 0; step < step_count; ++step)
        {
            for (const sMultirobotSolution::Move& move : m_anonymous_solution.m_Steps[step].m_Moves)
            {
                // Occupancy is read from the arrangement as changed by the moves before this one,
                // including those of the same step. Robot numbers start at 1, so a value of 0 or
                // less means there is no robot to move.
                sInt_32 robot_id = arrangement.get_VertexOccupancy(move.m_src_vrtx_id);
                if (robot_id > 0)
                {
                    decoded_solution.add_Move(
                        step, sMultirobotSolution::Move(robot_id, move.m_src_vrtx_id, move.m_dest_vrtx_id));
                    // Without this update, later steps would look for the robot at its old vertex
                    // and drop its further moves.
                    arrangement.move_Robot(robot_id, move.m_dest_vrtx_id);
                }
            }
        }
    }

private:
    const sUndirectedGraph& m_environment;
    sInt_32 m_makespan;
    // -1 while no group is open.
    sInt_32 m_vertex;
    sInt_32 m_layer;
    // Wider than a single bit value needs, so that summing the bits of a group does not overflow
    // before the comparison with the degree.
    sInt_64 m_value;
    // Moves with known vertices but unknown robots, gathered over the whole model before replay
    // runs.
    sMultirobotSolution m_anonymous_solution;
};

// Robot locations of the differential encodings: one group of bits per
// robot and layer; a changed location between two layers is a move.
class sLocationDecoder
{
public:
    // The location table has one entry more than there are robots because it is indexed by robot
    // number, starting at 1. An entry of -1 means that no location has been decoded for that robot
    // yet.
    sLocationDecoder(sInt_32 robot_count, sMultirobotSolution& decoded_solution)
        : m_decoded_solution(decoded_solution),
          m_locations(robot_count + 1, -1),
          m_pending(false),
          m_robot(0),
          m_layer(0),
          m_value(0)
    {
    }

    // Collects one bit of a location: index 0 is the robot, index 1 the layer and index 2 the bit.
    // The groups of one robot must arrive in ascending layer order, because close_Group compares
    // each location with the one decoded before it.
    void take(const sSpecifiedIdentifier& identifier, bool positive)
    {
        if (identifier.get_IndexCount() < 3)
        {
            return;
        }
        sInt_32 bit = sIndex_Position(identifier, 2);
        sInt_32 bit_count = identifier.get_Identifier()->get_Scope(2).get_Size();

        // Positions count from 0 but robots from 1, so position 0 is robot 1.
        m_robot = sIndex_Position(identifier, 0) + 1;
        m_layer = sIndex_Position(identifier, 1);
        m_pending = true;
        if (positive && bit >= 0 && bit <= BIT_POSITION_LIMIT)
        {
            m_value += sBit_Value(bit);
        }
        // The top bit completes the group: with a scope of 3 bits, that is bit 2. Closing here
        // resets the value before the next group's bit 0 is added.
        if (bit >= bit_count - 1)
        {
            close_Group();
        }
    }

    // Also called at the end of the model, for a last group whose top bits
    // the solver left out.
    void close_Group()
    {
        // If the top bit has already closed the last group, the call at the end of the model has
        // nothing to do. Going on would record a false location of 0 for that robot.
        if (!m_pending)
        {
            return;
        }
        m_pending = false;
        if (m_robot >= 1 && m_robot < sInt_32(m_locations.size()))
        {
            sInt_32 location = sInt_32(m_value);
            sInt_32 last_location = m_locations[m_robot];
            // The first location of a robot is merely stored, as there is nothing to compare it
            // with. If robot 2 is at vertex 4 in layer 0 and at 6 in layer 1, it gets a move from
            // 4 to 6 in step 0. An unchanged location means the robot waited, and no move is
            // added.
            if (last_location != -1 && location != last_location && m_layer >= 1)
            {
                m_decoded_solution.add_Move(m_layer - 1, sMultirobotSolution::Move(m_robot, last_location, location));
            }
            m_locations[m_robot] = location;
        }
        // Reset even when the robot number was out of range, so that a dropped group does not leak
        // into the next value.
        m_value = 0;
    }

private:
    // Belongs to the caller. Moves are written to it while the model is still being read, with no
    // replay afterwards.
    sMultirobotSolution& m_decoded_solution;
    std::vector<sInt_32> m_locations;
    bool m_pending;
    sInt_32 m_robot;
    sInt_32 m_layer;
    sInt_64 m_value;
};

// The walks of the direct encoding's robots through their true variables.
bool sDecode_DirectModel(sModelLiterals& literals,
                         const sMultirobotEncodingContext_CNFsat& encoding_context,
                         sMultirobotSolution& decoded_solution)
{
    // The layout is present only if the context was given one. Without it the variables cannot be
    // interpreted, and the caller reports a decoding error.
    const sDirectLayout* layout = encoding_context.m_direct_Layout.get();
    if (layout == nullptr)
    {
        return false;
    }
    // Indexed directly by variable number. With a first variable of 1 and 10 visible ones, the
    // size is 11, giving indices 0 to 10. Variables the model does not list stay false.
    std::vector<bool> values(size_t(layout->get_FirstVariable()) + layout->get_VisibleCount(), false);
    sInt_32 literal;
    while (literals.next(literal))
    {
        // Negative literals need no handling, as false is the default. Variables beyond the
        // visible range are ignored, which also keeps the index within bounds.
        if (literal > 0 && size_t(literal) < values.size())
        {
            values[literal] = true;
        }
    }
    return layout->decode_Solution(values, decoded_solution);
}

// Runs the solution from the initial arrangement, testing every move first.
bool sExecute_Verified(const sRobotArrangement& initial_arrangement,
                       const sMultirobotSolution& solution,
                       const sUndirectedGraph& environment,
                       sRobotArrangement& arrangement)
{
    // The output arrangement is overwritten here. After a failure it holds the state just before
    // the rejected move, so it is meaningful as a final arrangement only when the result is true.
    arrangement = initial_arrangement;
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            // The test runs against the arrangement as left by the preceding moves, so the order
            // of moves within a step matters.
            if (!arrangement.verify_Move(move.m_robot_id, move.m_dest_vrtx_id, environment))
            {
                return false;
            }
            arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
        }
    }
    return true;
}

// Adds every move of the source to the target at the same step index.
void sAppend_Solution(const sMultirobotSolution& source, sMultirobotSolution& target)
{
    sInt_32 step_count = source.get_StepCount();
    for (sInt_32 step = 0; step < step_count; ++step)
    {
        for (const sMultirobotSolution::Move& move : source.m_Steps[step].m_Moves)
        {
            target.add_Move(step, move);
        }
    }
}

} // namespace

/*----------------------------------------------------------------------------*/

void sMultirobotSolutionCompressor::unfold_Solution(const sRobotArrangement& initial_arrangement,
                                                    const sMultirobotSolution& solution,
                                                    Arrangements_vector& unfolded_solution)
{
    unfolded_solution.push_back(initial_arrangement);
    sRobotArrangement arrangement(initial_arrangement);

    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
        }
        unfolded_solution.push_back(arrangement);
    }
}

// Tells whether the moves can be carried out one after another, but not where the robots end up.
// The resulting arrangement is discarded.
bool sMultirobotSolutionCompressor::verify_Unfolding(const sRobotArrangement& initial_arrangement,
                                                     const sMultirobotSolution& solution,
                                                     const sUndirectedGraph& environment)
{
    sRobotArrangement arrangement;
    return sExecute_Verified(initial_arrangement, solution, environment, arrangement);
}

bool sMultirobotSolutionCompressor::verify_Solution(const sRobotArrangement& initial_arrangement,
                                                    const sRobotArrangement& final_arrangement,
                                                    const sMultirobotSolution& solution,
                                                    const sUndirectedGraph& environment)
{
    sRobotArrangement arrangement;
    // The order of these conditions matters: the run in the middle fills the arrangement that the
    // last one compares, and it is skipped when the robot counts already differ.
    return final_arrangement.get_RobotCount() == initial_arrangement.get_RobotCount() &&
           sExecute_Verified(initial_arrangement, solution, environment, arrangement) &&
           arrangement == final_arrangement;
}

void sMultirobotSolutionCompressor::to_Screen_arrangements(const Arrangements_vector& unfolded_solution,
                                                           const std::string& indent) const
{
    to_Stream_arrangements(stdout, unfolded_solution, indent);
}

void sMultirobotSolutionCompressor::to_Stream_arrangements(FILE* fw,
                                                           const Arrangements_vector& unfolded_solution,
                                                           const std::string& indent) const
{
    fprintf(fw, "%sRobot arrangements [\n", indent.c_str());
    for (const sRobotArrangement& arrangement : unfolded_solution)
    {
        arrangement.to_Stream(fw, indent + sMOVRA_INDENT);
    }
    fprintf(fw, "]\n");
}

/*----------------------------------------------------------------------------*/

sInt_32 sMultirobotSolutionCompressor::extract_EncodedSolution(
    Encoding encoding,
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id) const
{
    const std::string& prefix = get_OutputFilenamePrefix(encoding);
    if (prefix.empty())
    {
        return sCOMPRESSOR_CONFIGURATION_ERROR;
    }
    const std::vector<sInt_32>* solver_model = final_encoding_context.m_solver_Model.get();
    // The file name carries the makespan plus one, so a makespan of 4 reads the file numbered 5.
    std::string output_filename =
        calc_WorkingPath(calc_WorkingFilename(prefix, computed_makespan + 1, thread_id, ".txt"));

    FILE* output_file = nullptr;
    if (solver_model == nullptr)
    {
        output_file = fopen(output_filename.c_str(), "r");
        if (output_file == NULL)
        {
            return sCOMPRESSOR_OPEN_ERROR;
        }
    }
    // read_Answer has to run before any literal is read, because it moves the file past the answer
    // to the start of the model. A model left in the context counts as satisfiable without a file
    // being opened.
    bool satisfiable = solver_model != nullptr || read_Answer(output_file) == ANSWER_SAT;
    sModelLiterals literals = solver_model != nullptr ? sModelLiterals(*solver_model) : sModelLiterals(output_file);
    sMultirobotSolution decoded_solution;

    if (satisfiable)
    {
        // These two encodings describe what happens at a vertex rather than what a robot does, so
        // the robots have to be found by replaying from the start arrangement.
        if (encoding == ENCODING_INVERSE || encoding == ENCODING_ADVANCED)
        {
            sActionDecoder decoder(environment, computed_makespan);
            sDecode_Model(literals, final_encoding_context, TRANSITION_ACTION_PREFIX, decoder);
            decoder.replay(start_arrangement, decoded_solution);
        }
        else if (encoding == ENCODING_DIRECT)
        {
            satisfiable = sDecode_DirectModel(literals, final_encoding_context, decoded_solution);
        }
        else
        {
            // The remaining encodings, the differential and bijection ones with their heuristic
            // variants, state each robot's location directly and need no replay.
            sLocationDecoder decoder(start_arrangement.get_RobotCount(), decoded_solution);
            sDecode_Model(literals, final_encoding_context, ROBOT_LOCATION_PREFIX, decoder);
        }
    }
    // The file is removed even if the answer was not satisfiable or decoding failed. It is closed
    // first because some platforms refuse to delete an open file.
    if (output_file != nullptr)
    {
        fclose(output_file);
        if (remove_WorkingFile(output_filename) < 0)
        {
            return sCOMPRESSOR_UNLINK_ERROR;
        }
    }
    // An empty solution passes this check, since it contains no move to reject.
    if (!satisfiable || !verify_Unfolding(start_arrangement, decoded_solution, environment))
    {
        return sCOMPRESSOR_DECODING_ERROR;
    }
    sAppend_Solution(decoded_solution, computed_solution);
    return 0;
}

// Like its siblings below, it fixes the encoding regardless of m_encoding. The result is known to
// be executable from the start arrangement but is not compared with a goal.
sInt_32 sMultirobotSolutionCompressor::extract_ComputedInverseSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_INVERSE, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::extract_ComputedAdvancedSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_ADVANCED, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::extract_ComputedDifferentialSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_DIFFERENTIAL, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::extract_ComputedBijectionSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_BIJECTION, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::extract_ComputedHeuristicDifferentialSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_HEURISTIC_DIFFERENTIAL, start_arrangement, environment,
                                   computed_makespan, final_encoding_context, computed_solution, thread_id);
}

// Needs a context that holds a direct layout; otherwise the result is a decoding error.
sInt_32 sMultirobotSolutionCompressor::extract_ComputedDirectSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_DIRECT, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

sInt_32 sMultirobotSolutionCompressor::extract_ComputedHeuristicBijectionSolution(
    const sRobotArrangement& start_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id)
{
    return extract_EncodedSolution(ENCODING_HEURISTIC_BIJECTION, start_arrangement, environment, computed_makespan,
                                   final_encoding_context, computed_solution, thread_id);
}

/*----------------------------------------------------------------------------*/

sInt_32 sMultirobotSolutionCompressor::extract_VerifiedSolution(
    const sRobotArrangement& start_arrangement,
    const sRobotArrangement& final_arrangement,
    const sUndirectedGraph& environment,
    sInt_32 computed_makespan,
    const sMultirobotEncodingContext_CNFsat& final_encoding_context,
    sMultirobotSolution& computed_solution,
    sInt_32 thread_id) const
{
    // A makespan of -1 means there is no model to decode. This counts as success and leaves
    // computed_solution untouched, so callers must look at the makespan to tell it from a real
    // solution.
    if (computed_makespan == -1)
    {
        return 0;
    }
    // Decoding into a local solution keeps moves that miss the goal out of computed_solution, and
    // lets verify_Solution judge the new moves without any the caller already had.
    sMultirobotSolution decoded_solution;
    sInt_32 result = extract_EncodedSolution(m_encoding, start_arrangement, environment, computed_makespan,
                                             final_encoding_context, decoded_solution, thread_id);
    if (result < 0)
    {
        return result;
    }
    // The moves have already proved executable, so what this adds is the comparison with the final
    // arrangement, robot count included.
    if (!verify_Solution(start_arrangement, final_arrangement, decoded_solution, environment))
    {
        return sCOMPRESSOR_DECODING_ERROR;
    }
    sAppend_Solution(decoded_solution, computed_solution);
    return 0;
}

sInt_32 sMultirobotSolutionCompressor::compute_OptimalSolution(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sMultirobotSolution& computed_solution,
                                                               sInt_32 thread_id)
{
    // The same context must serve both the search and the extraction: it holds the variable
    // mapping of the final formula and possibly the solver's model.
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = compute_OptimalMakespan(start_arrangement, final_arrangement, environment, maximum_makespan,
                                             optimal_makespan, encoding_context, thread_id);
    // On failure the makespan may not describe a solution, so extraction is not attempted.
    if (result < 0)
    {
        return result;
    }
    return extract_VerifiedSolution(start_arrangement, final_arrangement, environment, optimal_makespan,
                                    encoding_context, computed_solution, thread_id);
}

// Differs from the overload above in passing a lower bound for the makespan to the search.
// Extraction and goal check are the same.
sInt_32 sMultirobotSolutionCompressor::compute_OptimalSolution(const sRobotArrangement& start_arrangement,
                                                               const sRobotArrangement& final_arrangement,
                                                               const sUndirectedGraph& environment,
                                                               sInt_32 minimum_makespan,
                                                               sInt_32 maximum_makespan,
                                                               sInt_32& optimal_makespan,
                                                               sMultirobotSolution& computed_solution,
                                                               sInt_32 thread_id)
{
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = compute_OptimalMakespan(start_arrangement, final_arrangement, environment, minimum_makespan,
                                             maximum_makespan, optimal_makespan, encoding_context, thread_id);
    if (result < 0)
    {
        return result;
    }
    return extract_VerifiedSolution(start_arrangement, final_arrangement, environment, optimal_makespan,
                                    encoding_context, computed_solution, thread_id);
}

// Takes the makespan from the suboptimal search, so the solution may be longer than necessary. It
// still has to pass the same executability and goal checks as an optimal one.
sInt_32 sMultirobotSolutionCompressor::compute_SuboptimalSolution(const sRobotArrangement& start_arrangement,
                                                                  const sRobotArrangement& final_arrangement,
                                                                  const sUndirectedGraph& environment,
                                                                  sInt_32 minimum_makespan,
                                                                  sInt_32 maximum_makespan,
                                                                  sInt_32& suboptimal_makespan,
                                                                  sMultirobotSolution& computed_solution,
                                                                  sInt_32 thread_id)
{
    sMultirobotEncodingContext_CNFsat encoding_context;
    sInt_32 result = compute_SuboptimalMakespan(start_arrangement, final_arrangement, environment, minimum_makespan,
                                                maximum_makespan, suboptimal_makespan, encoding_context, thread_id);
    if (result < 0)
    {
        return result;
    }
    return extract_VerifiedSolution(start_arrangement, final_arrangement, environment, suboptimal_makespan,
                                    encoding_context, computed_solution, thread_id);
}

} // namespace sMovra
