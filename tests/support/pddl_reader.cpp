/*
 * Reads a small untyped subset of PDDL, executes plans in it and searches for them. parse_Forms
 * turns text into a tree of Nodes, and the domain, problem and plan readers check that tree and
 * fill the public structures; the domain must be read first, because a problem's atoms are checked
 * against its predicates. sPDDLSimulator keeps a state as a set of ground facts in the text form
 * of sPDDL_Ground and changes it step by step. sFind_PDDL_Plan drives the simulator through a
 * breadth-first search. Functions that return a string report a fault in it, and an empty string
 * means success.
 */
#include "support/pddl_reader.h"

#include <cctype>

namespace sMovra
{

namespace
{

// An s-expression: a name, or a parenthesised list of s-expressions.
struct Node
{
    // Tells an empty list from a name: m_items counts when this is true, m_name when it is false.
    bool m_list = false;
    std::string m_name;
    std::vector<Node> m_items;
    // The line, counted from 1, where the name or the opening parenthesis stands; error messages
    // quote it.
    size_t m_line = 1;
};

std::string at_Line(size_t line, const std::string& message)
{
    return "line " + std::to_string(line) + ": " + message;
}

bool is_NameCharacter(char c)
{
    // Wider than a PDDL name: '?' and ':' are let in so that variables and keywords become single
    // tokens, and is_Name refuses them later. A lone '-' also becomes a token, which is how typed
    // lists come to be rejected as bad variables or names.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '?' || c == ':';
}

// Reads every top-level form of the text; a ")" without its "(", a "(" left
// open and any character outside names, parentheses, blanks and comments are faults.
std::string parse_Forms(const std::string& text, std::vector<Node>& forms)
{
    // A stack of the lists being read. The bottom entry stands for the text itself and collects
    // the top-level forms, so a size of 1 means that no parenthesis is open.
    std::vector<Node> open;
    Node top;
    top.m_list = true;
    open.push_back(top);
    size_t line = 1;
    for (size_t i = 0; i < text.size();)
    {
        char c = text[i];
        // Must come before the isspace test, which would also accept a line end but would not
        // count it.
        if (c == '\n')
        {
            ++line;
            ++i;
        }
        else if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
        }
        else if (c == ';')
        {
            // Stops in front of the line end so that the branch above still counts it.
            while (i < text.size() && text[i] != '\n')
            {
                ++i;
            }
        }
        else if (c == '(')
        {
            Node list;
            list.m_list = true;
            list.m_line = line;
            open.push_back(list);
            ++i;
        }
        else if (c == ')')
        {
            // Popping the bottom entry would leave nowhere to put later forms.
            if (open.size() == 1)
            {
                return at_Line(line, "')' without '('");
            }
            // Copied before the pop, which destroys the original. The finished list then joins its
            // parent, so in (a (b) c) the items of the outer list keep their written order.
            Node closed = open.back();
            open.pop_back();
            open.back().m_items.push_back(closed);
            ++i;
        }
        else if (is_NameCharacter(c))
        {
            Node name;
            name.m_line = line;
            while (i < text.size() && is_NameCharacter(text[i]))
            {
                // Names are lowered here once, so later comparisons with keywords and with each
                // other ignore case: AT and at are one predicate.
                name.m_name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
                ++i;
            }
            open.back().m_items.push_back(name);
        }
        else
        {
            return at_Line(line, std::string("unexpected character '") + c + "'");
        }
    }
    // The innermost unclosed list is the one reported. The output forms are assigned after this
    // check, so a fault leaves them untouched.
    if (open.size() != 1)
    {
        return at_Line(open.back().m_line, "'(' is never closed");
    }
    forms = open.front().m_items;
    return "";
}

std::string parse_Single(const std::string& text, Node& form)
{
    std::vector<Node> forms;
    std::string error = parse_Forms(text, forms);
    if (!error.empty())
    {
        return error;
    }
    // Rejects an empty text, a second form after the first, and a bare name.
    if (forms.size() != 1 || !forms[0].m_list)
    {
        return "the text must be exactly one parenthesised form";
    }
    form = forms[0];
    return "";
}

bool is_Variable(const std::string& name)
{
    // A '?' alone is not a variable.
    return name.size() > 1 && name[0] == '?';
}

// A PDDL name: a letter, then letters, digits, '-' and '_'.
bool is_Name(const Node& node)
{
    // The remaining characters need no test beyond '?' and ':', since the tokenizer lets nothing
    // else outside the PDDL alphabet into a name.
    if (node.m_list || node.m_name.empty() || !std::isalpha(static_cast<unsigned char>(node.m_name[0])))
    {
        return false;
    }
    for (char c : node.m_name)
    {
        if (c == '?' || c == ':')
        {
            return false;
        }
    }
    return true;
}

bool is_Keyword(const Node& node, const char* keyword)
{
    return !node.m_list && node.m_name == keyword;
}

// (define (KIND NAME) ...): checks the head and gives the name.
std::string read_Header(const Node& form, const char* kind, std::string& name)
{
    // The size is tested first because the code below reads item 1; the head's own size is guarded
    // the same way before its items are read.
    if (form.m_items.size() < 2 || !is_Keyword(form.m_items[0], "define"))
    {
        return at_Line(form.m_line, "expected (define (" + std::string(kind) + " NAME) ...)");
    }
    const Node& head = form.m_items[1];
    if (!head.m_list || head.m_items.size() != 2 || !is_Keyword(head.m_items[0], kind) ||
        !is_Name(head.m_items[1]))
    {
        return at_Line(head.m_line, "expected (" + std::string(kind) + " NAME)");
    }
    name = head.m_items[1].m_name;
    return "";
}

// A section (:KEY ...) of define.
bool is_Section(const Node& node, const char* key)
{
    return node.m_list && !node.m_items.empty() && is_Keyword(node.m_items[0], key);
}

// Checks one atom against the declared predicates; `bound` tells which of
// its arguments may stand there.
template <typename Bound>
std::string read_Atom(const Node& node, const std::map<std::string, size_t>& predicates, Bound bound,
                      sPDDLAtom& atom)
{
    if (!node.m_list || node.m_items.empty() || !is_Name(node.m_items[0]))
    {
        return at_Line(node.m_line, "expected an atom (predicate argument ...)");
    }
    atom.m_predicate = node.m_items[0].m_name;
    // The predicate must already be declared. Words such as or, forall or a nested and get no
    // special treatment: they are looked up here as predicates and fail as undeclared unless the
    // domain declares that name.
    auto predicate = predicates.find(atom.m_predicate);
    if (predicate == predicates.end())
    {
        return at_Line(node.m_line, "undeclared predicate " + atom.m_predicate);
    }
    // The first item is the predicate itself, so (at ?r ?v) has three items and two arguments.
    if (predicate->second != node.m_items.size() - 1)
    {
        return at_Line(node.m_line, "predicate " + atom.m_predicate + " takes " +
                                        std::to_string(predicate->second) + " arguments");
    }
    atom.m_arguments.clear();
    for (size_t i = 1; i < node.m_items.size(); ++i)
    {
        const Node& argument = node.m_items[i];
        // For a list the left side decides, so bound sees names alone. Actions pass a test for
        // their parameters and problems one for their objects; a constant inside an action is
        // therefore refused.
        if (argument.m_list || !bound(argument.m_name))
        {
            return at_Line(argument.m_line, "unbound or undeclared argument " +
                                                (argument.m_list ? std::string("(...)") : argument.m_name) +
                                                " of " + atom.m_predicate);
        }
        atom.m_arguments.push_back(argument.m_name);
    }
    return "";
}

// A conjunction of literals: one literal, or (and literal ...), each literal
// an atom or (not atom).
template <typename Bound>
std::string read_Conjunction(const Node& node, const std::map<std::string, size_t>& predicates, Bound bound,
                             std::vector<sPDDLLiteral>& literals)
{
    // Pointers into the caller's tree, valid because the tree does not change during the call.
    // (and) gives no members and thus an empty conjunction, which holds in every state, while ()
    // counts as one member and fails in read_Atom.
    std::vector<const Node*> members;
    if (node.m_list && !node.m_items.empty() && is_Keyword(node.m_items[0], "and"))
    {
        for (size_t i = 1; i < node.m_items.size(); ++i)
        {
            members.push_back(&node.m_items[i]);
        }
    }
    else
    {
        members.push_back(&node);
    }
    for (const Node* member : members)
    {
        sPDDLLiteral literal;
        literal.m_positive = true;
        const Node* atom = member;
        // One level of negation is peeled off. In (not (not (p))) the inner not reaches read_Atom
        // as if it were a predicate name.
        if (member->m_list && !member->m_items.empty() && is_Keyword(member->m_items[0], "not"))
        {
            if (member->m_items.size() != 2)
            {
                return at_Line(member->m_line, "(not ...) takes one atom");
            }
            literal.m_positive = false;
            atom = &member->m_items[1];
        }
        std::string error = read_Atom(*atom, predicates, bound, literal.m_atom);
        if (!error.empty())
        {
            return error;
        }
        // Appends without clearing, so callers hand in an empty vector; after a fault it may hold
        // the literals read so far.
        literals.push_back(literal);
    }
    return "";
}

std::string read_Predicates(const Node& section, sPDDLDomain& domain)
{
    for (size_t i = 1; i < section.m_items.size(); ++i)
    {
        const Node& declaration = section.m_items[i];
        if (!declaration.m_list || declaration.m_items.empty() || !is_Name(declaration.m_items[0]))
        {
            return at_Line(declaration.m_line, "expected (predicate ?variable ...)");
        }
        // A fresh set per declaration: ?x may recur in different predicates but not twice in one.
        std::set<std::string> variables;
        for (size_t j = 1; j < declaration.m_items.size(); ++j)
        {
            const Node& variable = declaration.m_items[j];
            if (variable.m_list || !is_Variable(variable.m_name) || !variables.insert(variable.m_name).second)
            {
                return at_Line(variable.m_line, "predicate arguments must be distinct untyped variables");
            }
        }
        // The key is the name alone, so the same predicate with another number of arguments is
        // also a duplicate. The stored number is what read_Atom compares against.
        if (!domain.m_predicates.emplace(declaration.m_items[0].m_name, declaration.m_items.size() - 1)
                 .second)
        {
            return at_Line(declaration.m_line,
                           "predicate " + declaration.m_items[0].m_name + " declared twice");
        }
    }
    return "";
}

// Only what this reader understands may be required.
std::string read_Requirements(const Node& section)
{
    for (size_t i = 1; i < section.m_items.size(); ++i)
    {
        const Node& requirement = section.m_items[i];
        if (requirement.m_list || requirement.m_name != ":strips")
        {
            return at_Line(requirement.m_line, "unsupported requirement " +
                                                   (requirement.m_list ? std::string("(...)") : requirement.m_name));
        }
    }
    return "";
}

std::string read_Action(const Node& section, sPDDLDomain& domain)
{
    const std::vector<Node>& items = section.m_items;
    // Eight items are the :action keyword, the name and three keyword-value pairs, in fixed order.
    // The precondition cannot be left out; an action without one writes (and). Testing the size
    // first keeps the indexing within bounds.
    if (items.size() != 8 || !is_Name(items[1]) || !is_Keyword(items[2], ":parameters") ||
        !is_Keyword(items[4], ":precondition") || !is_Keyword(items[6], ":effect"))
    {
        return at_Line(section.m_line,
                       "expected (:action NAME :parameters (...) :precondition ... :effect ...)");
    }
    sPDDLAction action;
    action.m_name = items[1].m_name;
    const Node& parameters = items[3];
    if (!parameters.m_list)
    {
        return at_Line(parameters.m_line, "parameters must be a list");
    }
    for (const Node& parameter : parameters.m_items)
    {
        if (parameter.m_list || !is_Variable(parameter.m_name))
        {
            return at_Line(parameter.m_line, "parameters must be untyped variables");
        }
        // Duplicates must be refused because apply_Step binds by name: with (?x ?x) the second
        // object would silently replace the first.
        for (const std::string& earlier : action.m_parameters)
        {
            if (earlier == parameter.m_name)
            {
                return at_Line(parameter.m_line, "parameter " + parameter.m_name + " given twice");
            }
        }
        action.m_parameters.push_back(parameter.m_name);
    }
    // Captures action by reference; the parameter list is complete by now, so both conjunctions
    // see the same set of variables.
    auto bound = [&action](const std::string& name)
    {
        for (const std::string& parameter : action.m_parameters)
        {
            if (parameter == name)
            {
                return true;
            }
        }
        return false;
    };
    std::string error = read_Conjunction(items[5], domain.m_predicates, bound, action.m_precondition);
    if (error.empty())
    {
        error = read_Conjunction(items[7], domain.m_predicates, bound, action.m_effect);
    }
    if (!error.empty())
    {
        return error;
    }
    // The action is stored once it has been read in full, so a faulty one does not reach the
    // domain.
    if (!domain.m_actions.emplace(action.m_name, action).second)
    {
        return at_Line(section.m_line, "action " + action.m_name + " defined twice");
    }
    return "";
}

} // namespace

