"""SAT-based optimisation through Python: the methods as mrp optimize runs
them, private working folders, errors, an interruption that leaves nothing
behind, and two optimisations on two threads at once."""

import threading

import pytest

import movra
from conftest import assert_nothing_left, interrupt_when, needs_minisat, slow_solver

pytestmark = needs_minisat


@pytest.mark.parametrize("method, threads", [("optimize", 1), ("deflate", 2), ("prime-shorten", 1)])
def test_methods_shorten_in_a_private_folder_and_clean_up(folder, private_tmp, solved, method, threads):
    instance, plan = solved
    shorter = movra.optimize(instance, plan, method, threads=threads, makespan_limit=8)
    movra.verify(instance, shorter)
    assert shorter.makespan <= plan.makespan and shorter.name == method
    assert list(private_tmp.iterdir()) == []
    assert not (folder / "compress").exists()


@pytest.mark.parametrize(
    "arguments",
    [dict(method="optimize", makespan_limit=8), dict(method="shorten", encoding="direct", sat_solver="builtin"),
     # The whole-instance search writes the direct formulas unless told otherwise, as in mrp.
     dict(method="optimal", sat_solver="builtin"), dict(method="optimal", threads=2)],
)
def test_optimize_gives_the_plan_mrp_optimize_gives(folder, private_tmp, mrp, solved, arguments):
    instance, plan = solved
    instance.to_file("inst.txt")
    plan.to_file("sol.txt")
    options = [word for name, value in arguments.items() for word in ("--" + name.replace("_", "-"), value)]
    mrp("optimize", "inst.txt", "sol.txt", *options, "-o", "by-mrp.txt")
    movra.optimize(instance, plan, **arguments).to_file("by-python.txt")
    assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text()
    assert list(private_tmp.iterdir()) == []


def test_solver_path_with_blanks_names_one_program(tmp_path, private_tmp, solved):
    instance, plan = solved
    (tmp_path / "my solvers").mkdir()
    (tmp_path / "my solvers" / "mini sat").symlink_to("/usr/bin/minisat")
    shorter = movra.optimize(instance, plan, "shorten", sat_solver=str(tmp_path / "my solvers" / "mini sat"))
    movra.verify(instance, shorter)


def test_optimize_faults_are_exceptions(folder, mrp, solved):
    instance, plan = solved
    instance.to_file("inst.txt")
    plan.to_file("sol.txt")
    with pytest.raises(FileNotFoundError) as error:
        movra.optimize(instance, plan, sat_solver="no-such-solver-here")
    assert str(error.value) == mrp.error_line("optimize", "inst.txt", "sol.txt", "--sat-solver", "no-such-solver-here")
    (folder / "bad.txt").write_text("Fine solution\nLength:1\n1 # 0 ---> 30 (0)\n")
    with pytest.raises(movra.InvalidPlanError, match="^bad.txt: step 0, move 0"):
        movra.optimize(instance, movra.Plan.from_file("bad.txt", instance))
    for arguments, message in [
        (dict(method="squeeze"), "unknown method 'squeeze' (one of " + ", ".join(movra.METHODS) + ")"),
        (dict(encoding="unary"), "unknown encoding 'unary' (one of " + ", ".join(movra.ENCODINGS) + ")"),
        (dict(threads=0), "threads must be from 1 to 256"),
        (dict(makespan_limit=0), "makespan_limit must be at least 1"),
        (dict(cpu_limit=-1), "cpu_limit must be None or at least 0 seconds"),
    ]:
        with pytest.raises(ValueError) as error:
            movra.optimize(instance, plan, **arguments)
        assert str(error.value) == message


def test_ctrl_c_stops_an_optimisation_and_leaves_nothing_behind(private_tmp, write_script, tmp_path, solved):
    instance, plan = solved
    solver, pids = slow_solver(write_script, tmp_path, "slow")
    interrupt_when(pids)
    with pytest.raises(KeyboardInterrupt):
        movra.optimize(instance, plan, sat_solver=str(solver))
    assert_nothing_left([pids], private_tmp)
    # The interruption is over: the next call works.
    movra.verify(instance, movra.optimize(instance, plan, "shorten"))


def test_ctrl_c_stops_optimisations_on_other_threads_too(private_tmp, write_script, tmp_path, solved):
    instance, plan = solved
    main_solver, main_pids = slow_solver(write_script, tmp_path, "main")
    other_solver, other_pids = slow_solver(write_script, tmp_path, "other")
    raised = []

    def other_call():
        try:
            movra.optimize(instance, plan, sat_solver=str(other_solver))
        except BaseException as error:  # noqa: B902 - the test wants to see exactly what came
            raised.append(type(error))

    other = threading.Thread(target=other_call)
    other.start()
    interrupt_when(main_pids, other_pids)
    with pytest.raises(KeyboardInterrupt):
        movra.optimize(instance, plan, sat_solver=str(main_solver))
    other.join()
    assert raised == [KeyboardInterrupt]
    assert_nothing_left([main_pids, other_pids], private_tmp)


def test_time_limit_returns_the_best_plan_so_far(private_tmp, write_script, tmp_path, solved):
    instance, plan = solved
    solver, pids = slow_solver(write_script, tmp_path, "slow")
    shorter = movra.optimize(instance, plan, sat_solver=str(solver), time_limit=0.5)
    movra.verify(instance, shorter)
    assert shorter.makespan <= plan.makespan
    assert_nothing_left([pids], private_tmp)


def test_two_optimisations_on_two_threads_run_at_once(private_tmp, write_script, tmp_path, solved):
    # The first solver run of each call waits (up to 300 s, however slow the
    # machine: only calls that cannot overlap take that long) until both calls
    # have begun, telling them apart by their private folders: calls that held
    # the GIL, or shared a folder, would find themselves alone.
    instance, plan = solved
    calls, log = tmp_path / "calls", tmp_path / "log"
    calls.mkdir()
    solver = write_script("meet", f"""for argument; do case "$argument" in *.cnf) cnf=$argument;; esac; done
call="{calls}/$(basename "$(dirname "$(dirname "$cnf")")")"
if [ ! -e "$call" ]; then
  touch "$call"
  waited=0
  while [ "$(ls "{calls}" | wc -l)" -lt 2 ] && [ $waited -lt 3000 ]; do sleep 0.1; waited=$((waited + 1)); done
  if [ "$(ls "{calls}" | wc -l)" -ge 2 ]; then echo met >> "{log}"; else echo alone >> "{log}"; fi
fi
exec minisat "$@"
""")
    results = {}

    def call(name):
        results[name] = movra.optimize(instance, plan, sat_solver=str(solver), makespan_limit=8)

    threads = [threading.Thread(target=call, args=(name,)) for name in ("first", "second")]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert sorted(results) == ["first", "second"]
    for result in results.values():
        movra.verify(instance, result)
    assert log.read_text().split() == ["met", "met"]
    assert list(private_tmp.iterdir()) == []
