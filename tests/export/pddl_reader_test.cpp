// The reader that checks the exported files must itself refuse broken PDDL,
// or the export tests would pass on anything.

#include "support/pddl_reader.h"

#include <gtest/gtest.h>

using namespace sMovra;

namespace
{

// A small relative of the multirobot domain: something moves from ?a to ?b, and free marks the
// places that are empty. It has no adjacency, so going from any place to a free one is legal.
const char* const DOMAIN = "(define (domain toy)\n"
                           "  (:requirements :strips)\n"
                           "  (:predicates (at ?x ?y) (free ?y))\n"
                           "  (:action go :parameters (?x ?a ?b)\n"
                           "    :precondition (and (at ?x ?a) (free ?b))\n"
                           "    :effect (and (at ?x ?b) (free ?a) (not (free ?b)) (not (at ?x ?a)))))\n";

// The goal holds a negated fact, so reaching it takes both the presence of (at t b) and the
// absence of (free b). One step, (go t a b), brings about both.
const char* const PROBLEM = "(define (problem p) (:domain toy)\n"
                            "  (:objects t a b)\n"
                            "  (:init (at t a) (free b))\n"
                            "  (:goal (and (at t b) (not (free b)))))\n";

} // namespace

TEST(PDDLReader, AcceptsAndSimulatesAWellFormedPair)
{
    sPDDLDomain domain;
    // The readers return an error message, empty on success, and fill their last argument. The
    // rest of the test builds on the result, hence ASSERT.
    ASSERT_EQ(sRead_PDDL_Domain(DOMAIN, domain), "");
    EXPECT_EQ(domain.m_name, "toy");
    // The value stored for a predicate is its number of arguments.
    EXPECT_EQ(domain.m_predicates.at("at"), 2u);
    sPDDLProblem problem;
    ASSERT_EQ(sRead_PDDL_Problem(PROBLEM, domain, problem), "");
    // Facts are kept as ground text in a set, so their order in the file does not matter.
    EXPECT_EQ(problem.m_init, (std::set<std::string>{"(at t a)", "(free b)"}));

    std::vector<sPDDLStep> plan;
    // The action is written in capitals on purpose: PDDL ignores case, and the step must still
    // match the action go.
    ASSERT_EQ(sRead_PDDL_Plan("(GO t a b)\n", plan), "");
    sPDDLSimulator simulator(domain, problem);
    EXPECT_FALSE(simulator.is_GoalReached());
    EXPECT_EQ(simulator.run_Plan(plan), "");
    // The step deletes (at t a) and (free b) and adds the two facts seen here.
    EXPECT_EQ(simulator.get_State(), (std::set<std::string>{"(at t b)", "(free a)"}));

    // The same step again: its precondition fails and the state stays.
    EXPECT_EQ(simulator.apply_Step(plan[0]), "precondition (at t a) fails");
    EXPECT_EQ(simulator.apply_Step({"go", {"t", "a"}}), "go takes 3 arguments");
    // Object c is not declared, and this is reported ahead of the precondition (free c), which
    // could not hold either.
    EXPECT_EQ(simulator.apply_Step({"go", {"t", "b", "c"}}), "undeclared object c");
    EXPECT_EQ(simulator.apply_Step({"fly", {}}), "unknown action fly");
    // Still true after four refused steps, so none of them touched the state.
    EXPECT_TRUE(simulator.is_GoalReached());

    // The first simulator already stands at the goal, so an empty plan needs a new one that begins
    // in the initial state.
    sPDDLSimulator fresh(domain, problem);
    EXPECT_EQ(fresh.run_Plan({}), "the goal is not reached");

    // The planner finds the one-step plan; a goal no action reaches has none.
    std::vector<sPDDLStep> found;
    EXPECT_EQ(sFind_PDDL_Plan(domain, problem, 1000, found), "");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sPDDL_Ground(found[0].m_action, found[0].m_arguments), "(go t a b)");
    sPDDLProblem stuck;
    // Without (free b) in the initial state the step (go t a b) can never be applied, so b stays
    // out of reach.
    ASSERT_EQ(sRead_PDDL_Problem("(define (problem q) (:domain toy) (:objects t a b) (:init (at t a))"
                                 " (:goal (at t b)))",
                                 domain, stuck),
              "");
    // A position of 0 means the message begins with these words; what follows them is left open.
    EXPECT_EQ(sFind_PDDL_Plan(domain, stuck, 1000, found).find("no plan"), 0u);
}

