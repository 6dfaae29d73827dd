"""Plans and instances in other tools' files through Python: the field's
files of per-step configurations both ways and in both models, and PDDL in
both forms, as mrp writes and reads them."""

import pytest

import movra

# A 3 x 2 grid without blocked cells; four robots round its left square.
GRID = "Multirobot instance\nGrid: 3 x 2\nV =\n" + "".join(
    f"({v}:-1)[{s}:{g}:-1] @{v % 3},{v // 3}\n" for v, s, g in
    [(0, 1, 4), (1, 2, 1), (2, 0, 0), (3, 4, 3), (4, 3, 2), (5, 0, 0)]) + \
    "E =\n{0,1} (-1)\n{1,2} (-1)\n{3,4} (-1)\n{4,5} (-1)\n{0,3} (-1)\n{1,4} (-1)\n{2,5} (-1)\n"
ROTATION = "solution=\n0:(0,0),(1,0),(1,1),(0,1)\n1:(1,0),(1,1),(0,1),(0,0)\n"


def test_configurations_go_out_and_come_back_as_mrp_has_them(folder, mrp, solved):
    instance, plan = solved
    instance.to_file("inst.txt")
    plan.to_file("sol.txt")
    plan.to_configurations("by-python.solution")
    mrp("export-plan", "inst.txt", "sol.txt", "-o", "by-mrp.solution")
    assert (folder / "by-python.solution").read_text() == (folder / "by-mrp.solution").read_text()
    for model in ("multirobot", "following"):
        back = movra.Plan.from_configurations("by-mrp.solution", instance, model=model)
        movra.verify(instance, back)
        movra.verify(instance, back, model="following")
        back.to_file("by-python.txt")
        mrp("import-plan", "inst.txt", "by-mrp.solution", "--model", model, "-o", "by-mrp.txt")
        assert (folder / "by-python.txt").read_text() == (folder / "by-mrp.txt").read_text(), model


def test_rotations_are_legal_following_and_cannot_convert(folder):
    (folder / "round.txt").write_text(GRID)
    (folder / "round.solution").write_text(ROTATION)
    instance = movra.Instance.from_file("round.txt")
    for model in ("multirobot", "following"):
        with pytest.raises(movra.InvalidPlanError, match=r"robots 1, 2, 3, 4 rotate round \(1,0\)"):
            movra.Plan.from_configurations("round.solution", instance, model=model)
    (folder / "short.solution").write_text("solution=\n0:(0,0),(1,0),(1,1)\n")
    with pytest.raises(ValueError, match=r"^short.solution:2: 3 cells, the instance has 4 robots$"):
        movra.Plan.from_configurations("short.solution", instance)
    with pytest.raises(FileNotFoundError):
        movra.Plan.from_configurations("none.solution", instance)
    with pytest.raises(ValueError, match="unknown model 'loose'"):
        movra.Plan.from_configurations("round.solution", instance, model="loose")


def test_pddl_in_both_forms_is_what_mrp_writes(folder, mrp, solved):
    instance, _ = solved
    instance.to_file("inst.txt")
    reread = movra.Instance.from_file("inst.txt")
    for form in ("multirobot", "hierarchical"):
        reread.to_pddl("d.pddl", "p.pddl", form=form)
        mrp("pddl", "inst.txt", "--form", form, "--domain", "md.pddl", "--problem", "mp.pddl")
        assert (folder / "d.pddl").read_text() == (folder / "md.pddl").read_text(), form
        assert (folder / "p.pddl").read_text() == (folder / "mp.pddl").read_text(), form
        assert "(define (problem inst)" in (folder / "p.pddl").read_text()
    with pytest.raises(ValueError, match="unknown form"):
        reread.to_pddl("d.pddl", "p.pddl", form="flat")
