// The FEN reader and its checks on arbitrary text. Text that the checks accept must give a
// consistent position with one king a side and no pawn on an end rank, from which every
// generated move is made and unmade back to the same record with the key kept incrementally.
#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "fuzz/harness.h"

namespace {

char text[70000];

template <Color Us>
void Make_Every_Move(Bitboard& p) {
  MoveList list;
  Generate_Captures<Us>(list, p);
  Generate_Quiet<Us>(list, p);
  const Bitboard before = p;
  for (int i = 0; i < list.count; ++i) {
    UndoRecord undo;
    Make_Move<Us>(p, list.move, u8(i), undo);
    Update_Hash_Key(Us, u8(i), list, p, undo);
    const u64 incremental = p.hash_key;
    HARNESS_REQUIRE(Position_Inconsistency(p) == nullptr, Position_Inconsistency(p));
    HARNESS_REQUIRE(Full_Hash_Key(p) == incremental, "incremental key differs from the full key");
    p.hash_key = before.hash_key;
    Unmake_Move<Us>(p, list.move, u8(i), undo);
    HARNESS_REQUIRE(std::memcmp(&p, &before, sizeof p) == 0, "unmake does not restore the position");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Zobrist_Init();  // real keys, as after uci
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > sizeof text - 5) size = sizeof text - 5;
  std::memcpy(text, "fen ", 4);
  std::memcpy(text + 4, data, size);
  text[4 + size] = 0;

  // The reader alone must stay within the text whatever it holds.
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, text);
  Read_FEN(p, text + 4);  // without the leading word

  if (FEN_Problem(text)) return 0;
  Clear_Position(p);
  Read_FEN(p, text);
  Drop_Impossible_Castling(p);
  Full_Hash_Key(p);
  HARNESS_REQUIRE(Position_Inconsistency(p) == nullptr, Position_Inconsistency(p));
  HARNESS_REQUIRE(Pop_Count(p.white_piece[KING]) == 1 && Pop_Count(p.black_piece[KING]) == 1, "kings");
  HARNESS_REQUIRE(((p.white_piece[PAWN] | p.black_piece[PAWN]) & 0xFF000000000000FFULL) == 0, "pawn on an end rank");
  HARNESS_REQUIRE(!(p.colour_move ? King_Attacked<BLACK>(p) : King_Attacked<WHITE>(p)), "side not to move in check");
  if (p.colour_move) Make_Every_Move<WHITE>(p);
  else Make_Every_Move<BLACK>(p);
  return 0;
}
