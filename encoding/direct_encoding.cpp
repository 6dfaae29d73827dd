/*
 * Turns a multi-robot instance into clauses over a layout's variables, and either hands them to a
 * clause sink or writes them as DIMACS text. The layout is built first and kept in the context;
 * the encoder then walks it in one fixed order: where each robot is at each layer, how it moves
 * between consecutive layers, and whether each vertex is occupied. The text route runs the encoder
 * twice, because the problem line needs the clause count before the first clause, so both runs
 * must produce the same clauses. With fewer than one layer nothing is laid out and the formula is
 * the single empty clause.
 */
#include "encoding/direct_encoding.h"

#include <memory>
#include <vector>

#include "cnf/clause_writer.h"
#include "encoding/cnf_writer.h"
#include "encoding/direct_layout.h"
#include "foundation/file_access.h"
#include "foundation/phase_statistics.h"

namespace sMovra
{

const char* const sCNF_DIRECT_TITLE = "c %s : multirobot direct SAT encoding\n";

namespace
{

// The constraints over a layout, visited in one fixed order.
class sDirectEncoding
{
public:
    // Both vertex tables start as all zeros, the state emit_Step expects on entry and restores
    // before it returns.
    explicit sDirectEncoding(const sDirectLayout& layout)
        : m_layout(layout), m_current(layout.get_VertexCount(), 0), m_next(layout.get_VertexCount(), 0)
    {
    }

    // Ends early, the formula unfinished, once the sink is closed (looked at
    // robot by robot and layer by layer).
    void emit(sClauseSink& sink)
    {
        for (sInt_32 robot_id = 1; robot_id <= m_layout.get_RobotCount() && !sink.is_Closed(); ++robot_id)
        {
            for (sInt_32 layer = 0; layer < m_layout.get_LayerCount(); ++layer)
            {
                emit_ExactlyOne(sink, robot_id, layer);
            }
        }
        for (sInt_32 robot_id = 1; robot_id <= m_layout.get_RobotCount() && !sink.is_Closed(); ++robot_id)
        {
            for (sInt_32 layer = 0; layer + 1 < m_layout.get_LayerCount(); ++layer)
            {
                emit_Step(sink, robot_id, layer);
            }
        }
        for (sInt_32 layer = 0; layer < m_layout.get_LayerCount() && !sink.is_Closed(); ++layer)
        {
            for (sInt_32 vertex_id = 0; vertex_id < m_layout.get_VertexCount(); ++vertex_id)
            {
                emit_Occupancy(sink, vertex_id, layer);
            }
        }
    }

private:
    void add(sClauseSink& sink, std::initializer_list<sInt_32> literals)
    {
        // The list's array lives only for this call, so a sink that keeps a clause has to copy its
        // literals.
        sink.add_Clause(literals.begin(), sInt_32(literals.size()));
    }

    // At least one candidate vertex, then (exactly one) x_i -> s_i,
    // s_{i-1} -> s_i and s_{i-1} -> not x_i along the chain s_1 ... s_{m-1}.
    void emit_ExactlyOne(sClauseSink& sink, sInt_32 robot_id, sInt_32 layer)
    {
        const sInt_32 begin = m_layout.get_GroupBegin(robot_id, layer);
        const sInt_32 size = m_layout.get_GroupEnd(robot_id, layer) - begin;
        m_clause.clear();
        for (sInt_32 k = 0; k < size; ++k)
        {
            m_clause.push_back(m_layout.get_Variable(begin + k));
        }
        // A robot with no candidate vertex at this layer yields the empty clause here, which makes
        // the whole formula unsatisfiable.
        sink.add_Clause(m_clause.data(), size);
        // In the other mode only the "at least one" clause is emitted, so these clauses alone let
        // a robot hold several vertices of one layer, and its chain variables are never asked for.
        if (m_layout.get_Positions() != sDirectPositions::EXACTLY_ONE)
        {
            return;
        }
        // With three candidates the clauses are: x1 -> s1; x2 -> s2, s1 -> s2, s1 -> not x2; and
        // after the loop s2 -> not x3. A group of m >= 2 candidates thus takes 3m - 4 clauses
        // instead of one for each pair.
        for (sInt_32 k = 0; k + 1 < size; ++k)
        {
            const sInt_32 x = m_layout.get_Variable(begin + k);
            const sInt_32 chain = m_layout.get_RobotChain(robot_id, layer, k);
            add(sink, {-x, chain});
            if (k > 0)
            {
                const sInt_32 previous = m_layout.get_RobotChain(robot_id, layer, k - 1);
                add(sink, {-previous, chain});
                add(sink, {-previous, -x});
            }
        }
        // The last candidate has no chain variable of its own, as nothing follows it; it only has
        // to be refused once an earlier one is taken. A single candidate needs no chain at all.
        if (size >= 2)
        {
            add(sink, {-m_layout.get_RobotChain(robot_id, layer, size - 2), -m_layout.get_Variable(begin + size - 1)});
        }
    }

