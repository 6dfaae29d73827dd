#ifndef MOVRA_ENCODING_DIRECT_ENCODING_H
#define MOVRA_ENCODING_DIRECT_ENCODING_H

// The direct encoding: one boolean variable per robot, vertex and layer where
// a plan of the given length can put the robot (sDirectLayout), and clauses
// of linear size in those variables:
//
// - each robot stands on exactly one of its candidate vertices per layer
//   (one clause, and a sequential at-most-one that AT_LEAST_ONE positions
//   leave out: sDirectPositions);
// - a robot on v at t stands on v or a neighbour of v at t + 1, and (implied,
//   but it helps the solver) a robot on v at t + 1 stood on v or a neighbour;
// - at most one robot stands on a vertex per layer (a sequential
//   at-most-one whose last variable is the vertex's occupancy o(v, t));
// - a robot entering u at t + 1 finds u empty at t: x(r, u, t + 1) implies
//   x(r, u, t) or not o(u, t). So robots never follow each other or swap.
//
// The formula is satisfiable exactly when the robots reach their goals in
// T - 1 steps under the toolkit's movement rules. With a corridor k the
// robots are also kept within k extra steps of a shortest path: a model of
// that formula is a plan all the same, but no model does not prove that none
// of the makespan exists.
//
// The layout goes into the context (m_direct_Layout), which decodes models.

#include <cstdio>
#include <string>

#include "cnf/clause_sink.h"
#include "encoding/cell_filter.h"
#include "encoding/direct_layout.h"
#include "encoding/encoding_context.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

extern const char* const sCNF_DIRECT_TITLE;

// Lays the formula of context.m_N_Layers layers out in the context, reserves
// its hidden variables and hands every clause to the sink (none more once the
// sink is closed); returns the number of clauses, which also goes to the
// produced clauses of the current phase.
// Fewer than one layer give the single empty clause and lay nothing out.
// A filter keeps robots out of the cells it refuses (sDirectLayout).
sInt_64 sEmit_DirectCNFsat(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                           sInt_32 corridor, sClauseSink& sink, const sCellFilter* filter = nullptr,
                           sDirectPositions positions = sDirectPositions::EXACTLY_ONE);

// The same as DIMACS text: the header of every encoding, then the clauses;
// with names set the literals are variable names (sDirectLayout::calc_Name).
void sWrite_DirectCNFsat(FILE* fw, const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context,
                         sInt_32 corridor, bool names);
// Into a file; 0, or sMultirobotInstance::INSTANCE_CNF_FILE_ERROR when the
// file cannot be written.
sInt_32 sWrite_DirectCNFsat_File(const std::string& file_name, const sMultirobotInstance& instance,
                                 sMultirobotEncodingContext_CNFsat& context, sInt_32 corridor, bool names);

} // namespace sMovra

#endif
