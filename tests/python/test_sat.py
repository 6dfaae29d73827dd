"""The optimal SAT search through Python: solve(..., "sat") and
optimize(..., "optimal") against breadth-first optima with the linked solver
and with minisat, what proven_optimal tells, unreadable solver answers, an
interrupted search, and the ways a search ends without a plan."""

import itertools
import re
import shutil

import pytest

import movra
from conftest import assert_nothing_left, interrupt_when, slow_solver

SOLVERS = ["builtin", pytest.param("minisat", marks=pytest.mark.skipif(shutil.which("minisat") is None,
                                                                        reason="minisat is not on PATH"))]


def breadth_first_makespan(instance):
    """The fewest steps by a search over whole arrangements. In a step robots
    wait or move along an edge into a vertex that was empty before the step,
    never two into one vertex."""
    neighbours = {vertex: set() for vertex in instance.vertices}
    for a, b in instance.edges:
        neighbours[a].add(b)
        neighbours[b].add(a)
    start, goal = tuple(instance.starts), tuple(instance.goals)
    seen, frontier, steps = {start}, [start], 0
    while goal not in seen:
        following = []
        for arrangement in frontier:
            occupied = set(arrangement)
            choices = [[at] + [n for n in neighbours[at] if n not in occupied] for at in arrangement]
            for successor in itertools.product(*choices):
                if len(set(successor)) == len(successor) and successor not in seen:
                    seen.add(successor)
                    following.append(successor)
        assert following, "no plan exists"
        frontier, steps = following, steps + 1
    return steps


def swap_with_pocket():
    # Two robots change ends of a path with a pocket at the middle: lower bound 2.
    return movra.Instance.from_graph([(0, 1), (1, 2), (1, 3)], starts=[0, 2], goals=[2, 0])


INSTANCES = [
    ("swap with a pocket", swap_with_pocket),
    ("4x4, 3 robots", lambda: movra.Instance.grid(4, 4, blocked=0, robots=3, seed=2)),
    ("5x4 blocked, 3 robots", lambda: movra.Instance.grid(5, 4, blocked=0.2, robots=3, seed=6)),
    ("3x3, 4 robots", lambda: movra.Instance.grid(3, 3, blocked=0, robots=4, seed=1)),
]


@pytest.mark.parametrize("sat_solver", SOLVERS)
def test_sat_finds_and_proves_the_breadth_first_optimum(private_tmp, sat_solver):
    above_bound = 0
    for label, make in INSTANCES:
        instance = make()
        optimum = breadth_first_makespan(instance)
        above_bound += optimum > instance.lower_bound()
        solved = movra.solve(instance, "sat", sat_solver=sat_solver)
        movra.verify(instance, solved)
        assert (solved.makespan, solved.proven_optimal, solved.name) == (optimum, True, "sat"), label
        # The optimal method comes down to it from another planner's plan.
        longer = movra.solve(instance, "lacam")
        improved = movra.optimize(instance, longer, "optimal", sat_solver=sat_solver, threads=2)
        movra.verify(instance, improved)
        assert (improved.makespan, improved.proven_optimal) == (optimum, True), label
    # The proofs below the optimum must be exercised, not only the easy case.
    assert above_bound >= 2
    assert list(private_tmp.iterdir()) == []


def test_proven_optimal_says_what_is_known(folder, private_tmp):
    swap = swap_with_pocket()
    planned = movra.solve(swap, "lacam")
    assert planned.makespan > swap.lower_bound() and planned.proven_optimal is None
    at_bound = movra.Instance.grid(4, 4, blocked=0, robots=1, seed=3)
    cases = [
        # Whatever made it, a plan as short as the lower bound is optimal.
        (movra.solve(at_bound, "astar"), True),
        # Out of time before the first SAT answer: the input, not proven.
        (movra.optimize(swap, planned, "optimal", sat_solver="builtin", time_limit=0), False),
        # A window method tells nothing beyond the lower bound.
        (movra.optimize(swap, planned, "shorten", sat_solver="builtin"), None),
    ]
    for plan, proven in cases:
        assert plan.proven_optimal is proven, plan.name
    planned.to_file("planned.txt")
    assert movra.Plan.from_file("planned.txt", swap).proven_optimal is None
    (folder / "bad.txt").write_text("Fine solution\nLength:0\n")
    assert movra.Plan.from_file("bad.txt", swap).proven_optimal is None


