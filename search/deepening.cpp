#include "search/deepening.h"

#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "diag/selftest.h"
#include "eval/evaluate.h"
#include "platform/output.h"
#include "search/clock.h"
#include "search/ordering.h"
#include "search/output.h"
#include "search/polling.h"
#include "search/root.h"
#include "search/root_moves.h"
#include "search/state.h"

Search_Limits Plan_Search(int white_to_move, u8 depth, u8 movestogo, u8 infinite, double wtime, double btime,
                          double winc, double binc, double movetime) {
  Search_Limits l{-1.0, 0, -1.0, 50};
  if (depth != 255) {
    l.max_depth = depth;
  } else if (infinite) {
    l.max_depth = 50;
  } else if (movetime != -1.0) {
    l.budget = movetime;
  } else if (movestogo != 255 || wtime != -1.0 || btime != -1.0) {
    int f = 80 - game_ply / 2;
    if (f < 20) f = 20;
    l.budget = white_to_move ? winc + wtime / f : binc + btime / f;
  } else {
    l.max_depth = 0;
  }
  if (l.budget != -1.0) l.budget /= 3;
  l.time_limit = 30 * l.budget;
  // On a clock the whole move stays within a quarter of the time left, whatever the budget:
  // when the increment dominates, iterations that each stay within their limits can add up
  // past the clock itself. The host's clock also runs while the engine waits for a processor
  // and while the host reads and writes, which the engine cannot see; on a busy machine that
  // takes tens of milliseconds a move, more than short increments give back, so a reserve is
  // kept out of the cap. A clock within the reserve leaves time for the first iteration only.
  constexpr double host_reserve = 0.2;  // seconds
  const double clock_left = white_to_move ? wtime : btime;
  if (depth != 255 || infinite) return l;
  if (movetime != -1.0) {
    // Hosts that give a fixed time per move forfeit the engine past it, counted from their
    // write of the go line to their read of bestmove: the move stops short of it by what the
    // pipes and the scheduler take, or by half of a short move time. On a machine with more
    // busy processes than cores a process can wait 100 to 200 ms for a processor at a time.
    constexpr double movetime_reserve = 0.15;  // seconds
    const double reserve = movetime / 2 < movetime_reserve ? movetime / 2 : movetime_reserve;
    l.move_cap = movetime > 0 ? movetime - reserve : 0;
  } else if (clock_left != -1.0) {
    l.move_cap = clock_left > host_reserve ? (clock_left - host_reserve) / 4 : 0;
  }
  return l;
}

void Search_Start(Bitboard& p) {
  p.value_white_material = u16(White_Material(p));
  p.value_black_material = u16(Black_Material(p));
  Full_Hash_Key(p);
  Path_Keys_Reset();
  search_path_keys[0] = p.hash_key;
  stop_search = 0;
  poll_counter = 0;
}

namespace {

template <Color Us>
void Deepen(Bitboard& p, const Search_Limits& limits) {
  constexpr bool white = Us == WHITE;
  const i32 root_eval = i32(p.value_white_material) - i32(p.value_black_material);
  const u64 root_key = p.hash_key;
  MoveList list;
  Generate_All<Us>(list, p);

  // The move to play is taken from lines of this search only.
  best_line.length = 0;
  PV_line completed;
  completed.length = 0;
  completed.score_move = 0;
  bool mate_found = false;
  for (int d = 1; limits.max_depth > 0; ) {
    if (mate_found || d >= 51 || stop_search) break;
    if (d > 1 && Move_Cap_Reached()) break;
    root_node_count = 0;
    node_count = 0;
    iteration_start = Clock_Reading();
    const i32 score = Root_Search<Us>(p, list, u8(d));
    Read_Clock();
    const double elapsed = Elapsed_Seconds();
    const u64 nodes = root_node_count + node_count;
    if (i32(p.value_white_material) - i32(p.value_black_material) != root_eval)
      Output_Write("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
    if (p.hash_key != root_key) Output_Write("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
    if (stop_search == 1 && !root_best_found) {
      // Cut off before any root move was searched to the end: keep the last full iteration.
      Best_Line_Restore(completed);
      break;
    }
    const i32 s = white ? score : -score;
    if (s > MATE_THRESHOLD || s < -MATE_THRESHOLD) mate_found = true;
    Info_Iteration(white, double(nodes) / elapsed, d, score, nodes);
    if (stop_search != 1) Best_Line_Save(completed);
    if (limits.budget != -1.0 && elapsed > limits.budget && d >= 4) break;
    if (++d > limits.max_depth) break;
  }

  if (p.hash_key != root_key) Output_Write("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
  if (limits.max_depth > 0 && best_line.length > 0) {
    const Move m = best_line.move[0];
    Print_Bestmove(m);
    if (From_Square(m) != best_from) Output_Write("ERROR from(in Iterative_Deepening)\n");
    if (To_Square(m) != best_to) Output_Write("ERROR to(in Iterative_Deepening)\n");
  } else {
    Print_Bestmove(First_Legal_Move<Us>(p));
  }
}

}  // namespace

void Test_Deepening(Bitboard& p, u8 depth, u8 movestogo, u8 infinite, double wtime, double btime, double winc,
                    double binc, double movetime) {
  const i64 go_read = Wall_Reading();  // the host's clock runs from the go line on
  go_wall_reading = go_read;
  Test_Log_Open();
  const Search_Limits limits = Plan_Search(p.colour_move, depth, movestogo, infinite, wtime, btime, winc, binc, movetime);
  time_limit = limits.time_limit;
  Move_Cap_Start(go_read, limits.move_cap);
  // Without a limit only the host can end the search; once its input is gone, nobody will.
  end_of_input_stops = depth == 255 && infinite;
  Search_Start(p);
  if (p.colour_move) Deepen<WHITE>(p, limits);
  else Deepen<BLACK>(p, limits);
  Test_Log_Close();
}
