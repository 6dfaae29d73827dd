#!/usr/bin/env python3
"""Solve the community's grid benchmark with movra, make every plan optimal
with a SAT solver and print a table; then do the same on a roadmap, a general
graph that grid-only tools cannot take.

    python3 examples/benchmark.py /work/shared/benchmarks/movingai --agents 20
    python3 examples/benchmark.py BENCHMARK --maps room-32-32-4 maze-32-32-2 --method deflate --sat-solver minisat

A template: change `experiment` to measure something else, `instances` to run
other problems. Ctrl-C stops the run and prints the rows done so far.
"""

import argparse
import math
import pathlib
import random
import sys
import time

import movra


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("benchmark", type=pathlib.Path, help="folder holding maps/ and scens/")
    parser.add_argument("--agents", type=int, default=20, help="first agents of each scenario (default 20)")
    parser.add_argument("--scenario", type=int, default=1, help="which random scenario, 1 to 5 (default 1)")
    parser.add_argument("--maps", nargs="*", help="map names to run (default: every map)")
    parser.add_argument("--algorithm", default=movra.DEFAULT_ALGORITHM, choices=movra.ALGORITHMS)
    parser.add_argument("--method", default="optimal", choices=movra.METHODS, help="optimisation method")
    parser.add_argument("--threads", type=int, default=1, help="optimisation threads")
    parser.add_argument("--sat-solver", default="builtin", help="builtin, or a SAT solver program")
    parser.add_argument("--time-limit", type=float, default=60, help="seconds per solve and per optimisation")
    parser.add_argument("--svg", type=pathlib.Path, help="folder to write each optimised plan's picture into")
    return parser.parse_args()


def instances(arguments):
    """(name, instance) pairs: the benchmark maps, then a roadmap. A map whose
    scenario has fewer agents than asked for is left out."""
    maps = sorted(path.stem for path in (arguments.benchmark / "maps").glob("*.map"))
    for name in arguments.maps or maps:
        scenario = arguments.benchmark / "scens" / f"{name}-random-{arguments.scenario}.scen"
        try:
            yield name, movra.Instance.from_movingai(arguments.benchmark / "maps" / f"{name}.map", scenario,
                                                     agents=arguments.agents)
        except ValueError as error:
            print(f"left out: {error}", file=sys.stderr)
    yield "roadmap", roadmap(robots=min(arguments.agents, 12))


def roadmap(robots, seed=1):
    """A random roadmap: points in the unit square joined to near neighbours
    (a networkx graph's edges() would do just as well)."""
    generator = random.Random(seed)
    points = {f"p{index}": (generator.random(), generator.random()) for index in range(80)}
    names = sorted(points)
    edges = [(a, b) for i, a in enumerate(names) for b in names[i + 1:] if math.dist(points[a], points[b]) < 0.2]
    # Robots go between vertices of the largest connected part.
    neighbours = {name: set() for name in names}
    for a, b in edges:
        neighbours[a].add(b)
        neighbours[b].add(a)
    largest = max((component(name, neighbours) for name in names), key=len)
    starts = generator.sample(sorted(largest), robots)
    goals = generator.sample(sorted(largest), robots)
    instance = movra.Instance.from_graph(edges, starts, goals, positions=points)
    instance.name = "roadmap"
    return instance


def component(start, neighbours):
    seen, frontier = {start}, [start]
    while frontier:
        for neighbour in neighbours[frontier.pop()] - seen:
            seen.add(neighbour)
            frontier.append(neighbour)
    return seen


def experiment(name, instance, arguments):
    """One row of the table."""
    row = {"instance": name, "robots": instance.robot_count, "vertices": instance.vertex_count,
           "bound": instance.lower_bound()}
    started = time.monotonic()
    try:
        plan = movra.solve(instance, arguments.algorithm, time_limit=arguments.time_limit)
    except movra.NoSolutionError as error:
        return {**row, "status": error.outcome, "solve s": time.monotonic() - started}
    row.update({"solved": plan.makespan, "solve s": time.monotonic() - started, "soc": plan.sum_of_costs})
    started = time.monotonic()
    shorter = movra.optimize(instance, plan, arguments.method, threads=arguments.threads,
                             sat_solver=arguments.sat_solver, time_limit=arguments.time_limit)
    movra.verify(instance, shorter)
    proven = {True: "yes", False: "no"}.get(shorter.proven_optimal, "-")
    row.update({"optimised": shorter.makespan, "proven": proven, "optimise s": time.monotonic() - started,
                "soc after": shorter.sum_of_costs, "status": "ok"})
    if arguments.svg:
        arguments.svg.mkdir(parents=True, exist_ok=True)
        (arguments.svg / f"{name}.svg").write_text(shorter.to_svg())
    return row


COLUMNS = ["instance", "robots", "vertices", "bound", "solved", "optimised", "proven", "soc", "soc after",
           "solve s", "optimise s", "status"]


def print_table(rows):
    def cell(value):
        return f"{value:.2f}" if isinstance(value, float) else str(value)

    table = [COLUMNS] + [[cell(row.get(column, "-")) for column in COLUMNS] for row in rows]
    widths = [max(len(line[at]) for line in table) for at in range(len(COLUMNS))]
    for number, line in enumerate(table):
        print("  ".join(text.rjust(width) if at else text.ljust(width)
                        for at, (text, width) in enumerate(zip(line, widths))))
        if number == 0:
            print("  ".join("-" * width for width in widths))


def main():
    arguments = parse_arguments()
    if not (arguments.benchmark / "maps").is_dir():
        sys.exit(f"{arguments.benchmark}: no maps/ folder here")
    rows = []
    try:
        for name, instance in instances(arguments):
            print(f"{name}: {instance.robot_count} robots, {instance.vertex_count} vertices", file=sys.stderr)
            rows.append(experiment(name, instance, arguments))
    except KeyboardInterrupt:
        print("interrupted", file=sys.stderr)
    print_table(rows)


if __name__ == "__main__":
    main()