// This text is the identity of a fact. Since names are lowercase and separated by one blank, equal
// facts give equal strings, for example (at r1 v2), or (done) without arguments. The initial
// state, preconditions, effects and goal must all be built through it to match.
std::string sPDDL_Ground(const std::string& predicate, const std::vector<std::string>& arguments)
{
    std::string text = "(" + predicate;
    for (const std::string& argument : arguments)
    {
        text += " " + argument;
    }
    return text + ")";
}

std::string sRead_PDDL_Domain(const std::string& text, sPDDLDomain& domain)
{
    // Starts from an empty domain, so nothing of an earlier read survives; after a fault it may be
    // partly filled.
    domain = sPDDLDomain();
    Node form;
    std::string error = parse_Single(text, form);
    if (error.empty())
    {
        error = read_Header(form, "domain", domain.m_name);
    }
    if (!error.empty())
    {
        return error;
    }
    bool predicates_read = false;
    // Items 0 and 1 are define and the head, already checked by read_Header.
    for (size_t i = 2; i < form.m_items.size(); ++i)
    {
        const Node& section = form.m_items[i];
        // Requirements are accepted directly after the head and nowhere else.
        if (i == 2 && is_Section(section, ":requirements"))
        {
            error = read_Requirements(section);
        }
        else if (is_Section(section, ":predicates") && !predicates_read && domain.m_actions.empty())
        {
            predicates_read = true;
            error = read_Predicates(section, domain);
        }
        else if (is_Section(section, ":action") && predicates_read)
        {
            error = read_Action(section, domain);
        }
        else
        {
            error = at_Line(section.m_line, "expected an optional (:requirements ...), one (:predicates ...) "
                                            "and (:action ...) sections, in this order");
        }
        if (!error.empty())
        {
            return error;
        }
    }
    if (domain.m_actions.empty())
    {
        return "the domain defines no action";
    }
    return "";
}

