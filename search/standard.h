// What the standard mode asks of a search beyond the design's go parameters: the host's own
// limits, several lines, pondering and a weaker play. The design's path never reads it.
#pragma once
#include <cstddef>

#include "board/move.h"
#include "board/types.h"
#include "search/deepening.h"
#include "search/ordering.h"

// Chosen at start-up (--strict-uci, or the program built as `tavrik`), never during a search.
extern bool standard_mode;

// A weaker level: a smaller search and a choice among its best lines.
struct Strength_Setting {
  bool on = false;
  int lines = 1;      // root lines searched to choose among
  i32 margin = 0;     // centipawns a line may trail the best and still be chosen
  u64 nodes = 0;      // node budget of the move; 0: none
  u64 seed = 0;       // with the position's key, which line the choice falls on
};

// A root move named in searchmoves, as squares and the promoted piece (0: none).
struct Move_Name {
  u8 from, to, promoted;
};

struct Standard_Go {
  u64 nodes = 0;              // node limit since go; 0: none
  int mate = 0;               // stop at a proven mate in at most this many moves; 0: none
  bool ponder = false;        // the search runs on the opponent's time until ponderhit
  bool infinite = false;      // bestmove only after stop
  int multipv = 1;
  double move_overhead = 0;   // seconds taken off every time budget
  Strength_Setting strength;
  Move_Name searchmoves[256];
  int searchmoves_count = 0;
};

// The go being searched, set before the search starts.
extern Standard_Go standard_go;

inline bool Move_Has_Name(Move m, const Move_Name& n) {
  const int kind = Move_Kind(m);
  return n.from == From_Square(m) && n.to == To_Square(m) && n.promoted == (Is_Promotion(kind) ? Promoted_Piece(kind) : 0);
}

// How far the standard search has come, for its output and its input polling.
struct Standard_Progress {
  u64 nodes_before = 0;       // nodes of the iterations and lines already finished
  int depth = 0;              // the iteration under way
  bool pondering = false;     // until ponderhit or stop
  Search_Limits limits;       // what ends the deepening now
  Search_Limits on_ponderhit; // the clock's limits, applied from ponderhit
  i64 last_report = 0;        // wall reading of the last line written
};
extern Standard_Progress standard_progress;

// Every node counted since go.
u64 Nodes_Since_Go();

// A root line of the standard search: the moves and the score from white's view.
struct Root_Line {
  PV_line line;
  i32 score;
  int depth;
};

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
