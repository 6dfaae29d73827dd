#ifndef MOVRA_TESTS_SUPPORT_PDDL_READER_H
#define MOVRA_TESTS_SUPPORT_PDDL_READER_H

// A small, strict reader of untyped STRIPS PDDL with negative literals, a
// plan simulator over what it read and a breadth-first planner for small
// problems. It checks what a planner would refuse:
// balanced parentheses, the define/domain/problem structure, declared
// predicates of the right arity, action variables bound by parameters, problem
// facts over declared objects. Names are read case-insensitively, as planners do.
// Every reader returns "" on success or a message naming the first fault.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sMovra
{

struct sPDDLAtom
{
    std::string m_predicate;
    std::vector<std::string> m_arguments; // variables (?x) in actions, objects elsewhere
};

struct sPDDLLiteral
{
    bool m_positive;
    sPDDLAtom m_atom;
};

struct sPDDLAction
{
    std::string m_name;
    std::vector<std::string> m_parameters;
    std::vector<sPDDLLiteral> m_precondition;
    std::vector<sPDDLLiteral> m_effect;
};

struct sPDDLDomain
{
    std::string m_name;
    std::map<std::string, size_t> m_predicates; // name -> arity
    std::map<std::string, sPDDLAction> m_actions;
};

struct sPDDLProblem
{
    std::string m_name;
    std::vector<std::string> m_objects;
    std::set<std::string> m_init;     // ground facts, written "(p a b)"
    std::vector<sPDDLLiteral> m_goal; // ground literals
};

// One step of a plan: the action's name and its objects.
struct sPDDLStep
{
    std::string m_action;
    std::vector<std::string> m_arguments;
};

std::string sRead_PDDL_Domain(const std::string& text, sPDDLDomain& domain);
// The problem must name the domain given.
std::string sRead_PDDL_Problem(const std::string& text, const sPDDLDomain& domain, sPDDLProblem& problem);
// A plan as planners print it: one "(action object ...)" per step.
std::string sRead_PDDL_Plan(const std::string& text, std::vector<sPDDLStep>& plan);

// The state of a problem under the actions of its domain.
class sPDDLSimulator
{
public:
    sPDDLSimulator(const sPDDLDomain& domain, const sPDDLProblem& problem);

    // Applies one action if its preconditions hold: deletes, then adds. A
    // refused step changes nothing and is reported.
    std::string apply_Step(const sPDDLStep& step);
    // Applies the steps in order, then tests the goal; names the first step that fails.
    std::string run_Plan(const std::vector<sPDDLStep>& plan);
    bool is_GoalReached() const;
    const std::set<std::string>& get_State() const { return m_state; }
    void set_State(const std::set<std::string>& state);

private:
    const sPDDLDomain& m_domain;
    const sPDDLProblem& m_problem;
    std::set<std::string> m_state;
};

// A shortest plan by breadth-first search over at most max_states states;
// "" when one is found, else why not ("no plan: ...", "gave up ...").
std::string sFind_PDDL_Plan(const sPDDLDomain& domain, const sPDDLProblem& problem, size_t max_states,
                            std::vector<sPDDLStep>& plan);

// "(p a b)": the key of a ground atom in states and initial facts.
std::string sPDDL_Ground(const std::string& predicate, const std::vector<std::string>& arguments);

} // namespace sMovra

#endif