std::string sRead_PDDL_Problem(const std::string& text, const sPDDLDomain& domain, sPDDLProblem& problem)
{
    problem = sPDDLProblem();
    Node form;
    std::string error = parse_Single(text, form);
    if (error.empty())
    {
        error = read_Header(form, "problem", problem.m_name);
    }
    if (!error.empty())
    {
        return error;
    }
    const std::vector<Node>& sections = form.m_items;
    // Six items: define, the head and the four sections. The fixed order lets the code below index
    // them directly, with the objects known before the facts that use them.
    if (sections.size() != 6 || !is_Section(sections[2], ":domain") || !is_Section(sections[3], ":objects") ||
        !is_Section(sections[4], ":init") || !is_Section(sections[5], ":goal"))
    {
        return at_Line(form.m_line,
                       "expected (:domain ...) (:objects ...) (:init ...) (:goal ...) in this order");
    }
    const Node& domain_name = sections[2];
    // Both names were lowered by the tokenizer, so a difference in case does not matter.
    if (domain_name.m_items.size() != 2 || !is_Name(domain_name.m_items[1]) ||
        domain_name.m_items[1].m_name != domain.m_name)
    {
        return at_Line(domain_name.m_line, "the problem is not for domain " + domain.m_name);
    }
    std::set<std::string> objects;
    for (size_t i = 1; i < sections[3].m_items.size(); ++i)
    {
        const Node& object = sections[3].m_items[i];
        if (!is_Name(object) || !objects.insert(object.m_name).second)
        {
            return at_Line(object.m_line, "objects must be distinct untyped names");
        }
        problem.m_objects.push_back(object.m_name);
    }
    // Stands in for the parameter test of read_Action: arguments here must be declared objects, so
    // facts and goal atoms are ground already.
    auto declared = [&objects](const std::string& name) { return objects.count(name) > 0; };
    for (size_t i = 1; i < sections[4].m_items.size(); ++i)
    {
        // Initial facts go straight to read_Atom, which has no handling for not; what is absent
        // from the set counts as false. A fact given twice is kept once.
        sPDDLAtom fact;
        error = read_Atom(sections[4].m_items[i], domain.m_predicates, declared, fact);
        if (!error.empty())
        {
            return error;
        }
        problem.m_init.insert(sPDDL_Ground(fact.m_predicate, fact.m_arguments));
    }
    if (sections[5].m_items.size() != 2)
    {
        return at_Line(sections[5].m_line, "the goal takes one formula");
    }
    // Unlike the initial facts, goal literals may be negative.
    return read_Conjunction(sections[5].m_items[1], domain.m_predicates, declared, problem.m_goal);
}

