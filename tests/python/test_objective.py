"""objective= of solve(..., "sat") and optimize(..., "optimal"): the proven
sums of costs on an instance where waiting pays, what the plan tells of
them, the order of the three objectives on small grids, refinement's order
of plans by objective, and the arguments refused."""

import pytest

import movra


def crossing():
    # Robot 0 runs along 0 ... 4; robot 1 crosses its way at 2 from 5 to 6,
    # or goes round by 7, 8, 9. At makespan 4 the round costs 8 in all;
    # robot 0 waiting a step for robot 1 to cross costs 7.
    edges = [(0, 1), (1, 2), (2, 3), (3, 4), (5, 2), (2, 6), (5, 7), (7, 8), (8, 9), (9, 6)]
    return movra.Instance.from_graph(edges, starts=[0, 5], goals=[4, 6])


@pytest.mark.parametrize("objective, makespan, cost", [("makespan-then-soc", 4, 8), ("soc", 5, 7)])
def test_cost_objectives_prove_their_optima(private_tmp, objective, makespan, cost):
    instance = crossing()
    solved = movra.solve(instance, "sat", objective=objective)
    fastest = movra.solve(instance, "sat")
    improved = movra.optimize(instance, fastest, "optimal", sat_solver="builtin", objective=objective)
    for plan in (solved, improved):
        movra.verify(instance, plan)
        assert (plan.makespan, plan.sum_of_costs) == (makespan, cost), plan.name
        assert (plan.objective, plan.proven_optimal, plan.proven_sum_of_costs) == (objective, True, cost)
        assert plan.sum_of_costs_lower_bound == 6
    assert (fastest.objective, fastest.proven_optimal, fastest.proven_sum_of_costs) == ("makespan", True, None)
    assert movra.solve(instance).objective is None


def test_objectives_order_their_plans_on_small_grids(private_tmp):
    for seed in range(4):
        instance = movra.Instance.grid(4, 4, blocked=0.1, robots=4, seed=seed)
        plans = {objective: movra.solve(instance, "sat", objective=objective) for objective in movra.OBJECTIVES}
        for plan in plans.values():
            movra.verify(instance, plan)
            assert plan.proven_optimal, seed
        assert plans["makespan-then-soc"].makespan == plans["makespan"].makespan, seed
        assert plans["makespan-then-soc"].sum_of_costs <= plans["makespan"].sum_of_costs, seed
        assert plans["soc"].sum_of_costs <= plans["makespan-then-soc"].sum_of_costs, seed


@pytest.mark.parametrize("objective, makespan, cost", [("makespan", 4, 8), ("makespan-then-soc", 4, 8), ("soc", 5, 7)])
def test_refinement_orders_plans_by_the_objective(private_tmp, objective, makespan, cost):
    # Refinement by its own rules: the planner's plan of makespan 4, or with
    # the sum of costs first the longer one where robot 0 waits.
    plan = movra.solve(crossing(), "lacam", refine=True, objective=objective)
    movra.verify(crossing(), plan)
    assert (plan.makespan, plan.sum_of_costs, plan.proven_optimal) == (makespan, cost, objective == "makespan")
    if objective != "makespan":
        assert (plan.objective, plan.sum_of_costs_lower_bound, plan.proven_sum_of_costs) == (objective, 6, None)


@pytest.mark.parametrize("call, message", [
    (lambda instance: movra.solve(instance, "sat", objective="cost"), "unknown objective 'cost'"),
    (lambda instance: movra.solve(instance, "lacam", objective="soc"), "needs the SAT search"),
    (lambda instance: movra.optimize(instance, movra.solve(instance), "shorten", objective="soc"),
     "needs the SAT search"),
])
def test_objectives_refused(private_tmp, call, message):
    with pytest.raises(ValueError, match=message):
        call(crossing())
