#include "app/gecode_test_space.h"

#include <cstdio>

namespace sMovra
{

void test_gecode_solver_1()
{
    std::printf("Gecode solver test 1 ...\n");
    std::printf("Gecode solver test 1 ... finished\n");
}

// This release names the consistency level a propagation level (IPL_DEF).
sGecodeTestSpace::sGecodeTestSpace(int, int)
    : Gecode::Space(), m_first(*this, -10, 10), m_second(*this, -10, 20), m_third(*this, -5, 10)
{
    Gecode::rel(*this, m_second, Gecode::IRT_NQ, m_first, Gecode::IPL_DEF);
    Gecode::rel(*this, m_first, Gecode::IRT_EQ, m_third, Gecode::IPL_DEF);
}

sGecodeTestSpace::~sGecodeTestSpace() {}

} // namespace sMovra
