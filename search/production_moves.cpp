/*
 * Rebuilds a path by following the parent links back until -1, then reverses it, because the chain
 * runs from last to first.
 */
#include "search/production_moves.h"

#include <algorithm>

namespace sMovra
{

void sProductionMoves::collect_Moves(sInt_32 last, std::vector<sMultirobotSolution::Move>& moves) const
{
    moves.clear();
    for (sInt_32 production = last; production >= 0; production = m_Moves[production].m_previous)
    {
        moves.push_back(m_Moves[production].m_move);
    }
    std::reverse(moves.begin(), moves.end());
}

} // namespace sMovra
