/*
 * Copies a position and later prints where the copy and the original differ, so that a caller can
 * copy before a search and compare after it. A difference is only reported: nothing is returned,
 * corrected or stopped. A log file handle is kept apart from this, shared by the open and close
 * functions.
 */
#include "diag/selftest.h"

#include <cstdio>

#include "platform/output.h"

void Copy_Position(Bitboard& test, const Bitboard& position) {
  // The assignment below overwrites the whole record, so the copy's own saved_piece_set is set
  // aside first and put back after.
  const u64 scratch = test.saved_piece_set;
  test = position;
  test.saved_piece_set = scratch;
}

namespace {

void Report(const char* message) {
  Output_Write(message);
  Output_Write("\n");
}

// The number follows the message directly: index 3 of the white sets ends the line with
// "white_piece[n]3".
void Report_Indexed(const char* message, int n) {
  char text[160];
  std::snprintf(text, sizeof text, "%s%d\n", message, n);
  Output_Write(text);
}

}  // namespace

void Compare_Position(const Bitboard& t, const Bitboard& p) {
  if (t.all_piece != p.all_piece) Report("white test_all_piece != bitboard->all_piece");
  if (t.all_white_piece != p.all_white_piece) Report("white test_all_white_piece != bitboard->all_white_piece");
  if (t.all_black_piece != p.all_black_piece) Report("white test_all_black_piece != bitboard->all_black_piece");
  if (t.colour_move != p.colour_move) Report("white test_colour_move != bitboard->colour_move");
  if (t.taking_passage_yes != p.taking_passage_yes)
    Report("white test_taking_passage_yes != bitboard->taking_passage_yes");
  if (t.taking_passage_x != p.taking_passage_x) Report("white test_taking_passage_x != bitboard->taking_passage_x");
  if (t.taking_passage_y != p.taking_passage_y) Report("white test_taking_passage_y != bitboard->taking_passage_y");
  if (t.castling_Q != p.castling_Q) Report("white test_castling_Q != bitboard->castling_Q");
  if (t.castling_K != p.castling_K) Report("white test_castling_K != bitboard->castling_K");
  if (t.castling_q != p.castling_q) Report("white test_castling_q != bitboard->castling_q");
  if (t.castling_k != p.castling_k) Report("white test_castling_k != bitboard->castling_k");
  if (t.hash_key != p.hash_key) Report("white test_hash_key !=  bitboard->hash_key");
  if (t.value_white_material != p.value_white_material)
    Report("white test_value_white_material != bitboard->value_white_material");
  if (t.value_black_material != p.value_black_material)
    Report("white test_value_black_material != bitboard->value_black_material");
  // Slot 0, the code for no piece, is compared too.
  for (int n = 0; n < 7; ++n) {
    if (t.white_piece[n] != p.white_piece[n]) Report_Indexed("white test_white_piece[n] = bitboard->white_piece[n]", n);
    if (t.black_piece[n] != p.black_piece[n]) Report_Indexed("white test_black_piece[n] = bitboard->black_piece[n]", n);
  }
  // One misplaced piece shows up several times: a white knight on f3 instead of g1 gives k = 6 and
  // k = 21 here, and n = 2 above.
  for (int k = 0; k < 64; ++k) {
    if (t.white_name_from_coord[k] != p.white_name_from_coord[k])
      Report_Indexed("white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", k);
    if (t.black_name_from_coord[k] != p.black_name_from_coord[k])
      Report_Indexed("white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", k);
  }
}

namespace {
std::FILE* test_log = nullptr;
}

// Opened and closed around every search; nothing is written to it, and a failure to open
// it is ignored.
void Test_Log_Open() { test_log = std::fopen("_TEST_DEEPENING.txt", "a"); }

void Test_Log_Close() {
  // fclose must not be given null, which the handle holds before the first open and after a failed
  // one.
  if (test_log) std::fclose(test_log);
  // Cleared so that a second close does not pass on a stream already closed.
  test_log = nullptr;
}
