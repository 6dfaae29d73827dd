"""Plans through Python: every algorithm's plan as mrp solve makes it, plans
through files, what a plan tells, and faulty plans as exceptions."""

import json

import pytest

import movra


@pytest.mark.parametrize(
    "algorithm, size, robots",
    # ID searches single moves without an estimate, so it gets the smaller instance.
    [("lacam", 6, 12), ("astar", 4, 3), ("hcastar", 4, 3), ("whcastar", 4, 3), ("idastar", 4, 3), ("id", 3, 2),
     ("sat", 6, 12)],
)
def test_every_algorithm_makes_the_plan_mrp_solve_makes(folder, mrp, algorithm, size, robots):
    mrp("generate", "--width", size, "--height", size, "--blocked", 0, "--robots", robots, "--seed", 5,
        "-o", "inst.txt")
    mrp("solve", "inst.txt", "--algorithm", algorithm, "--depth-limit", 12, "-o", "by-mrp.txt")
    instance = movra.Instance.from_file("inst.txt")
    plan = movra.solve(instance, algorithm, depth_limit=12)
    movra.verify(instance, plan)
    plan.to_file("by-python.txt")
    assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text()
    assert plan.name == algorithm and plan.instance is instance
    verified = mrp("verify", "inst.txt", "by-python.txt").stdout
    assert verified == (f"valid: {plan.makespan} steps, {plan.move_count} moves, every robot reaches its goal "
                        f"(lower bound {instance.lower_bound()})\n")


def test_default_algorithm_is_the_first_of_the_table(solved):
    instance, _ = solved
    assert movra.DEFAULT_ALGORITHM == movra.ALGORITHMS[0] == "lacam"
    assert movra.solve(instance).name == movra.DEFAULT_ALGORITHM


def test_plan_file_round_trip(folder, solved):
    instance, plan = solved
    plan.to_file("sol.txt")
    read = movra.Plan.from_file("sol.txt", instance)
    assert read.name == "sol.txt"
    assert (read.makespan, read.move_count, read.sum_of_costs) == (plan.makespan, plan.move_count, plan.sum_of_costs)
    assert read.steps == plan.steps and read.paths == plan.paths


def test_paths_and_costs_replay_the_moves(solved):
    instance, plan = solved
    adjacent = {frozenset(edge) for edge in instance.edges}
    assert len(plan.paths) == instance.robot_count
    for robot, path in enumerate(plan.paths):
        assert len(path) == plan.makespan + 1
        assert path[0] == instance.starts[robot] and path[-1] == instance.goals[robot]
        assert all(a == b or frozenset((a, b)) in adjacent for a, b in zip(path, path[1:]))
    # Each robot costs the steps until it last moved.
    expected_cost = sum(max([t for t in range(1, len(path)) if path[t] != path[t - 1]], default=0)
                        for path in plan.paths)
    assert plan.sum_of_costs == expected_cost
    moved = [(robot, source, target) for step in plan.steps for robot, source, target in step]
    assert len(moved) == plan.move_count
    assert all(isinstance(point, tuple) for _, source, target in moved for point in (source, target))


def test_verify_names_the_first_illegal_move_as_mrp_does(folder, mrp, solved):
    instance, plan = solved
    instance.to_file("inst.txt")
    # Robot 1 jumps to a vertex it is not next to; then a plan that never starts.
    (folder / "bad.txt").write_text("Fine solution\nLength:1\n1 # 0 ---> 30 (0)\n")
    (folder / "short.txt").write_text("Fine solution\nLength:0\n")
    for name in ("bad.txt", "short.txt"):
        faulty = movra.Plan.from_file(name, instance)
        with pytest.raises(movra.InvalidPlanError) as error:
            movra.verify(instance, faulty)
        assert str(error.value) == mrp.error_line("verify", "inst.txt", name)
        assert isinstance(error.value, ValueError)
        # What replays the plan refuses it too; what only counts does not.
        for replay in (lambda: faulty.paths, lambda: faulty.sum_of_costs, faulty.to_svg):
            with pytest.raises(movra.InvalidPlanError):
                replay()
        assert faulty._repr_svg_() is None


def test_a_plan_of_another_instance_fails_verify(solved):
    instance, plan = solved
    other = movra.Instance.grid(6, 6, blocked=0.1, robots=6, seed=4)
    with pytest.raises(movra.InvalidPlanError):
        movra.verify(other, plan)


def test_search_without_a_plan_raises_no_solution_error():
    # Two robots that would have to swap on a path: no plan exists.
    swap = movra.Instance.from_graph([(0, 1), (1, 2)], starts=[0, 2], goals=[2, 0])
    with pytest.raises(movra.NoSolutionError) as error:
        movra.solve(swap, "astar")
    assert error.value.outcome in ("no_solution", "gave_up")
    assert str(error.value).startswith("astar ")
    assert isinstance(error.value, RuntimeError)


@pytest.mark.parametrize(
    "arguments, message",
    [
        (dict(algorithm="dijkstra"), "unknown algorithm 'dijkstra' (one of " + ", ".join(movra.ALGORITHMS) + ")"),
        (dict(heuristic="guess"), "unknown heuristic 'guess'"),
        (dict(window=0), "window must be at least 1"),
        (dict(iterations=-1), "iterations must be at least 0"),
        (dict(depth_limit=-2), "depth_limit must be at least -1"),
        (dict(time_limit=-1.0), "time_limit must be None or at least 0 seconds"),
        (dict(max_states=-5), "max_states must be None or at least 0"),
    ],
)
def test_solve_arguments_are_checked(solved, arguments, message):
    instance, _ = solved
    with pytest.raises(ValueError) as error:
        movra.solve(instance, **arguments)
    assert str(error.value).startswith(message)


def test_refinement_tells_its_proven_bound_as_mrp_does(folder, mrp):
    mrp("generate", "--width", 6, "--height", 6, "--blocked", 0, "--robots", 12, "--seed", 5, "-o", "inst.txt")
    record = json.loads(mrp("solve", "inst.txt", "--refine", "-t", 2, "--json", "-o", "sol.txt").stdout
                        .splitlines()[-1])
    instance = movra.Instance.from_file("inst.txt")
    plan = movra.solve(instance, "lacam", refine=True, time_limit=2, threads=2)
    movra.verify(instance, plan)
    for makespan, bound, gap, optimal in ((record["makespan"], record["proven_lower_bound"], record["gap"],
                                           record["proven_optimal"]),
                                          (plan.makespan, plan.proven_lower_bound, plan.gap, plan.proven_optimal)):
        assert instance.lower_bound() <= bound <= makespan
        assert gap == pytest.approx(makespan / bound, abs=1e-3)
        assert optimal == (makespan == bound)
    assert movra.solve(instance, "lacam").proven_lower_bound is None
