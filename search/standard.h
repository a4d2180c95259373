// What the standard mode asks of a search beyond the default mode's go parameters: the host's own
// limits, several lines, pondering and a weaker play. The default mode's path never reads it.
#pragma once
#include <cstddef>

#include "board/move.h"
#include "board/types.h"
#include "search/deepening.h"
#include "search/ordering.h"
#include "search/root_line.h"
#include "search/shared.h"

// Every node counted since go.
u64 Nodes_Since_Go();

// Output of the standard mode, in the form the UCI protocol gives.
void Info_Standard_Line(const Root_Line& r, int multipv, int white);
void Info_Standard_Progress();
void Info_Standard_Currmove(Move m, int currmovenumber, int depth);
void Info_Standard_String(const char* text);
void Print_Standard_Bestmove(Move best, Move ponder);
// The share of the table written in this search, per mille of a sample.
int Hash_Full_Permille();

// Input during a standard search: stop, ponderhit, isready and quit act at once; every other
// line waits until the bestmove and is then handled in order.
void Standard_Poll_Input();
// After a search that may not end by itself (infinite, ponder): waits for stop or ponderhit.
void Standard_Wait_For_Stop();
// The next line held back during a search, false when there is none.
bool Deferred_Line_Take(char* buffer, std::size_t capacity);
// What ponderhit applies: the clock's limits, from that moment.
void Standard_Ponderhit();

// Searches the position as the standard mode does, with standard_go set: clock holds the
// limits of the go line's clock or move time (timed: one was given) and its depth limit.
void Standard_Search(Bitboard& position, const Search_Limits& clock, bool timed);
