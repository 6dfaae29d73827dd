/*
 * Runs test_gecode_solver_1, which returns no result, so the exit status is 0.
 */
#include "app/gecode_test_space.h"

int main()
{
    sMovra::test_gecode_solver_1();
    return 0;
}
