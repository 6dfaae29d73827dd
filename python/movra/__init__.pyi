"""Multi-robot path planning on undirected graphs, with SAT-based plan optimisation."""

import os
from typing import Any, Hashable, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

__version__: str

PathLike = Union[str, bytes, os.PathLike]
# A vertex as an instance names it: (column, row) on a grid, the caller's own
# vertex for from_graph instances, the vertex id otherwise.
Point = Any

ALGORITHMS: Tuple[str, ...]
DEFAULT_ALGORITHM: str
HEURISTICS: Tuple[str, ...]
METHODS: Tuple[str, ...]
OBJECTIVES: Tuple[str, ...]
ENCODINGS: Tuple[str, ...]

class InvalidPlanError(ValueError):
    """A plan breaks the rules of its instance; the message names the first faulty move."""

class NoSolutionError(RuntimeError):
    """A search ended without a plan."""

    outcome: str
    """Why: "no_solution", "gave_up", "time_limit" or "state_limit"."""

class Instance:
    """A multi-robot path-planning problem: a graph, the robots' starts and goals."""

    name: str
    """Shown in picture titles: the file name, or how it was made."""

    @staticmethod
    def from_file(path: PathLike) -> Instance:
        """Read an instance file of the toolkit (as `mrp generate` and `mrp import` write them)."""
    @staticmethod
    def from_movingai(map: PathLike, scen: PathLike, agents: Optional[int] = None) -> Instance:
        """Import a benchmark grid map and the first `agents` agents of a scenario (all for None)."""
    @staticmethod
    def grid(
        width: int = 32, height: int = 32, blocked: float = 0.1, robots: int = 10, seed: int = 1
    ) -> Instance:
        """A random 4-connected grid instance, as `mrp generate` makes it from the same arguments."""
    @staticmethod
    def from_graph(
        edges: Iterable[Tuple[Hashable, Hashable]],
        starts: Iterable[Hashable],
        goals: Iterable[Hashable],
        positions: Optional[Union[Mapping[Hashable, Sequence[float]], Sequence[Sequence[float]]]] = None,
    ) -> Instance:
        """An instance on any undirected graph, e.g. from a networkx graph's edges()."""
    def to_file(self, path: PathLike) -> None:
        """Write the instance file that Instance.from_file and mrp read."""
    def to_pddl(self, domain: PathLike, problem: PathLike, form: str = "multirobot", name: Optional[str] = None) -> None:
        """Write a PDDL domain and problem; form "hierarchical" has the robots as agents (mrp pddl)."""
    def lower_bound(self) -> int:
        """The largest distance of a robot from its goal: no plan has a smaller makespan."""
    def to_svg(self) -> str:
        """The SVG picture `mrp render` draws (grids, and graphs with positions)."""
    def to_html(self) -> str:
        """The self-contained HTML page `mrp render` writes (grids only)."""
    def _repr_svg_(self) -> Optional[str]: ...
    @property
    def robot_count(self) -> int: ...
    @property
    def vertex_count(self) -> int: ...
    @property
    def edge_count(self) -> int: ...
    @property
    def is_grid(self) -> bool: ...
    @property
    def width(self) -> Optional[int]:
        """Columns of the grid; None for other graphs."""
    @property
    def height(self) -> Optional[int]:
        """Rows of the grid; None for other graphs."""
    @property
    def starts(self) -> List[Point]:
        """Each robot's start, robot 1 first."""
    @property
    def goals(self) -> List[Point]:
        """Each robot's goal, robot 1 first."""
    @property
    def vertices(self) -> List[Point]:
        """Every vertex, by id."""
    @property
    def edges(self) -> List[Tuple[Point, Point]]:
        """Every edge as a pair of vertices."""
    @property
    def positions(self) -> Optional[List[Tuple[float, float]]]:
        """The (x, y) of each vertex by id, as given to from_graph; None without."""