std::string sRead_PDDL_Plan(const std::string& text, std::vector<sPDDLStep>& plan)
{
    plan.clear();
    std::vector<Node> forms;
    // Uses parse_Forms rather than parse_Single, since a plan is a sequence of forms; an empty
    // text is a valid plan of no steps.
    std::string error = parse_Forms(text, forms);
    if (!error.empty())
    {
        return error;
    }
    for (const Node& form : forms)
    {
        if (!form.m_list || form.m_items.empty())
        {
            return at_Line(form.m_line, "expected (action object ...)");
        }
        sPDDLStep step;
        for (const Node& item : form.m_items)
        {
            if (!is_Name(item))
            {
                return at_Line(item.m_line, "a plan step holds names only");
            }
            step.m_arguments.push_back(item.m_name);
        }
        // The loop gathered all names alike, so the action is still in front of its objects: (move
        // r1 a b) becomes move with r1, a, b. Whether they exist is left to apply_Step.
        step.m_action = step.m_arguments.front();
        step.m_arguments.erase(step.m_arguments.begin());
        plan.push_back(step);
    }
    return "";
}

sPDDLSimulator::sPDDLSimulator(const sPDDLDomain& domain, const sPDDLProblem& problem)
    : m_domain(domain), m_problem(problem), m_state(problem.m_init)
{
}

