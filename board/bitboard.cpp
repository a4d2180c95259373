/*
 * Turns FEN text into the piece sets, per-square piece codes and state bytes of a position, and
 * converts squares and pieces to and from characters. Read_FEN walks one pointer through the
 * fields in order, so each step relies on the previous one stopping at a blank or the end. The
 * piece sets it fills then feed the minor placement sum, which make and unmake afterwards adjust
 * move by move.
 */
#include "board/bitboard.h"

#include <cstring>

#include "board/placement.h"
#include "board/tables.h"

void Clear_Position(Bitboard& position) { std::memset(&position, 0, sizeof position); }

int File_From_Letter(char c) { return c >= 'a' && c <= 'h' ? c - 'a' : -1; }
int Rank_From_Digit(char c) { return c >= '1' && c <= '8' ? c - '1' : -1; }
char Letter_From_File(int file) { return file >= 0 && file <= 7 ? char('a' + file) : 'o'; }
char Letter_From_Piece(int piece) {
  static const char letters[] = "xpnbrqk";
  return piece >= 0 && piece <= 6 ? letters[piece] : ' ';
}

i16 Minor_Placement_Sum(const Bitboard& p) {
  int sum = 0;
  for (int piece : {KNIGHT, BISHOP}) {
    for (u64 set = p.white_piece[piece]; set; set &= set - 1) sum += placement::minor_value[WHITE][piece][Lowest_Bit(set)];
    for (u64 set = p.black_piece[piece]; set; set &= set - 1) sum += placement::minor_value[BLACK][piece][Lowest_Bit(set)];
  }
  return i16(sum);
}

namespace {

// Returns the letter's index plus one, as 0 means no piece: 'N' is lowered to 'n', index 1, giving
// code 2 with white set.
int Piece_From_Letter(char c, bool& white) {
  static const char letters[] = "pnbrqk";
  white = c >= 'A' && c <= 'Z';
  const char lower = white ? char(c - 'A' + 'a') : c;
  for (int k = 0; k < 6; ++k)
    if (letters[k] == lower) return k + 1;
  return 0;
}

}  // namespace

// Every scan also stops at the end of the text, so truncated or malformed FEN never reads
// past it; pieces that would fall outside the board are not placed.
void Read_FEN(Bitboard& p, const char* text) {
  // Material, hash_key and saved_piece_set are not touched here and keep the caller's values.
  p.all_piece = p.all_white_piece = p.all_black_piece = 0;
  std::memset(p.white_piece, 0, sizeof p.white_piece);
  std::memset(p.black_piece, 0, sizeof p.black_piece);
  std::memset(p.white_name_from_coord, 0, sizeof p.white_name_from_coord);
  std::memset(p.black_name_from_coord, 0, sizeof p.black_name_from_coord);

  const char* i = text;
  if (*i != ' ')
    while (*i && *i != ' ') ++i;
  while (*i == ' ') ++i;

  int r = 0, f = 0;
  for (; *i && *i != ' '; ++i) {
    const char c = *i;
    if (c == '/') {
      ++r;
      f = 0;
    } else if (c >= '1' && c <= '8') {
      f += c - '0';
    } else {
      bool white = false;
      const int code = Piece_From_Letter(c, white);
      // Text runs from rank 8 down while square 0 is a1: r = 7, f = 4 gives 56 - 56 + 4 = 4, e1.
      const int square = 56 - 8 * r + f;
      if (code && r < 8 && f < 8) {
        const u64 bit = u64(1) << square;
        if (white) {
          p.all_white_piece |= bit;
          p.white_piece[code] |= bit;
          p.white_name_from_coord[square] = u8(code);
        } else {
          p.all_black_piece |= bit;
          p.black_piece[code] |= bit;
          p.black_name_from_coord[square] = u8(code);
        }
      }
      // An unknown letter still uses up a file, and Board_Field_Complete counts it the same way.
      ++f;
    }
  }
  p.all_piece = p.all_white_piece | p.all_black_piece;
  p.minor_placement = Minor_Placement_Sum(p);

  while (*i == ' ') ++i;
  // Any other character leaves colour_move as it was.
  if (*i == 'w') p.colour_move = 1;
  else if (*i == 'b') p.colour_move = 0;

  p.castling_Q = p.castling_K = p.castling_q = p.castling_k = 0;
  // Steps over the side letter and exactly one blank; a second blank would end the castling loop
  // at once, so FEN_Problem refuses it.
  for (int step = 0; step < 2 && *i; ++step) ++i;
  for (; *i && *i != ' '; ++i) {
    if (*i == 'K') p.castling_K = 1;
    else if (*i == 'Q') p.castling_Q = 1;
    else if (*i == 'k') p.castling_k = 1;
    else if (*i == 'q') p.castling_q = 1;
  }

  while (*i == ' ') ++i;
  p.taking_passage_yes = p.taking_passage_x = p.taking_passage_y = 0;
  if (*i == 0 || *i == '-') return;
  p.taking_passage_yes = 1;
  // A bad letter or digit gives -1, stored as 255, which FEN_Problem's range tests reject; "e3"
  // gives x = 4, y = 2.
  p.taking_passage_x = u8(File_From_Letter(i[0]));
  p.taking_passage_y = u8(i[1] ? Rank_From_Digit(i[1]) : -1);
}
