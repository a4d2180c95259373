// Refuses FEN text that would set up a position the search cannot play from.
#include "board/bitboard.h"
#include "board/check.h"

namespace {

// The board field must describe exactly eight ranks of eight squares, counted the way
// Read_FEN counts them.
bool Board_Field_Complete(const char* i) {
  int ranks = 1, files = 0;
  for (; *i && *i != ' '; ++i) {
    if (*i == '/') {
      if (files != 8) return false;
      ++ranks;
      files = 0;
    } else {
      files += (*i >= '1' && *i <= '8') ? *i - '0' : 1;
      if (files > 8) return false;
    }
  }
  return ranks == 8 && files == 8;
}

// More pieces than eight pawns and their promotions can give.
template <Color C>
bool Too_Many_Pieces(const Bitboard& p) {
  const u64* sets = Piece_Sets<C>(p);
  auto extra = [&](int piece, int start) { return Pop_Count(sets[piece]) > start ? Pop_Count(sets[piece]) - start : 0; };
  return Pop_Count(Colour_Set<C>(p)) > 16 ||
         Pop_Count(sets[PAWN]) + extra(QUEEN, 1) + extra(ROOK, 2) + extra(BISHOP, 2) + extra(KNIGHT, 2) > 8;
}

}  // namespace

const char* FEN_Problem(const char* text) {
  const char* i = text;
  if (*i != ' ')
    while (*i && *i != ' ') ++i;
  while (*i == ' ') ++i;
  if (!Board_Field_Complete(i)) return "the board is not eight ranks of eight squares";

  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, text);
  if (Pop_Count(p.white_piece[KING]) != 1 || Pop_Count(p.black_piece[KING]) != 1)
    return "each side needs exactly one king";
  constexpr u64 end_ranks = 0xFF000000000000FFULL;
  if ((p.white_piece[PAWN] | p.black_piece[PAWN]) & end_ranks) return "pawn on the first or last rank";
  if (Too_Many_Pieces<WHITE>(p) || Too_Many_Pieces<BLACK>(p)) return "more pieces than a side can have";

  while (*i && *i != ' ') ++i;
  while (*i == ' ') ++i;
  if (*i != 'w' && *i != 'b') return "no side to move";
  if (i[1] == ' ' && i[2] == ' ') return "more than one blank after the side to move";
  if (p.colour_move ? King_Attacked<BLACK>(p) : King_Attacked<WHITE>(p)) return "the side not to move is in check";

  if (p.taking_passage_yes) {
    // The square passed over must be empty, with the pawn that just stepped in front of it.
    const int x = p.taking_passage_x, y = p.taking_passage_y;
    const int rank = p.colour_move ? 5 : 2, step = p.colour_move ? -8 : 8;
    if (x > 7 || y != rank) return "bad en passant square";
    const int e = 8 * y + x;
    const u8* enemy = p.colour_move ? p.black_name_from_coord : p.white_name_from_coord;
    if ((p.all_piece & square_bit[e]) || (p.all_piece & square_bit[e - step]) || enemy[e + step] != PAWN)
      return "bad en passant square";
  }
  return nullptr;
}

// Rights whose king or rook is not on its square would let castling move a missing piece.
void Drop_Impossible_Castling(Bitboard& p) {
  if (p.white_name_from_coord[E1] != KING) p.castling_K = p.castling_Q = 0;
  if (p.black_name_from_coord[E8] != KING) p.castling_k = p.castling_q = 0;
  if (p.white_name_from_coord[H1] != ROOK) p.castling_K = 0;
  if (p.white_name_from_coord[A1] != ROOK) p.castling_Q = 0;
  if (p.black_name_from_coord[H8] != ROOK) p.castling_k = 0;
  if (p.black_name_from_coord[A8] != ROOK) p.castling_q = 0;
}