def test_searches_without_a_plan_raise_no_solution_error():
    apart = movra.Instance.from_graph([(0, 1), (2, 3)], starts=[0], goals=[3])
    cases = [
        (apart, dict(), "no_solution", "sat proved that no plan exists"),
        (swap_with_pocket(), dict(max_makespan=5), "gave_up", "sat found no plan within max_makespan 5"),
        (swap_with_pocket(), dict(time_limit=0), "time_limit", "sat reached the time limit without a plan"),
    ]
    for instance, arguments, outcome, message in cases:
        with pytest.raises(movra.NoSolutionError) as error:
            movra.solve(instance, "sat", **arguments)
        assert (error.value.outcome, str(error.value)) == (outcome, message)


def test_sat_arguments_are_checked(folder, mrp, solved):
    instance, plan = solved
    instance.to_file("inst.txt")
    with pytest.raises(FileNotFoundError) as error:
        movra.solve(instance, "sat", sat_solver="no-such-solver-here")
    assert str(error.value) == mrp.error_line("solve", "inst.txt", "--algorithm", "sat", "--sat-solver",
                                              "no-such-solver-here")
    solve = lambda **arguments: movra.solve(instance, "sat", **arguments)  # noqa: E731
    optimize = lambda **arguments: movra.optimize(instance, plan, "optimal", **arguments)  # noqa: E731
    for call, arguments, message in [
        (solve, dict(threads=0), "threads must be from 1 to 256"),
        (solve, dict(corridor=-2), "corridor must be at least -1 (full formula only)"),
        (solve, dict(cpu_limit=-1), "cpu_limit must be None or at least 0 seconds"),
        (solve, dict(max_makespan=-1), "max_makespan must be at least 0"),
        (optimize, dict(corridor=-2), "corridor must be at least -1 (full formula only)"),
        (solve, dict(memory_limit=0), "memory_limit must be None or from 1 to 16777216 MiB"),
        (optimize, dict(memory_limit=16777217), "memory_limit must be None or from 1 to 16777216 MiB"),
    ]:
        with pytest.raises(ValueError) as error:
            call(**arguments)
        assert str(error.value) == message


def test_memory_limit_holds_the_searches_as_mrp_s_does(folder, mrp):
    # Too little memory: solve gives up as mrp does, optimal keeps the plan unproven; enough decides.
    instance = movra.Instance.grid(16, 16, blocked=0.1, robots=40, seed=1)
    instance.to_file("inst.txt")
    with pytest.raises(movra.NoSolutionError) as error:
        movra.solve(instance, "sat", memory_limit=1)
    line = mrp.error_line("solve", "inst.txt", "--algorithm", "sat", "--memory-limit", 1, "-q")
    assert error.value.outcome == "gave_up"
    assert str(error.value).split("no plan: ")[1] == line.split("no plan found: ")[1]
    # A plan one step above the bound: lacam's, every move a step later.
    movra.solve(instance, "lacam").to_file("plan.txt")
    text = (folder / "plan.txt").read_text()
    (folder / "late.txt").write_text(re.sub(r"\((\d+)\)$", lambda step: f"({int(step[1]) + 1})", text, flags=re.M))
    planned = movra.Plan.from_file("late.txt", instance)
    assert planned.makespan > instance.lower_bound()
    kept = movra.optimize(instance, planned, "optimal", memory_limit=1)
    assert (kept.makespan, kept.proven_optimal) == (planned.makespan, False)
    best = movra.optimize(instance, planned, "optimal", memory_limit=2048)
    assert (best.makespan, best.proven_optimal) == (instance.lower_bound(), True)


def test_memory_limit_stops_the_configuration_search_as_mrp_s_does(folder, mrp):
    # Fifteen robots on the 4x4 grid, the first two exchanged: no plan, and too many arrangements to try.
    edges = [(v, v + 1) for v in range(16) if v % 4 < 3] + [(v, v + 4) for v in range(12)]
    goals = [1, 0] + list(range(2, 15))
    puzzle = movra.Instance.from_graph(edges, starts=list(range(15)), goals=goals)
    puzzle.to_file("inst.txt")
    with pytest.raises(MemoryError) as error:
        movra.solve(puzzle, "lacam", memory_limit=1)
    assert str(error.value) == "out of memory (limit 1 MiB, memory_limit)"
    line = mrp.error_line("solve", "inst.txt", "--algorithm", "lacam", "--memory-limit", 1, "-q")
    assert line == "inst.txt: out of memory (limit 1 MiB, --memory-limit)"