// Looks up the action, binds its parameters to the step's objects, tests the preconditions and
// then changes the state. Every fault is returned before the first change, so a refused step
// leaves the state as it was.
std::string sPDDLSimulator::apply_Step(const sPDDLStep& step)
{
    auto found = m_domain.m_actions.find(step.m_action);
    if (found == m_domain.m_actions.end())
    {
        return "unknown action " + step.m_action;
    }
    const sPDDLAction& action = found->second;
    // Equal sizes make the parallel indexing of parameters and arguments below valid.
    if (step.m_arguments.size() != action.m_parameters.size())
    {
        return step.m_action + " takes " + std::to_string(action.m_parameters.size()) + " arguments";
    }
    std::map<std::string, std::string> binding;
    for (size_t i = 0; i < step.m_arguments.size(); ++i)
    {
        const std::string& object = step.m_arguments[i];
        bool known = false;
        for (const std::string& declared : m_problem.m_objects)
        {
            known = known || declared == object;
        }
        if (!known)
        {
            return "undeclared object " + object;
        }
        binding[action.m_parameters[i]] = object;
    }
    auto ground = [&binding](const sPDDLAtom& atom)
    {
        std::vector<std::string> objects;
        for (const std::string& variable : atom.m_arguments)
        {
            // at finds each variable because read_Action admits only parameters as arguments of an
            // atom.
            objects.push_back(binding.at(variable));
        }
        return sPDDL_Ground(atom.m_predicate, objects);
    };
    for (const sPDDLLiteral& literal : action.m_precondition)
    {
        std::string fact = ground(literal.m_atom);
        // Fails in two cases: a positive literal whose fact is missing, and a negative one whose
        // fact is present.
        if ((m_state.count(fact) > 0) != literal.m_positive)
        {
            return "precondition " + std::string(literal.m_positive ? "" : "not ") + fact + " fails";
        }
    }
    // Removals come before additions, so a fact that an action both deletes and adds is present
    // afterwards. With a single pass the result would depend on the order of the literals.
    for (const sPDDLLiteral& literal : action.m_effect)
    {
        if (!literal.m_positive)
        {
            m_state.erase(ground(literal.m_atom));
        }
    }
    for (const sPDDLLiteral& literal : action.m_effect)
    {
        if (literal.m_positive)
        {
            m_state.insert(ground(literal.m_atom));
        }
    }
    return "";
}

// Continues from the current state, not from the initial one, and tests the goal after the last
// step alone. On a fault the earlier steps stay applied, and the message counts steps from 0.
std::string sPDDLSimulator::run_Plan(const std::vector<sPDDLStep>& plan)
{
    for (size_t i = 0; i < plan.size(); ++i)
    {
        std::string error = apply_Step(plan[i]);
        if (!error.empty())
        {
            return "step " + std::to_string(i) + " " + sPDDL_Ground(plan[i].m_action, plan[i].m_arguments) +
                   ": " + error;
        }
    }
    return is_GoalReached() ? "" : "the goal is not reached";
}

void sPDDLSimulator::set_State(const std::set<std::string>& state)
{
    m_state = state;
}

