#ifndef MOVRA_APP_GECODE_TEST_SPACE_H
#define MOVRA_APP_GECODE_TEST_SPACE_H

// Smoke test of the constraint-programming library the toolkit links against.

#include <gecode/int.hh>

namespace sMovra
{

// Prints the two smoke-test lines; builds no model and runs no search.
void test_gecode_solver_1();

// A three-variable model (second != first, first == third). It does not
// implement cloning, so it stays abstract and is never instantiated.
class sGecodeTestSpace : public Gecode::Space
{
public:
    // Both arguments are ignored.
    sGecodeTestSpace(int, int);
    virtual ~sGecodeTestSpace();

protected:
    Gecode::IntVar m_first;
    Gecode::IntVar m_second;
    Gecode::IntVar m_third;
};

} // namespace sMovra

#endif
