#!/bin/sh
# A SAT solver for mrp optimize --sat-solver that runs on a compute node:
# it hands its command line (solver options, CNF file, result file) to srun
# unchanged. The solver reads the CNF file and writes the result file; both
# lie in mrp's working folder, so TMPDIR must name a folder that the nodes
# share. Settings, from the environment:
#   MOVRA_SAT_SOLVER   the solver program on the nodes (default: minisat)
#   MOVRA_SRUN_OPTIONS further srun options, e.g. "--partition=long --mem=64G"
# srun passes the solver's exit status on (minisat: 10 satisfiable, 20 not).
# shellcheck disable=SC2086 # MOVRA_SRUN_OPTIONS is a list of words
exec srun --ntasks=1 --nodes=1 --quiet ${MOVRA_SRUN_OPTIONS:-} "${MOVRA_SAT_SOLVER:-minisat}" "$@"
