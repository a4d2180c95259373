// The text the search writes: currmove, root info, iteration info and bestmove lines.
#pragma once
#include "board/move.h"
#include "search/ordering.h"

extern i32 last_info_score;
extern u8 last_info_depth;

void Info_Currmove(const MoveList& list, int currmovenumber, u8 index, int depth);
void Info_Root_Line(int white, const PV_line& line, u64 nodes, int depth, i32 score);
void Info_Iteration(int white, double nps, int depth, i32 score, u64 nodes, const PV_line& line);
// move 0 prints "(none)": the position has no legal move.
void Print_Bestmove(Move move);
