"""Multi-robot path planning on undirected graphs, with SAT-based plan optimisation.

Load or make an instance, plan it, shorten the plan with a SAT solver, check it
and draw it::

    import movra
    instance = movra.Instance.grid(32, 32, blocked=0.1, robots=40, seed=1)
    plan = movra.solve(instance, time_limit=60)
    shorter = movra.optimize(instance, plan, method="deflate", threads=4)
    movra.verify(instance, shorter)
    print(plan.makespan, "->", shorter.makespan, "lower bound", instance.lower_bound())
    shorter            # in a notebook: the picture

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
    Instance,
    InvalidPlanError,
    NoSolutionError,
    Plan,
    optimize,
    solve,
    verify,
)

__version__ = "0.1.0"

__all__ = [
    "ALGORITHMS",
    "DEFAULT_ALGORITHM",
    "ENCODINGS",
    "HEURISTICS",
    "METHODS",
    "Instance",
    "InvalidPlanError",
    "NoSolutionError",
    "Plan",
    "optimize",
    "solve",
    "verify",
]