def same_but_for_the_command(message, expected):
    def general(line):
        return re.sub(r"cannot be read: '.*' wrote", "cannot be read: 'command' wrote", line.split(" (for cadical")[0])

    return general(message) == general(expected)


def answering_solver(write_script, tmp_path, answer):
    """A solver that logs its calls and writes answer into its result file."""
    log = tmp_path / "calls.log"
    return write_script("answer.sh", f'for result; do :; done\necho "$*" >> "{log}"\n{answer}\n'), log


@pytest.mark.parametrize(
    "answer, shown",
    [('echo "s SATISFIABLE" > "$result"', 'wrote "s SATISFIABLE\\n" into its result file'),
     ("printf 'sat\\001' > \"$result\"", 'wrote "sat\\x01" into its result file'),
     ("true", "wrote no result file")],
)
def test_an_unreadable_answer_stops_at_once_with_mrp_s_message(folder, private_tmp, mrp, write_script, tmp_path,
                                                                solved, answer, shown):
    instance, plan = solved
    instance.to_file("inst.txt")
    plan.to_file("sol.txt")
    solver, log = answering_solver(write_script, tmp_path, answer)
    calls = [
        (lambda: movra.solve(instance, "sat", sat_solver=str(solver)), ("solve", "inst.txt", "--algorithm", "sat")),
        (lambda: movra.optimize(instance, plan, "optimal", sat_solver=str(solver)),
         ("optimize", "inst.txt", "sol.txt", "--method", "optimal")),
        (lambda: movra.optimize(instance, plan, "shorten", sat_solver=str(solver)),
         ("optimize", "inst.txt", "sol.txt", "--method", "shorten")),
    ]
    for call, command in calls:
        log.unlink(missing_ok=True)
        with pytest.raises(RuntimeError) as error:
            call()
        assert len(log.read_text().splitlines()) == 1, "asked again after an unreadable answer"
        # As mrp's line, but for the working files' names and the option the hint names.
        message = str(error.value)
        expected = mrp.error_line(*command, "-q", "--sat-solver", solver, "-o", "out.txt")
        assert same_but_for_the_command(message, expected), (message, expected)
        assert message.startswith(f"{solver}: the SAT solver's answer cannot be read: '{solver} ")
        assert shown in message
        assert message.endswith('(for cadical use sat_solver="tools/cadical-as-minisat.sh")')
        assert list(private_tmp.iterdir()) == []


def test_ctrl_c_stops_a_sat_search_and_leaves_nothing_behind(private_tmp, write_script, tmp_path):
    instance = movra.Instance.grid(6, 6, blocked=0.1, robots=6, seed=3)
    solver, pids = slow_solver(write_script, tmp_path, "slow")
    interrupt_when(pids)
    with pytest.raises(KeyboardInterrupt):
        movra.solve(instance, "sat", sat_solver=str(solver), threads=2)
    assert_nothing_left([pids], private_tmp)
    movra.verify(instance, movra.solve(instance, "sat"))


def test_certify_catches_a_solver_that_calls_everything_unsatisfiable(private_tmp, write_script, tmp_path):
    instance = swap_with_pocket()
    optimum = breadth_first_makespan(instance)
    # The optimal swap two steps late: makespan 8 (the length line counts moves).
    late_file = tmp_path / "late.txt"
    late_file.write_text("Fine solution\nLength:6\n1 # 0 ---> 1 (2)\n1 # 1 ---> 3 (3)\n2 # 2 ---> 1 (4)\n"
                         "2 # 1 ---> 0 (5)\n1 # 3 ---> 1 (6)\n1 # 1 ---> 2 (7)\n")
    late = movra.Plan.from_file(str(late_file), instance)
    movra.verify(instance, late)
    liar = write_script("liar", 'for last; do :; done\necho UNSAT > "$last"\n')
    believed = movra.optimize(instance, late, "optimal", sat_solver=str(liar))
    assert (believed.makespan, believed.proven_optimal, believed.certified_by) == (optimum + 2, True, None)
    for sat_solver, certifier in [(str(liar), "builtin"), ("builtin", "minisat")]:
        certified = movra.optimize(instance, late, "optimal", sat_solver=sat_solver, certify=True)
        assert (certified.makespan, certified.proven_optimal, certified.certified_by) == (optimum, True, certifier)
        movra.verify(instance, certified)
    solved = movra.solve(instance, "sat", certify=True)
    assert (solved.makespan, solved.certified_by) == (optimum, "minisat")
