"""The community's grid benchmark, when it lies beside the repository: every
map imports as mrp imports it, every plan found verifies, and the SAT search
reaches the known optima."""

import pytest

import movra
from conftest import benchmark_root

ROOT = benchmark_root()
MAPS = sorted(path.stem for path in (ROOT / "maps").glob("*.map")) if (ROOT / "maps").is_dir() else []


@pytest.mark.skipif(not MAPS, reason=f"no benchmark folder at {ROOT}")
def test_benchmark_maps_import_solve_and_verify(folder, mrp):
    # WHCA* is incomplete: on dense or maze-like maps a window can fail. Each
    # map gets a few window sizes; every plan found must verify.
    unsolved = []
    for name in MAPS:
        map_file, scenario = ROOT / "maps" / f"{name}.map", ROOT / "scens" / f"{name}-random-1.scen"
        instance = movra.Instance.from_movingai(map_file, scenario, agents=20)
        mrp("import", map_file, scenario, "--agents", 20, "-o", "by-mrp.txt")
        instance.to_file("by-python.txt")
        assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text(), name
        for window in (32, 64):
            try:
                plan = movra.solve(instance, "whcastar", window=window)
            except movra.NoSolutionError as error:
                assert error.outcome == "gave_up", name
                continue
            movra.verify(instance, plan)
            assert plan.makespan >= instance.lower_bound()
            break
        else:
            unsolved.append(name)
    for name in unsolved:
        print(f"WHCA* found no plan for {name} with 20 agents")
    assert len(unsolved) * 2 <= len(MAPS)


# Optima the SAT search proved on this benchmark (the first N agents of
# <map>-random-1.scen); on empty-8-8 the optimum lies above the lower bound.
KNOWN_OPTIMA = [("empty-8-8", 20, 8, 9), ("maze-32-32-2", 5, 69, 69), ("room-32-32-4", 10, 45, 45)]


@pytest.mark.skipif(not MAPS, reason=f"no benchmark folder at {ROOT}")
@pytest.mark.parametrize("name, agents, bound, optimum", KNOWN_OPTIMA)
def test_sat_reaches_the_known_optima(name, agents, bound, optimum):
    instance = movra.Instance.from_movingai(ROOT / "maps" / f"{name}.map", ROOT / "scens" / f"{name}-random-1.scen",
                                            agents=agents)
    plan = movra.solve(instance, "sat")
    movra.verify(instance, plan)
    assert (instance.lower_bound(), plan.makespan, plan.proven_optimal) == (bound, optimum, True)
