// What the standard mode asks of a search beyond the default mode's go parameters, and how far its
// search has come.
#pragma once
#include "board/move.h"
#include "board/types.h"
#include "search/deepening.h"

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
