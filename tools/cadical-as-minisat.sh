#!/bin/sh
# Runs cadical as a solver spoken to the compressor's way:
#     cadical-as-minisat.sh [-cpu-lim=N] INPUT.cnf RESULT.txt
# RESULT.txt gets "SAT" and the model, "UNSAT", or "INDET" when no answer
# came within the limit. cadical itself would take the second file for a proof
# and prints its answer on standard output, so both are translated here.
# Its -t limit counts wall-clock seconds, the nearest it has to a CPU limit;
# a limit of 0 leaves no time at all, as it does for the usual solver.
# A result folder that does not exist gets nothing written, and cadical's
# absence leaves no result file at all: the compressor then sees no answer.

limit=""
case "$1" in
-cpu-lim=*)
    limit=${1#-cpu-lim=}
    shift
    ;;
esac

if [ $# -ne 2 ]; then
    echo "usage: $0 [-cpu-lim=N] INPUT.cnf RESULT.txt" >&2
    exit 1
fi
input=$1
result=$2

case "$limit" in
"") ;;
*[!0-9]*)
    echo "$0: bad CPU limit '$limit'" >&2
    exit 1
    ;;
esac

if ! command -v cadical >/dev/null 2>&1; then
    echo "$0: cadical not found" >&2
    exit 127
fi

if [ "$limit" = "0" ]; then
    echo "INDET" >"$result"
    exit 0
fi

# The "s" line comes before the "v" lines, so the result is written as it goes.
cadical -q ${limit:+-t "$limit"} "$input" | awk '
    /^s SATISFIABLE/ { print "SAT"; answer = 1; next }
    /^s UNSATISFIABLE/ { print "UNSAT"; answer = 1; next }
    /^v / { sub(/^v /, ""); print; next }
    END { if (!answer) print "INDET" }
' >"$result"