    // Movement from layer to layer + 1 and entry into vacant vertices only.
    void emit_Step(sClauseSink& sink, sInt_32 robot_id, sInt_32 layer)
    {
        const sInt_32 begin = m_layout.get_GroupBegin(robot_id, layer), end = m_layout.get_GroupEnd(robot_id, layer);
        const sInt_32 next_begin = m_layout.get_GroupBegin(robot_id, layer + 1);
        const sInt_32 next_end = m_layout.get_GroupEnd(robot_id, layer + 1);
        // Index the robot's variables by vertex, so that the lookups below take constant time. A
        // vertex left at 0 is one where the robot cannot be at that layer.
        for (sInt_32 p = begin; p < end; ++p)
        {
            m_current[m_layout.get_Vertex(p)] = m_layout.get_Variable(p);
        }
        for (sInt_32 p = next_begin; p < next_end; ++p)
        {
            m_next[m_layout.get_Vertex(p)] = m_layout.get_Variable(p);
        }
        emit_Reach(sink, begin, end, m_next);
        // Implied by the clauses above, but the solver learns from it at once
        // where a robot can have come from.
        emit_Reach(sink, next_begin, next_end, m_current);
        // A robot may be on a vertex at the next layer only if it was there already or the vertex
        // was empty at this layer. If A goes from u to v while B goes from v to u, v is occupied
        // by B beforehand, so A's entry is refused; moving in directly behind a leaving robot is
        // refused for the same reason.
        for (sInt_32 p = next_begin; p < next_end; ++p)
        {
            const sInt_32 vertex_id = m_layout.get_Vertex(p);
            const sInt_32 occupants =
                m_layout.get_OccupantEnd(vertex_id, layer) - m_layout.get_OccupantBegin(vertex_id, layer);
            // Nobody can be there, or only this robot itself: nothing to wait for.
            if (occupants == 0 || (occupants == 1 && m_current[vertex_id] != 0))
            {
                continue;
            }
            const sInt_32 occupancy = m_layout.get_Occupancy(vertex_id, layer);
            if (m_current[vertex_id] != 0)
            {
                add(sink, {-m_layout.get_Variable(p), m_current[vertex_id], -occupancy});
            }
            else
            {
                add(sink, {-m_layout.get_Variable(p), -occupancy});
            }
        }
        // Reset just the entries set above, which is cheaper than clearing whole tables for every
        // robot and layer. A leftover entry would pass for a position of the next robot handled.
        for (sInt_32 p = begin; p < end; ++p)
        {
            m_current[m_layout.get_Vertex(p)] = 0;
        }
        for (sInt_32 p = next_begin; p < next_end; ++p)
        {
            m_next[m_layout.get_Vertex(p)] = 0;
        }
    }

