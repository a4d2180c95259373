// The position record, the FEN reader and the square/piece text conversions.
#pragma once
#include "board/types.h"

struct Bitboard {
  u64 all_piece;
  u64 all_white_piece;
  u64 all_black_piece;
  u64 white_piece[7];
  u64 black_piece[7];
  u8 white_name_from_coord[64];
  u8 black_name_from_coord[64];
  u8 colour_move;
  u8 taking_passage_yes;
  u8 taking_passage_x;
  u8 taking_passage_y;
  u8 castling_Q;
  u8 castling_K;
  u8 castling_q;
  u8 castling_k;
  u64 hash_key;
  u16 value_white_material;
  u16 value_black_material;
  u64 saved_piece_set;
  i16 minor_placement;  // bishop and knight placement values, White minus Black; make and unmake keep it
};

void Clear_Position(Bitboard& position);

// Reads FEN text that starts with one word (callers pass "fen ..."); never reads past the
// terminating zero of text. Sets minor_placement from the pieces it places.
void Read_FEN(Bitboard& position, const char* text);

// The sum minor_placement keeps, from the piece sets.
i16 Minor_Placement_Sum(const Bitboard& position);

// Why a FEN text cannot be set up, or nullptr when it describes a playable position.
const char* FEN_Problem(const char* text);

int File_From_Letter(char c);
int Rank_From_Digit(char c);
char Letter_From_File(int file);
char Letter_From_Piece(int piece);

// Clears castling rights whose king or rook is not on its home square.
void Drop_Impossible_Castling(Bitboard& position);