bool sPDDLSimulator::is_GoalReached() const
{
    // The atoms hold objects, not variables, so they need no binding. An empty goal is reached at
    // once.
    for (const sPDDLLiteral& literal : m_problem.m_goal)
    {
        std::string fact = sPDDL_Ground(literal.m_atom.m_predicate, literal.m_atom.m_arguments);
        if ((m_state.count(fact) > 0) != literal.m_positive)
        {
            return false;
        }
    }
    return true;
}

namespace
{

// Every step of every action over every choice of objects.
std::vector<sPDDLStep> ground_Steps(const sPDDLDomain& domain, const sPDDLProblem& problem)
{
    std::vector<sPDDLStep> steps;
    for (const auto& named : domain.m_actions)
    {
        const size_t arity = named.second.m_parameters.size();
        // One object index per parameter, counted up like an odometer with position 0 fastest. Two
        // objects and two parameters give (0,0), (1,0), (0,1), (1,1); the same object may fill
        // several parameters.
        std::vector<size_t> choice(arity, 0);
        while (true)
        {
            sPDDLStep step{named.first, {}};
            for (size_t index : choice)
            {
                step.m_arguments.push_back(problem.m_objects[index]);
            }
            steps.push_back(step);
            size_t position = 0;
            // A digit that reaches the object count returns to 0 and carries: from (1,0) with two
            // objects, position 0 wraps and position 1 becomes 1.
            while (position < arity && ++choice[position] == problem.m_objects.size())
            {
                choice[position++] = 0;
            }
            // The carry ran past the last digit, so every choice has been made. An action without
            // parameters ends here after its single step.
            if (position == arity)
            {
                break;
            }
        }
    }
    return steps;
}

std::string state_Key(const std::set<std::string>& state)
{
    // The set iterates in sorted order, so equal states give equal keys however they were reached,
    // and the parentheses keep neighbouring facts apart: (at a v1)(at b v2).
    std::string key;
    for (const std::string& fact : state)
    {
        key += fact;
    }
    return key;
}

} // namespace

std::string sFind_PDDL_Plan(const sPDDLDomain& domain, const sPDDLProblem& problem, size_t max_states,
                            std::vector<sPDDLStep>& plan)
{
    plan.clear();
    // Must precede ground_Steps, which starts with object index 0 for each parameter.
    if (problem.m_objects.empty())
    {
        return sPDDLSimulator(domain, problem).is_GoalReached() ? "" : "no plan: there are no objects";
    }
    const std::vector<sPDDLStep> steps = ground_Steps(domain, problem);
    // Each state reached, with the state it was reached from and the step taken.
    struct Reached
    {
        std::set<std::string> m_state;
        size_t m_parent;
        size_t m_step;
    };
    // Entry 0 is the initial state and ends the walk back to the start. Parents are indices, not
    // pointers, because the vector may move its entries as it grows.
    std::vector<Reached> reached{{problem.m_init, 0, 0}};
    std::set<std::string> seen{state_Key(problem.m_init)};
    sPDDLSimulator simulator(domain, problem);
    // The vector doubles as the queue: states are expanded in the order they were found, so the
    // first goal state met gives a plan with the fewest steps.
    for (size_t head = 0; head < reached.size(); ++head)
    {
        simulator.set_State(reached[head].m_state);
        if (simulator.is_GoalReached())
        {
            for (size_t at = head; at != 0; at = reached[at].m_parent)
            {
                // The walk runs from the goal to the start, so each step goes in front of the
                // later ones.
                plan.insert(plan.begin(), steps[reached[at].m_step]);
            }
            return "";
        }
        for (size_t step = 0; step < steps.size(); ++step)
        {
            // Reset for each step, as the previous one may have changed the simulator's state.
            simulator.set_State(reached[head].m_state);
            // The key is inserted only if the step applied; a false second means that the state
            // was found before, by a path no longer than this one.
            if (simulator.apply_Step(steps[step]).empty() && seen.insert(state_Key(simulator.get_State())).second)
            {
                // The limit counts the initial state and is tested when a further new state turns
                // up, so a space of exactly max_states states is still searched to its end.
                if (reached.size() >= max_states)
                {
                    return "gave up after " + std::to_string(max_states) + " states";
                }
                reached.push_back({simulator.get_State(), head, step});
            }
        }
    }
    return "no plan: the goal is unreachable (" + std::to_string(reached.size()) + " states)";
}

} // namespace sMovra