    // For each position p of [begin, end) at vertex v: x(p) implies the robot
    // on v or on a neighbour of v in the other layer (whose variables by
    // vertex are given; 0 for none).
    void emit_Reach(sClauseSink& sink, sInt_32 begin, sInt_32 end, const std::vector<sInt_32>& other_Layer)
    {
        // The one neighbour list serves both directions of time, so it must be symmetric: if u is
        // listed for v, v has to be listed for u.
        for (sInt_32 p = begin; p < end; ++p)
        {
            const sInt_32 vertex_id = m_layout.get_Vertex(p);
            m_clause.assign(1, -m_layout.get_Variable(p));
            if (other_Layer[vertex_id] != 0)
            {
                m_clause.push_back(other_Layer[vertex_id]);
            }
            for (sInt_32 k = m_layout.get_NeighborBegin(vertex_id); k < m_layout.get_NeighborEnd(vertex_id); ++k)
            {
                if (other_Layer[m_layout.get_Neighbor(k)] != 0)
                {
                    m_clause.push_back(other_Layer[m_layout.get_Neighbor(k)]);
                }
            }
            // When the robot can be on neither v nor a neighbour in the other layer, only the
            // negated literal is left and the position is ruled out outright.
            sink.add_Clause(m_clause.data(), sInt_32(m_clause.size()));
        }
    }

    // The chain s_1 ... s_m over the possible occupants x_1 ... x_m: x_i ->
    // s_i (but where s_1 is x_1), s_{i-1} -> s_i, s_{i-1} -> not x_i; s_m is o(v, t).
    void emit_Occupancy(sClauseSink& sink, sInt_32 vertex_id, sInt_32 layer)
    {
        const sInt_32 begin = m_layout.get_OccupantBegin(vertex_id, layer);
        const sInt_32 size = m_layout.get_OccupantEnd(vertex_id, layer) - begin;
        // Unlike a robot's own chain, this one runs through the last occupant, because its final
        // link is the occupancy emit_Step reads. Occupants only force links to true, never to
        // false; that suffices since emit_Step uses occupancy solely to forbid an entry.
        for (sInt_32 k = 0; k < size; ++k)
        {
            const sInt_32 x = m_layout.get_Variable(m_layout.get_Occupant(begin + k));
            const sInt_32 chain = m_layout.get_OccupancyChain(vertex_id, layer, k);
            // A shared link is the occupant's own variable, so x -> s would say nothing. With
            // three occupants and the first shared, the clauses are x1 -> s2, x1 -> not x2, x2 ->
            // s2, s2 -> s3, s2 -> not x3 and x3 -> s3.
            if (k >= m_layout.get_SharedMembers())
            {
                add(sink, {-x, chain});
            }
            if (k > 0)
            {
                const sInt_32 previous = m_layout.get_OccupancyChain(vertex_id, layer, k - 1);
                add(sink, {-previous, chain});
                add(sink, {-previous, -x});
            }
        }
    }

    // Held by reference: the layout, owned through the context, has to outlive the encoder.
    const sDirectLayout& m_layout;
    // Variable of the robot at each vertex at the layer and the next one, 0 for none.
    std::vector<sInt_32> m_current;
    std::vector<sInt_32> m_next;
    // Scratch for clauses of varying length, reused to spare an allocation per clause; the next
    // clause overwrites it.
    std::vector<sInt_32> m_clause;
};

// DIMACS clause lines, numbers or names.
class sTextClauseSink : public sClauseSink
{
public:
    sTextClauseSink(FILE* fw, const sDirectLayout& layout, bool names)
        : m_writer(fw, names), m_layout(layout), m_names(names)
    {
    }

