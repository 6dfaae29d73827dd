"""Multi-robot path planning on undirected graphs, with SAT-based plan optimisation.

Load or make an instance, plan it, make the plan optimal with a SAT solver,
check it and draw it::

    import movra
    instance = movra.Instance.grid(32, 32, blocked=0.1, robots=40, seed=1)
    plan = movra.solve(instance, time_limit=60)
    best = movra.optimize(instance, plan, method="optimal", sat_solver="builtin")
    movra.verify(instance, best)
    print(plan.makespan, "->", best.makespan, "proven optimal:", best.proven_optimal)
    best               # in a notebook: the picture

movra.solve(instance, "sat") finds the optimal makespan straight away.

Long calls (solve, optimize) release the GIL and stop on Ctrl-C with
KeyboardInterrupt, leaving no solver process or working file behind. Errors
carry the one-line messages of the `mrp` command line.
"""

from ._movra import (
    ALGORITHMS,
    DEFAULT_ALGORITHM,
    ENCODINGS,
    HEURISTICS,
    METHODS,
    OBJECTIVES,
    Instance,
    InvalidPlanError,
    NoSolutionError,
    Plan,
    __version__,
    optimize,
    solve,
    verify,
)

__all__ = [
    "ALGORITHMS",
    "DEFAULT_ALGORITHM",
    "ENCODINGS",
    "HEURISTICS",
    "METHODS",
    "OBJECTIVES",
    "Instance",
    "InvalidPlanError",
    "NoSolutionError",
    "Plan",
    "optimize",
    "solve",
    "verify",
]