TEST(PDDLReader, RejectsBrokenDomains)
{
    // Each text is paired with a fragment of the error it must give. Some texts have a second
    // fault, such as the one with :typing, which also lacks an action, so the fragment settles
    // which fault is reported first. The reader knows no disjunction and takes "or" for a
    // predicate name.
    const std::pair<const char*, const char*> cases[] = {
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?x) :effect "
         "(p ?x))",
         "is never closed"},
        {"(define (domain d) (:predicates (p ?x))) (:action a)", "exactly one"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (q ?x) "
         ":effect (p ?x)))",
         "undeclared predicate q"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?x ?x) "
         ":effect (p ?x)))",
         "takes 1 arguments"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?y) "
         ":effect (p ?x)))",
         "unbound or undeclared argument ?y"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (p ?x) "
         ":effect (p c)))",
         "unbound or undeclared argument c"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x ?x) :precondition (p ?x) "
         ":effect (p ?x)))",
         "given twice"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x - t) :precondition (p ?x) "
         ":effect (p ?x)))",
         "untyped variables"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :effect (p ?x)))",
         "expected (:action"},
        {"(define (domain d) (:predicates (p ?x)) (:action a :parameters (?x) :precondition (or (p ?x)) "
         ":effect (p ?x)))",
         "undeclared predicate or"},
        {"(define (domain d) (:predicates (p ?x) (p ?y)))", "declared twice"},
        {"(define (domain d) (:predicates (p ?x)))", "no action"},
        {"(define (problem d) (:predicates (p ?x)))", "expected (domain NAME)"},
        {"(define (domain d) (:predicates (p ?x)) [a])", "unexpected character '['"},
        {"(define (domain d) (:requirements :typing) (:predicates (p ?x)))", "unsupported requirement :typing"},
        {"(define (domain d) (:predicates (p ?x)) (:requirements :strips))", "in this order"},
    };
    for (const auto& c : cases)
    {
        sPDDLDomain domain;
        std::string error = sRead_PDDL_Domain(c.first, domain);
        // A text accepted by mistake gives an empty error, in which no fragment is found, so it
        // fails here too. EXPECT lets the remaining cases run.
        EXPECT_NE(error.find(c.second), std::string::npos) << c.first << "\n  gave: " << error;
    }
}

TEST(PDDLReader, RejectsBrokenProblemsAndPlans)
{
    sPDDLDomain domain;
    // Problems are checked against a domain, for its name, predicates and argument counts, so a
    // valid one has to be read first.
    ASSERT_EQ(sRead_PDDL_Domain(DOMAIN, domain), "");
    // A missing section and two swapped sections give the same message about order. Initial facts
    // must be ground, so ?x is refused there, and the last text has one closing parenthesis too
    // many.
    const std::pair<const char*, const char*> cases[] = {
        {"(define (problem p) (:domain other) (:objects a) (:init) (:goal (free a)))", "not for domain toy"},
        {"(define (problem p) (:domain toy) (:objects a) (:init (free b)) (:goal (free a)))",
         "undeclared argument b"},
        {"(define (problem p) (:domain toy) (:objects a a) (:init) (:goal (free a)))", "distinct"},
        {"(define (problem p) (:domain toy) (:objects a) (:init (free ?x)) (:goal (free a)))", "argument ?x"},
        {"(define (problem p) (:domain toy) (:objects a) (:init (at a)) (:goal (free a)))",
         "takes 2 arguments"},
        {"(define (problem p) (:domain toy) (:objects a) (:init))", "in this order"},
        {"(define (problem p) (:domain toy) (:objects a) (:goal (free a)) (:init))", "in this order"},
        {"(define (problem p) (:domain toy) (:objects a) (:init) (:goal (free a))))", "without '('"},
    };
    for (const auto& c : cases)
    {
        sPDDLProblem problem;
        std::string error = sRead_PDDL_Problem(c.first, domain, problem);
        EXPECT_NE(error.find(c.second), std::string::npos) << c.first << "\n  gave: " << error;
    }
    std::vector<sPDDLStep> plan;
    // A plan step must be a flat list in parentheses: a nested list and bare words are both
    // refused. Only the presence of an error is checked, not its wording.
    EXPECT_NE(sRead_PDDL_Plan("(go t (a) b)", plan), "");
    EXPECT_NE(sRead_PDDL_Plan("go t a b", plan), "");
}
