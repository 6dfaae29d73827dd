/*
 * Writes an agents-and-objects instance as PDDL: a fixed domain text and a problem built from the
 * instance. The problem is gathered into three lists, namely objects, initial facts and goal
 * facts, which are then written in one call. Its predicate names and argument order have to match
 * the domain, since the two texts are produced separately and are linked only by those names.
 */
#include "export/pddl_problem.h"
#include "export/pddl_writing.h"
#include "foundation/file_access.h"

namespace sMovra
{

namespace
{

// Vacancy has its own predicates because :strips has no negated preconditions. Each action must
// therefore update location and vacancy together: it adds no_agent for the vertex left and deletes
// it for the one entered. In move_agent the object facts are not mentioned, so an object stays
// behind; move_combined changes both sets.
const std::vector<sPDDLLine> HIERARCHICAL_DOMAIN = {
    {0, "(define (domain hierarchical_relocation)"},
    {1, "(:requirements :strips)"},
    {1, "(:predicates"},
    {2, "(adjacent ?u ?v)"},
    {2, "(object_location ?o ?v)"},
    {2, "(agent_location ?a ?v)"},
    {2, "(no_object ?v)"},
    {2, "(no_agent ?v)"},
    {1, ")"},
    {1, "(:action move_agent"},
    {2, ":parameters (?a ?u ?v)"},
    {2, ":precondition (and"},
    {3, "(agent_location ?a ?u) (no_agent ?v) (adjacent ?u ?v)"},
    {2, ")"},
    {2, ":effect (and"},
    {3, "(agent_location ?a ?v) (no_agent ?u) (not (no_agent ?v)) (not (agent_location ?a ?u))"},
    {2, ")"},
    {1, ")"},
    {1, "(:action move_combined"},
    {2, ":parameters (?a ?o ?u ?v)"},
    {2, ":precondition (and"},
    {3, "(agent_location ?a ?u) (object_location ?o ?u) (no_agent ?v) (no_object ?v) (adjacent ?u ?v)"},
    {2, ")"},
    {2, ":effect (and"},
    {3, "(agent_location ?a ?v) (object_location ?o ?v) (no_agent ?u) (no_object ?u) (not (no_agent ?v)) "
        "(not (no_object ?v)) (not (agent_location ?a ?u)) (not (object_location ?o ?u))"},
    {2, ")"},
    {1, ")"},
    {0, ")"},
};

// Locations of the first `count` objects and agents (the initial arrangement's
// counts), then, for a state, the vacancy facts vertex by vertex, objects
// before agents. An entity that stands nowhere gets no location fact: "v-1"
// would name no object. A goal gets no vacancy facts: it constrains only what
// it places, so an entity it leaves unplaced may end anywhere.
void collect_Arrangement(const sHierarchicalArrangement& arrangement, sInt_32 object_count,
                         sInt_32 agent_count, sInt_32 vertex_count, bool vacancies, std::vector<std::string>& facts)
{
    // The counts passed in bound the loop, so a goal never names an object that the problem does
    // not declare. If the goal arrangement holds fewer entities than that, the lookup gives
    // UNDEFINED_LOCATION and no fact is written.
    for (sInt_32 object = 1; object <= object_count; ++object)
    {
        sInt_32 location = arrangement.get_ObjectLocation(object);
        if (location != sEntityArrangement::UNDEFINED_LOCATION)
        {
            facts.push_back(
                sPDDL_Fact("object_location", sPDDL_Name('o', object), sPDDL_Name('v', location)));
        }
    }
    for (sInt_32 agent = 1; agent <= agent_count; ++agent)
    {
        sInt_32 location = arrangement.get_AgentLocation(agent);
        if (location != sEntityArrangement::UNDEFINED_LOCATION)
        {
            facts.push_back(sPDDL_Fact("agent_location", sPDDL_Name('a', agent), sPDDL_Name('v', location)));
        }
    }
    // With vacancies false the loop ends before its first pass.
    for (sInt_32 vertex = 0; vacancies && vertex < vertex_count; ++vertex)
    {
        sInt_32 object, agent;
        arrangement.get_VertexOccupancy(vertex, object, agent);
        // The two tests are independent: a vertex with an object but no agent yields just
        // no_agent, and an empty vertex yields both facts.
        if (object == sEntityArrangement::VACANT_VERTEX)
        {
            facts.push_back(sPDDL_Fact("no_object", sPDDL_Name('v', vertex)));
        }
        if (agent == sEntityArrangement::VACANT_VERTEX)
        {
            facts.push_back(sPDDL_Fact("no_agent", sPDDL_Name('v', vertex)));
        }
    }
}

} // namespace

void sHierarchicalRelocationInstance::to_Stream_domainPDDL(FILE* output, const std::string& indent) const
{
    sWrite_PDDL_Lines(output, indent, HIERARCHICAL_DOMAIN);
}

void sHierarchicalRelocationInstance::to_Stream_problemPDDL(FILE* output, const std::string& indent) const
{
    sWrite_ProblemPDDL(output, *this, "hierarchical_relocation_instance", indent);
}

void sWrite_ProblemPDDL(FILE* output, const sHierarchicalRelocationInstance& instance,
                        const std::string& problem_name, const std::string& indent)
{
    // The initial arrangement fixes the object and agent counts for the whole problem, goal
    // included.
    const sHierarchicalArrangement& initial = instance.m_initial_arrangement;
    const sInt_32 object_count = initial.get_ObjectCount();
    const sInt_32 agent_count = initial.get_AgentCount();
    const sInt_32 vertex_count = instance.m_environment.get_VertexCount();

    // Every name used in a fact must be declared here. The letters v, o and a keep the kinds
    // apart, so vertex 1, object 1 and agent 1 do not collide.
    std::vector<std::string> objects;
    sCollect_PDDL_Vertices(instance.m_environment, objects);
    for (sInt_32 object = 1; object <= object_count; ++object)
    {
        objects.push_back(sPDDL_Name('o', object));
    }
    for (sInt_32 agent = 1; agent <= agent_count; ++agent)
    {
        objects.push_back(sPDDL_Name('a', agent));
    }

    std::vector<std::string> init_facts;
    sCollect_PDDL_Adjacency(instance.m_environment, init_facts);
    // The initial state needs the vacancy facts: without them no action's precondition would hold.
    collect_Arrangement(initial, object_count, agent_count, vertex_count, true, init_facts);

    std::vector<std::string> goal_facts;
    // Only locations are asked for, so the goal does not demand that other vertices be empty.
    collect_Arrangement(instance.m_goal_arrangement, object_count, agent_count, vertex_count, false, goal_facts);

    sWrite_PDDL_Problem(output, indent, problem_name, "hierarchical_relocation", objects, init_facts,
                        goal_facts);
}

sInt_32 sWrite_ProblemPDDL(const std::string& file_name, const sHierarchicalRelocationInstance& instance,
                           const std::string& problem_name, const std::string& indent)
{
    // The lambda captures by reference, and the stream overload does the writing, so file and
    // stream output share one text.
    return sWrite_ToFile(file_name, sHierarchicalRelocationInstance::RESULT_PDDL_FILE_ERROR,
                         [&](FILE* file) { sWrite_ProblemPDDL(file, instance, problem_name, indent); });
}

} // namespace sMovra