    void add_Clause(const sInt_32* literals, sInt_32 count) override
    {
        for (sInt_32 k = 0; k < count; ++k)
        {
            const sInt_32 variable = literals[k] < 0 ? -literals[k] : literals[k];
            // The name is built only when names are wanted, and its temporary string lives just
            // until this call ends. Literal -7 is passed on as variable 7 with a false sign.
            m_writer.add_Literal(variable, m_names ? m_layout.calc_Name(variable).c_str() : "", literals[k] > 0);
        }
        m_writer.end_Clause();
    }

private:
    sClauseWriter m_writer;
    const sDirectLayout& m_layout;
    bool m_names;
};

const sDirectLayout& sLay_Out(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                              sInt_32 corridor, const sCellFilter* filter = nullptr,
                              sDirectPositions positions = sDirectPositions::EXACTLY_ONE)
{
    auto layout = std::make_shared<sDirectLayout>(instance, context.m_N_Layers, corridor, context.m_variable_Store,
                                                  filter, positions);
    // The context shares ownership, which keeps the returned reference valid after this function
    // ends. Laying out again with the same context replaces the layout, so earlier references must
    // not be used beyond that point.
    context.m_direct_Layout = layout;
    return *layout;
}

void sCount_Produced(sInt_64 clause_count)
{
    s_GlobalPhaseStatistics.get_CurrentPhase()->m_produced_CNF_Clauses += clause_count;
}

} // namespace

sInt_64 sEmit_DirectCNFsat(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                           sInt_32 corridor, sClauseSink& sink, const sCellFilter* filter,
                           sDirectPositions positions)
{
    if (context.m_N_Layers < 1)
    {
        // The sink must accept a null pointer when the count is 0.
        sink.add_Clause(nullptr, 0);
        sCount_Produced(1);
        return 1;
    }
    const sDirectLayout& layout = sLay_Out(instance, context, corridor, filter, positions);
    // The chain variables are reserved before any clause that mentions them reaches the sink.
    context.m_variable_Store.alloc_CNFVariables(layout.get_HiddenCount());

    sClauseCounter counter;
    // Counts each clause on its way to the caller's sink. Passing is_Closed through matters:
    // without it the encoder would not notice that the target wants no more.
    struct sForwarding : public sClauseSink
    {
        sForwarding(sClauseSink& target, sClauseCounter& counter) : m_target(target), m_counter(counter) {}
        void add_Clause(const sInt_32* literals, sInt_32 count) override
        {
            ++m_counter.m_clause_Count;
            m_target.add_Clause(literals, count);
        }
        bool is_Closed() const override { return m_target.is_Closed(); }
        void expect_Variables(sInt_32 count) override { m_target.expect_Variables(count); }
        sClauseSink& m_target;
        sClauseCounter& m_counter;
    } forwarding(sink, counter);
    forwarding.expect_Variables(layout.get_LastVariable());
    sDirectEncoding(layout).emit(forwarding);
    sCount_Produced(counter.m_clause_Count);
    // If the sink closed early, this is the number of clauses handed over up to then, not the size
    // of the full formula.
    return counter.m_clause_Count;
}

void sWrite_DirectCNFsat(FILE* fw, const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                         sInt_32 corridor, bool names)
{
    if (context.m_N_Layers < 1)
    {
        sWrite_CNFsatPreamble(fw, instance, context, sCNF_DIRECT_TITLE, 1, 0);
        fprintf(fw, "0\n");
        sCount_Produced(1);
        return;
    }
    // The text form takes the defaults: no cell filter, and exactly one position per robot and
    // layer.
    const sDirectLayout& layout = sLay_Out(instance, context, corridor);
    sDirectEncoding encoding(layout);

    sClauseCounter counter;
    encoding.emit(counter);
    sWrite_CNFsatPreamble(fw, instance, context, sCNF_DIRECT_TITLE, sInt_32(counter.m_clause_Count),
                          layout.get_HiddenCount());
    // Reserved only after the preamble, which is given the hidden count as variables still to be
    // taken from the store; reserving earlier would count them twice.
    context.m_variable_Store.alloc_CNFVariables(layout.get_HiddenCount());
    {
        // The block ends the collecting stream's life, which passes its last buffered piece on to
        // fw before this function returns.
        sCollectingStream collecting(fw);
        sTextClauseSink text(collecting.get_Stream(), layout, names);
        encoding.emit(text);
    }
    // Counted once, although the encoder ran twice.
    sCount_Produced(counter.m_clause_Count);
}

sInt_32 sWrite_DirectCNFsat_File(const std::string& file_name, const sMultirobotInstance& instance,
                                 sMultirobotEncodingContext_CNFsat& context, sInt_32 corridor, bool names)
{
    return sWrite_ToFile(file_name, sMultirobotInstance::INSTANCE_CNF_FILE_ERROR,
                         [&](FILE* file) { sWrite_DirectCNFsat(file, instance, context, corridor, names); });
}

} // namespace sMovra
