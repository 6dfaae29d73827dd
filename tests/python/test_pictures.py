"""Pictures for notebooks: the very documents mrp render writes, inline SVG,
and pictures of general graphs at their positions."""

import xml.etree.ElementTree as ElementTree

import pytest

import movra

SVG = "{http://www.w3.org/2000/svg}"


def test_pictures_are_the_ones_mrp_render_draws(folder, mrp, solved):
    instance, plan = solved
    instance.to_file("inst.txt")
    plan.to_file("sol.txt")
    mrp("render", "inst.txt", "-o", "instance.svg")
    mrp("render", "inst.txt", "sol.txt", "-o", "plan.svg")
    mrp("render", "inst.txt", "sol.txt", "-o", "plan.html")
    read = movra.Instance.from_file("inst.txt")
    read_plan = movra.Plan.from_file("sol.txt", read)
    assert read.to_svg() == (folder / "instance.svg").read_text()
    assert read_plan.to_svg() == (folder / "plan.svg").read_text()
    assert read_plan.to_html() == (folder / "plan.html").read_text()


def test_notebooks_show_the_svg(solved):
    instance, plan = solved
    assert instance._repr_svg_() == instance.to_svg()
    assert plan._repr_svg_() == plan.to_svg()
    assert f"<title>{instance.name}: 6 robots on a 6 x 6 grid, whcastar: makespan {plan.makespan}</title>" in plan.to_svg()


def test_instances_without_positions_cannot_be_drawn(folder, mrp):
    (folder / "bare.txt").write_text("V =\n(0:-1)[1:0:-1]\n(1:-1)[0:1:-1]\nE =\n{1,0} (-1)\n")
    bare = movra.Instance.from_file("bare.txt")
    with pytest.raises(ValueError) as error:
        bare.to_svg()
    assert str(error.value) == mrp.error_line("render", "bare.txt", "-o", "bare.svg")
    assert bare._repr_svg_() is None
    graph = movra.Instance.from_graph([(0, 1)], [0], [1])
    with pytest.raises(ValueError, match="give from_graph its positions"):
        graph.to_svg()
    assert graph._repr_svg_() is None


def test_graph_picture_puts_robots_at_their_positions():
    # A T: the stem points up, so its top must be drawn highest (smallest y).
    positions = {"left": (0, 0), "middle": (1, 0), "right": (2, 0), "top": (1, 2)}
    edges = [("left", "middle"), ("middle", "right"), ("middle", "top")]
    instance = movra.Instance.from_graph(edges, starts=["top", "left"], goals=["right", "top"], positions=positions)
    assert instance.positions == [(0.0, 0.0), (1.0, 0.0), (2.0, 0.0), (1.0, 2.0)]
    plan = movra.solve(instance, "astar")
    root = ElementTree.fromstring(plan.to_svg())
    assert root.find(SVG + "title").text == f"graph: 2 robots on a graph of 4 vertices, astar: makespan {plan.makespan}"
    starts = {c.get("id"): (float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")}
    assert set(starts) == {"start-1", "start-2"}
    top, left = starts["start-1"], starts["start-2"]
    assert top[1] < left[1] and top[0] > left[0]
    goals = {r.get("id") for r in root.iter(SVG + "rect") if r.get("id")}
    assert goals == {"goal-1", "goal-2"}
    for robot, path in enumerate(plan.paths, start=1):
        polyline = root.find(f".//{SVG}polyline[@id='path-{robot}']")
        moves = sum(1 for a, b in zip(path, path[1:]) if a != b)
        assert len(polyline.get("points").split()) == moves + 1
    assert instance._repr_svg_() == instance.to_svg()
    with pytest.raises(ValueError):
        plan.to_html()
