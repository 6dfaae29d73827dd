"""Instances through Python: the same files as mrp writes, graphs from edge
lists, and reader errors as exceptions carrying mrp's messages."""

import pytest

import movra

TINY_MAP = "type octile\nheight 3\nwidth 4\nmap\n....\n.@@.\n....\n"
TINY_SCENARIO = "version 1\n0\ttiny.map\t4\t3\t0\t0\t3\t2\t5\n0\ttiny.map\t4\t3\t3\t0\t0\t2\t5\n"


def test_grid_is_the_instance_mrp_generates(folder, mrp):
    mrp("generate", "--width", 12, "--height", 9, "--robots", 5, "--seed", 7, "-o", "by-mrp.txt")
    movra.Instance.grid(12, 9, robots=5, seed=7).to_file("by-python.txt")
    movra.Instance.grid(12, 9, robots=5, seed=8).to_file("other-seed.txt")
    assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text()
    assert (folder / "other-seed.txt").read_text() != (folder / "by-mrp.txt").read_text()


def test_movingai_import_is_the_instance_mrp_imports(folder, mrp):
    (folder / "tiny.map").write_text(TINY_MAP)
    (folder / "tiny.scen").write_text(TINY_SCENARIO)
    mrp("import", "tiny.map", "tiny.scen", "-o", "by-mrp.txt")
    instance = movra.Instance.from_movingai("tiny.map", folder / "tiny.scen")
    instance.to_file("by-python.txt")
    assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text()
    # Ten free cells; robots named by (column, row).
    assert (instance.width, instance.height, instance.vertex_count) == (4, 3, 10)
    assert instance.starts == [(0, 0), (3, 0)]
    assert instance.goals == [(3, 2), (0, 2)]
    assert movra.Instance.from_movingai("tiny.map", "tiny.scen", agents=1).robot_count == 1


def test_instance_file_round_trip(folder):
    made = movra.Instance.grid(7, 5, blocked=0.2, robots=4, seed=11)
    made.to_file("inst.txt")
    read = movra.Instance.from_file("inst.txt")
    assert read.name == "inst.txt"
    for attribute in ("width", "height", "vertex_count", "starts", "goals", "vertices"):
        assert getattr(read, attribute) == getattr(made, attribute), attribute
    # The file writes each edge's ends the other way round.
    assert [set(edge) for edge in read.edges] == [set(edge) for edge in made.edges]
    assert read.lower_bound() == made.lower_bound()


def test_graph_from_an_edge_list_keeps_the_callers_vertices():
    # A "networkx-like" edge view: any iterable of pairs, any hashable vertices.
    corridor = ["a", "b", "c", "d"]
    edges = ((u, v) for u, v in zip(corridor, corridor[1:]))
    instance = movra.Instance.from_graph(list(edges) + [("b", "pocket")], starts=["a", "d"], goals=["d", "a"])
    assert not instance.is_grid and instance.width is None and instance.positions is None
    assert instance.vertices == ["a", "b", "c", "d", "pocket"]
    assert instance.edges == [("a", "b"), ("b", "c"), ("c", "d"), ("b", "pocket")]
    assert instance.lower_bound() == 3
    plan = movra.solve(instance, "astar")
    movra.verify(instance, plan)
    assert plan.paths[0][0] == "a" and plan.paths[0][-1] == "d"
    assert "pocket" in plan.paths[0] + plan.paths[1]
    assert [[instance.vertices[v] for v in path] for path in plan.vertex_paths] == plan.paths


