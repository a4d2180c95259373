// Counts the legal moves of a position without making them: the last ply of perft. Checks and
// pins are found once from the king; every other piece's targets are counted as sets.
#pragma once
#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/verify.h"

namespace legal_count_detail {

// With Popcnt the processor's population count instruction; callers choose it only on a
// processor that has it, and the choice is made once for the whole count, not per set.
template <bool Popcnt>
[[gnu::always_inline]] inline int Bits(u64 set) {
  if constexpr (Popcnt) return Pop_Count_Instruction(set);
  else return Pop_Count(set);
}

// Slider attacks without bit scans. On a line with one square per rank, subtracting s's bit
// from the blockers borrows up to the nearest one above s; the same on the board turned upside
// down finds the nearest below.
struct LineMasks {
  u64 file[64], diagonal[64], anti_diagonal[64];
};
inline constexpr LineMasks line_masks = [] {
  LineMasks m{};
  for (int s = 0; s < 64; ++s) {
    m.file[s] = ray_north[s] | ray_south[s];
    m.diagonal[s] = ray_north_east[s] | ray_south_west[s];
    m.anti_diagonal[s] = ray_north_west[s] | ray_south_east[s];
  }
  return m;
}();

[[gnu::always_inline]] inline u64 Line_Attacks(u64 bit, u64 mask, u64 occupied) {
  const u64 blockers = occupied & mask;
  const u64 up = blockers - bit;
  const u64 down = __builtin_bswap64(__builtin_bswap64(blockers) - __builtin_bswap64(bit));
  return (up ^ down) & mask;
}

// Along a rank: the squares a rook on each file reaches for each set of blockers on the six
// inner files of its rank.
inline constexpr std::array<std::array<u8, 64>, 8> rank_attacks = [] {
  std::array<std::array<u8, 64>, 8> t{};
  for (int f = 0; f < 8; ++f)
    for (int inner = 0; inner < 64; ++inner) {
      const int blockers = inner << 1;
      for (int g = f + 1; g < 8; ++g) {
        t[f][inner] |= u8(1 << g);
        if (blockers & (1 << g)) break;
      }
      for (int g = f - 1; g >= 0; --g) {
        t[f][inner] |= u8(1 << g);
        if (blockers & (1 << g)) break;
      }
    }
  return t;
}();

inline u64 Rook_Attacks(int s, u64 occupied) {
  const int shift = 8 * Rank_Of(s);
  return Line_Attacks(square_bit[s], line_masks.file[s], occupied) |
         u64(rank_attacks[File_Of(s)][(occupied >> (shift + 1)) & 63]) << shift;
}
inline u64 Bishop_Attacks(int s, u64 occupied) {
  return Line_Attacks(square_bit[s], line_masks.diagonal[s], occupied) |
         Line_Attacks(square_bit[s], line_masks.anti_diagonal[s], occupied);
}

// Is square s attacked by colour By, on the given occupancy and By's pawns (both may differ
// from the position's: the king left its square, or en passant took a pawn)?
template <Color By>
inline bool Attacked(const Bitboard& p, int s, u64 occupied, u64 pawns) {
  const u64* by = Piece_Sets<By>(p);
  const u64 lines = by[ROOK] | by[QUEEN], diagonals = by[BISHOP] | by[QUEEN];
  return (knight_attacks[s] & by[KNIGHT]) || (king_attacks[s] & by[KING]) ||
         (Pawn_Attack_Set<Side<By>::them>(square_bit[s]) & pawns) ||
         ((rook_lines[s] & lines) && (Rook_Attacks(s, occupied) & lines)) ||
         ((bishop_lines[s] & diagonals) && (Bishop_Attacks(s, occupied) & diagonals));
}

// What the king's own lines say: who gives check, where a check can be met, and the pinned
// pieces with the squares each may still go to.
struct KingLines {
  u64 checkers;
  u64 evasions;  // the checker and the squares between it and the king
  u64 pinned;
  int pin_count;
  u8 pin_square[8];
  u64 pin_ray[8];
};

template <Direction D>
[[gnu::always_inline]] inline void Scan(KingLines& l, int k, u64 occupied, u64 ours, u64 sliders) {
  const u64 ray = Ray(D)[k];
  if (!(ray & sliders)) return;
  const int first = Nearest<D>(ray & occupied);
  if (sliders & square_bit[first]) {
    l.checkers |= square_bit[first];
    l.evasions |= ray ^ Ray(D)[first];
    return;
  }
  if (!(ours & square_bit[first])) return;
  const u64 beyond = Ray(D)[first] & occupied;
  if (!beyond) return;
  const int second = Nearest<D>(beyond);
  if (sliders & square_bit[second]) {
    l.pinned |= square_bit[first];
    l.pin_square[l.pin_count] = u8(first);
    l.pin_ray[l.pin_count++] = ray ^ Ray(D)[second];
  }
}

template <Color Us, bool Popcnt>
inline int Count_Promoting(u64 targets) {
  constexpr u64 last = Rank_Squares(Side<Us>::promotion_rank + Side<Us>::pawn_step / 8);
  return Bits<Popcnt>(targets & ~last) + 4 * Bits<Popcnt>(targets & last);
}

// Pawn steps and captures of a set of pawns onto the allowed squares, four for each promotion.
template <Color Us, bool Popcnt>
inline int Pawn_Moves(u64 pawns, u64 empty, u64 theirs, u64 allowed) {
  using S = Side<Us>;
  constexpr u64 double_step_over = Rank_Squares(S::double_step_rank + S::pawn_step / 8);
  constexpr u64 last = Rank_Squares(S::promotion_rank + S::pawn_step / 8);
  const u64 single = Pawns_Forward<Us>(pawns) & empty;
  const u64 twice = Pawns_Forward<Us>(single & double_step_over) & empty & allowed;
  const u64 pushes = single & allowed;
  const u64 west = (Pawns_Forward<Us>(pawns & ~file_a) >> 1) & theirs & allowed;
  const u64 east = (Pawns_Forward<Us>(pawns & ~file_h) << 1) & theirs & allowed;
  const int n = Bits<Popcnt>(twice);
  if ((pushes | west | east) & last)
    return n + Count_Promoting<Us, Popcnt>(pushes) + Count_Promoting<Us, Popcnt>(west) +
           Count_Promoting<Us, Popcnt>(east);
  return n + Bits<Popcnt>(pushes) + Bits<Popcnt>(west) + Bits<Popcnt>(east);
}

template <Color Us>
inline int King_Moves(const Bitboard& p, int k, u64 ours) {
  constexpr Color Them = Side<Us>::them;
  const u64* their = Piece_Sets<Them>(p);
  u64 targets = king_attacks[k] & ~ours & ~Pawn_Attack_Set<Them>(their[PAWN]) & ~king_attacks[Lowest_Bit(their[KING])];
  const u64 without_king = p.all_piece ^ square_bit[k];
  int n = 0;
  for (; targets; targets &= targets - 1)
    n += !Attacked<Them>(p, Lowest_Bit(targets), without_king, their[PAWN]);
  return n;
}

// En passant changes three squares at once, so each capture is tested in full on the
// position it leaves.
template <Color Us>
inline int En_Passant_Moves(const Bitboard& p, int k) {
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const int e = 8 * p.taking_passage_y + p.taking_passage_x;
  const int taken = e - S::pawn_step;
  const u64 their_pawns = Piece_Sets<Them>(p)[PAWN] & ~square_bit[taken];
  int n = 0;
  for (u64 pawns = Piece_Sets<Us>(p)[PAWN] & Rank_Squares(S::en_passant_rank) & Pawn_Attack_Set<Them>(square_bit[e]); pawns;
       pawns &= pawns - 1) {
    const u64 occupied = (p.all_piece ^ (pawns & -pawns) ^ square_bit[taken]) | square_bit[e];
    n += !Attacked<Them>(p, k, occupied, their_pawns);
  }
  return n;
}

template <Color Us>
inline int Castling_Moves(const Bitboard& p) {
  using S = Side<Us>;
  constexpr Color Them = S::them;
  constexpr int home = S::king_home;
  constexpr u64 queen_side_path = square_bit[home - 3] | square_bit[home - 2] | square_bit[home - 1];
  constexpr u64 king_side_path = square_bit[home + 1] | square_bit[home + 2];
  const u64 pawns = Piece_Sets<Them>(p)[PAWN];
  const auto safe = [&](int s) { return !Attacked<Them>(p, s, p.all_piece, pawns); };
  // The king is not in check here, so its own square is known to be safe.
  return (Castle_Queen_Side<Us>(p) && !(p.all_piece & queen_side_path) && safe(home - 2) && safe(home - 1)) +
         (Castle_King_Side<Us>(p) && !(p.all_piece & king_side_path) && safe(home + 1) && safe(home + 2));
}

template <Color Us, bool Popcnt>
inline int Pinned_Moves(const Bitboard& p, const KingLines& l, u64 empty, u64 theirs) {
  const u8* names = Names<Us>(p);
  int n = 0;
  for (int i = 0; i < l.pin_count; ++i) {
    const int s = l.pin_square[i];
    const u64 allowed = l.pin_ray[i];
    switch (names[s]) {
      case PAWN: n += Pawn_Moves<Us, Popcnt>(square_bit[s], empty, theirs, allowed); break;
      case BISHOP: n += Bits<Popcnt>(Bishop_Attacks(s, p.all_piece) & allowed); break;
      case ROOK: n += Bits<Popcnt>(Rook_Attacks(s, p.all_piece) & allowed); break;
      case QUEEN: n += Bits<Popcnt>((Bishop_Attacks(s, p.all_piece) | Rook_Attacks(s, p.all_piece)) & allowed); break;
      default: break;  // a pinned knight never moves
    }
  }
  return n;
}

template <Color Us, bool Popcnt>
inline int Count(const Bitboard& p) {
  constexpr Color Them = Side<Us>::them;
  const u64* own = Piece_Sets<Us>(p);
  const u64* their = Piece_Sets<Them>(p);
  const u64 occupied = p.all_piece, ours = Colour_Set<Us>(p), theirs = Colour_Set<Them>(p);
  const int k = Lowest_Bit(own[KING]);

  KingLines l;
  l.checkers = (knight_attacks[k] & their[KNIGHT]) | (Pawn_Attack_Set<Us>(own[KING]) & their[PAWN]);
  l.evasions = l.checkers;
  l.pinned = 0;
  l.pin_count = 0;
  const u64 lines = their[ROOK] | their[QUEEN], diagonals = their[BISHOP] | their[QUEEN];
  if (rook_lines[k] & lines) {
    Scan<NORTH>(l, k, occupied, ours, lines);
    Scan<WEST>(l, k, occupied, ours, lines);
    Scan<SOUTH>(l, k, occupied, ours, lines);
    Scan<EAST>(l, k, occupied, ours, lines);
  }
  if (bishop_lines[k] & diagonals) {
    Scan<NORTH_EAST>(l, k, occupied, ours, diagonals);
    Scan<NORTH_WEST>(l, k, occupied, ours, diagonals);
    Scan<SOUTH_WEST>(l, k, occupied, ours, diagonals);
    Scan<SOUTH_EAST>(l, k, occupied, ours, diagonals);
  }

  int n = King_Moves<Us>(p, k, ours);
  if (p.taking_passage_yes) n += En_Passant_Moves<Us>(p, k);
  if (l.checkers & (l.checkers - 1)) return n;  // double check: only the king moves
  const u64 allowed = l.checkers ? l.evasions : ~ours;
  if (!l.checkers) n += Castling_Moves<Us>(p);

  const u64 free = ~l.pinned;
  for (u64 b = own[KNIGHT] & free; b; b &= b - 1) n += Bits<Popcnt>(knight_attacks[Lowest_Bit(b)] & allowed);
  for (u64 b = (own[BISHOP] | own[QUEEN]) & free; b; b &= b - 1) {
    const int s = Lowest_Bit(b);
    n += Bits<Popcnt>(Bishop_Attacks(s, occupied) & allowed);
  }
  for (u64 b = (own[ROOK] | own[QUEEN]) & free; b; b &= b - 1) {
    const int s = Lowest_Bit(b);
    n += Bits<Popcnt>(Rook_Attacks(s, occupied) & allowed);
  }
  n += Pawn_Moves<Us, Popcnt>(own[PAWN] & free, ~occupied, theirs, allowed);
  // A pinned piece never meets a check: its ray and the check's line share only the king.
  if (l.pin_count && !l.checkers) n += Pinned_Moves<Us, Popcnt>(p, l, ~occupied, theirs);
  return n;
}

}  // namespace legal_count_detail