class Plan:
    """A plan for an instance: per time step, moves of robots along one edge each."""

    name: str
    """Shown in picture titles: the file name, or what made the plan."""

    @staticmethod
    def from_file(path: PathLike, instance: Instance) -> Plan:
        """Read a solution file (as `mrp solve` writes them) as a plan of the instance."""
    def to_file(self, path: PathLike) -> None:
        """Write the solution file that Plan.from_file and mrp read."""
    @staticmethod
    def from_configurations(path: PathLike, instance: Instance, model: str = "multirobot") -> Plan:
        """Read the field's file of per-step configurations, re-timed ("multirobot") or as it is ("following")."""
    def to_configurations(self, path: PathLike) -> None:
        """Write the plan as the field's file of per-step configurations (mrp export-plan)."""
    @property
    def instance(self) -> Instance: ...
    @property
    def makespan(self) -> int:
        """Number of time steps."""
    @property
    def move_count(self) -> int: ...
    @property
    def proven_lower_bound(self) -> Optional[int]:
        """The makespan no plan can beat, as solve's refinement proved it; None where none was."""
    @property
    def gap(self) -> Optional[float]:
        """makespan / proven_lower_bound; None without a proven bound."""
    @property
    def proven_optimal(self) -> Optional[bool]:
        """Whether no plan is shorter (or cheaper, for a cost objective): as the SAT search found, else True at
        the lower bound, else None."""
    @property
    def certified_by(self) -> Optional[str]:
        """With certify=True: the second solver that confirmed the optimality proof, else None."""
    @property
    def objective(self) -> Optional[str]:
        """What the SAT search that made the plan minimised; None for other plans."""
    @property
    def sum_of_costs_lower_bound(self) -> Optional[int]:
        """The sum of the robots' distances, where a cost objective made the plan."""
    @property
    def proven_sum_of_costs(self) -> Optional[int]:
        """The least sum of costs the objective allows, where the SAT search proved it."""
    @property
    def sum_of_costs(self) -> int:
        """Over all robots, the steps until each one's last move."""
    @property
    def paths(self) -> List[List[Point]]:
        """Per robot where it stands after 0, 1, ..., makespan steps."""
    @property
    def vertex_paths(self) -> List[List[int]]:
        """The paths as vertex ids."""
    @property
    def steps(self) -> List[List[Tuple[int, Point, Point]]]:
        """Per time step its moves as (robot, from, to)."""
    def to_svg(self) -> str:
        """The SVG picture `mrp render` draws of the instance and this plan."""
    def to_html(self) -> str:
        """The HTML page `mrp render` writes, which plays the plan (grids only)."""
    def _repr_svg_(self) -> Optional[str]: ...

def solve(
    instance: Instance,
    algorithm: Optional[str] = None,
    *,
    time_limit: Optional[float] = None,
    max_states: Optional[int] = None,
    heuristic: str = "distance",
    window: int = 32,
    iterations: int = 10000,
    depth_limit: int = 64,
    seed: int = 0,
    refine: bool = False,
    sat_solver: str = "builtin",
    corridor: int = 6,
    threads: int = 1,
    cpu_limit: Optional[int] = None,
    max_makespan: int = 1000,
    certify: bool = False,
    objective: str = "makespan",
    memory_limit: Optional[int] = None,
    verbose: bool = False,
) -> Plan:
    """Plan the instance with a search algorithm (None: DEFAULT_ALGORITHM; "sat": the optimal makespan)."""

def optimize(
    instance: Instance,
    plan: Plan,
    method: str = "optimize",
    *,
    threads: int = 1,
    sat_solver: str = "builtin",
    encoding: Optional[str] = None,
    makespan_limit: int = 6,
    corridor: int = 6,
    cpu_limit: Optional[int] = None,
    time_limit: Optional[float] = None,
    objective: str = "makespan",
    verbose: bool = False,
    certify: bool = False,
    memory_limit: Optional[int] = None,
) -> Plan:
    """Shorten a valid plan with a SAT solver ("builtin" or a program); the result is never longer."""

def verify(instance: Instance, plan: Plan, model: str = "multirobot") -> None:
    """Check the plan move by move; raises InvalidPlanError naming the first illegal move."""