@pytest.mark.parametrize(
    "edges, starts, goals, positions, message",
    [
        ([(0, 1), (1, 1)], [0], [1], None, "edge 1 is a loop at 1"),
        ([(0, 1), (1, 2), (1, 0)], [0], [2], None, "edge 2 repeats the edge (1, 0)"),
        ([(0, 1), (1, 2, 3)], [0], [1], None, "edge 1 is not a pair of vertices: (1, 2, 3)"),
        ([(0, 1), 7], [0], [1], None, "edge 1 is not a pair of vertices: 7"),
        ([(0, 1), (1, 2)], [0, 0], [1, 2], None, "robots 1 and 2 start on the same vertex 0"),
        ([(0, 1), (1, 2)], [0, 1], [2, 2], None, "robots 1 and 2 end on the same vertex 2"),
        ([(0, 1), (1, 2)], [0, 1], [2], None, "2 starts but 1 goals"),
        ([(0, 1)], [0], [1], {0: (0, 0)}, "positions has no entry for the vertex 1"),
        ([(0, 1)], [0], [1], {0: (0, 0), 1: "far"}, "the position of the vertex 1 is not (x, y): 'far'"),
        ([(0, 1)], [0], [1], [(0, 0), (1, float("nan"))], "the position of the vertex 1 is not finite"),
    ],
)
def test_graph_faults_are_value_errors(edges, starts, goals, positions, message):
    with pytest.raises(ValueError) as error:
        movra.Instance.from_graph(edges, starts, goals, positions)
    assert str(error.value).startswith(message)


BAD_FILES = {
    "edges.txt": "V =\n(0:-1)[1:0:-1]\n(1:-1)[0:1:-1]\nE =\n{1,7} (-1)\n",
    "robots.txt": "V =\n(0:-1)[1:0:-1]\n(1:-1)[0:2:-1]\nE =\n{1,0} (-1)\n",
    "truncated.txt": "Fine solution\nLength:3\n1 # 0 ---> 1 (0)\n",
    "ragged.map": "type octile\nheight 2\nwidth 3\nmap\n...\n..\n",
    "tiny.map": "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n",
    "blocked.scen": "version 1\n0\ttiny.map\t3\t2\t0\t0\t1\t1\t3\n",
    "ok.scen": "version 1\n0\ttiny.map\t3\t2\t0\t0\t2\t1\t3\n",
}


@pytest.mark.parametrize(
    "mrp_arguments, load, error_type",
    [
        (["solve", "missing.txt"], lambda: movra.Instance.from_file("missing.txt"), FileNotFoundError),
        (["solve", "edges.txt"], lambda: movra.Instance.from_file("edges.txt"), ValueError),
        (["solve", "robots.txt"], lambda: movra.Instance.from_file("robots.txt"), ValueError),
        (["verify", "inst.txt", "truncated.txt"],
         lambda: movra.Plan.from_file("truncated.txt", movra.Instance.from_file("inst.txt")), ValueError),
        (["verify", "inst.txt", "missing.txt"],
         lambda: movra.Plan.from_file("missing.txt", movra.Instance.from_file("inst.txt")), FileNotFoundError),
        (["import", "ragged.map", "ok.scen"], lambda: movra.Instance.from_movingai("ragged.map", "ok.scen"),
         ValueError),
        (["import", "tiny.map", "blocked.scen"], lambda: movra.Instance.from_movingai("tiny.map", "blocked.scen"),
         ValueError),
        (["import", "tiny.map", "ok.scen", "--agents", 2],
         lambda: movra.Instance.from_movingai("tiny.map", "ok.scen", agents=2), ValueError),
        (["import", "nothere.map", "ok.scen"], lambda: movra.Instance.from_movingai("nothere.map", "ok.scen"),
         FileNotFoundError),
    ],
)
def test_reader_errors_carry_mrps_message(folder, mrp, mrp_arguments, load, error_type):
    for name, text in BAD_FILES.items():
        (folder / name).write_text(text)
    movra.Instance.grid(6, 6, robots=2, seed=3).to_file("inst.txt")
    with pytest.raises(error_type) as error:
        load()
    assert str(error.value) == mrp.error_line(*mrp_arguments)


def test_grid_arguments_are_checked(mrp, folder):
    with pytest.raises(ValueError, match="blocked must be a share from 0 to 1"):
        movra.Instance.grid(4, 4, blocked=1.5)
    with pytest.raises(ValueError) as error:
        movra.Instance.grid(2, 2, blocked=0, robots=5)
    assert str(error.value) == "grid 2 x 2: more robots than free cells in the grid's largest region"
    assert mrp.error_line("generate", "--width", 2, "--height", 2, "--blocked", 0, "--robots", 5,
                          "-o", "d.txt") == "d.txt: more robots than free cells in the grid's largest region"
