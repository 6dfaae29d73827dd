"""The community's grid benchmark, when it lies beside the repository: every
map imports as mrp imports it, and every plan found verifies."""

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