// Generates, makes and king-tests every move of Us in generation order; visit(move) sees each
// legal one while it is made.
template <Color Us, class Visit>
[[gnu::always_inline]] inline void For_Each_Legal_Move(Bitboard& p, Visit&& visit) {
  MoveList list;
  Generate_Captures<Us>(list, p);
  Generate_Quiet<Us>(list, p);
  UndoRecord undo;
  for (int i = 0; i < list.count; ++i) {
    Make_Move<Us>(p, list.move, u8(i), undo);
    if (!King_Attacked<Us>(p)) visit(list.move[i]);
    Unmake_Move<Us>(p, list.move, u8(i), undo);
  }
}

// The same count the long way.
template <Color Us>
int Count_Legal_Moves_By_Making(const Bitboard& position) {
  Bitboard p = position;
  int n = 0;
  For_Each_Legal_Move<Us>(p, [&](Move) { ++n; });
  return n;
}

// Legal moves of the side Us to move; its king must be on the board. Popcnt as in Bits.
template <Color Us, bool Popcnt = false>
inline int Count_Legal_Moves(const Bitboard& p) {
  const int n = legal_count_detail::Count<Us, Popcnt>(p);
  TAVRIK_VERIFY(n == Count_Legal_Moves_By_Making<Us>(p));
  return n;
}
