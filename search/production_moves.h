#ifndef MOVRA_SEARCH_PRODUCTION_MOVES_H
#define MOVRA_SEARCH_PRODUCTION_MOVES_H

#include "multirobot/multirobot_solution.h"

#include <vector>

namespace sMovra
{

// The moves that produced the states of one search, each chained to the move
// that produced its parent. States refer to them by number, so one array holds
// them all and nothing is allocated per move.
class sProductionMoves
{
public:
    struct ProductionMove
    {
        sInt_32 m_previous; // number of the parent's production move, -1 for a child of the start
        sMultirobotSolution::Move m_move;
    };

    void clear_Moves() { m_Moves.clear(); }
    // Records a move made from a state produced by previous (-1: the start); returns its number.
    sInt_32 add_Move(sInt_32 previous, const sMultirobotSolution::Move& move)
    {
        m_Moves.push_back(ProductionMove{previous, move});
        return static_cast<sInt_32>(m_Moves.size()) - 1;
    }
    // The moves from the start up to and including the numbered one, in
    // chronological order; none for -1.
    void collect_Moves(sInt_32 last, std::vector<sMultirobotSolution::Move>& moves) const;

private:
    std::vector<ProductionMove> m_Moves;
};

} // namespace sMovra

#endif
