// Pseudo-legal move generation: captures, promotions and en passant first, with their
// ordering values, then quiet moves and castling.
#pragma once
#include "board/move.h"
#include "board/side.h"
#include "board/verify.h"

// Castling squares are tested from the home rank outward, so the rays and the pawn squares
// that can reach them differ by the attacker's colour.
template <Color By>
struct Castle_Attack_Trait;
template <>
struct Castle_Attack_Trait<BLACK> {  // squares on the first rank
  static constexpr Direction line[3] = {NORTH, WEST, EAST};
  static constexpr Direction diagonal[2] = {NORTH_EAST, NORTH_WEST};
  static constexpr int pawn_offset[2] = {7, 9};
};
template <>
struct Castle_Attack_Trait<WHITE> {  // squares on the eighth rank
  static constexpr Direction line[3] = {WEST, SOUTH, EAST};
  static constexpr Direction diagonal[2] = {SOUTH_WEST, SOUTH_EAST};
  static constexpr int pawn_offset[2] = {-7, -9};
};

namespace movegen_detail {

// Code of the `names` colour's piece nearest to s along direction D, 0 when there is none.
template <Direction D>
inline int Ray_Piece(const Bitboard& p, const u8* names, int s) {
  const u64 occupied = Ray(D)[s] & p.all_piece;
  return occupied ? names[Nearest<D>(occupied)] : 0;
}

// Where the next entry of the list goes.
struct Writer {
  MoveList& list;
  u8 n;
};

inline void Add(Writer& w, Move m, i32 value) {
  w.list.move[w.n] = m;
  w.list.value[w.n] = value;
  ++w.n;
}

// Quiet entries get no ordering value.
inline void Add(Writer& w, Move m) {
  w.list.move[w.n] = m;
  ++w.n;
}

template <Direction D>
inline void Slider_Capture(Writer& w, const Bitboard& p, u64 targets, const u8* their, int s, int piece) {
  if (!(Ray(D)[s] & targets)) return;  // no target anywhere on the ray
  const u64 occupied = Ray(D)[s] & p.all_piece;
  const int b = Nearest<D>(occupied);
  if (targets & square_bit[b]) {
    const int victim = their[b];
    Add(w, Make_Move_Word(victim, capture, s, b, piece), 10 * victim - piece);
  }
}

template <Direction D>
inline void Slider_Quiet(Writer& w, const Bitboard& p, int s, int piece) {
  u64 empty = Ray(D)[s];
  const u64 occupied = empty & p.all_piece;
  if (occupied) {
    const int b = Nearest<D>(occupied);
    empty &= ~(Ray(D)[b] | square_bit[b]);
  }
  for (; empty; empty &= empty - 1) Add(w, Make_Move_Word(0, quiet, s, Lowest_Bit(empty), piece));
}

template <Direction... Ds>
[[gnu::always_inline]] inline void Slider_Captures(Writer& w, const Bitboard& p, u64 targets, const u8* their, u64 pieces,
                                                   int piece) {
  for (; pieces; pieces &= pieces - 1) {
    const int s = Lowest_Bit(pieces);
    (Slider_Capture<Ds>(w, p, targets, their, s, piece), ...);
  }
}

template <Direction... Ds>
[[gnu::always_inline]] inline void Slider_Quiets(Writer& w, const Bitboard& p, u64 pieces, int piece) {
  for (; pieces; pieces &= pieces - 1) {
    const int s = Lowest_Bit(pieces);
    (Slider_Quiet<Ds>(w, p, s, piece), ...);
  }
}

inline void Step_Captures(Writer& w, u64 targets, const u8* their, int s, int piece) {
  for (; targets; targets &= targets - 1) {
    const int t = Lowest_Bit(targets);
    const int victim = their[t];
    Add(w, Make_Move_Word(victim, capture, s, t, piece), 10 * victim - piece);
  }
}

inline void Step_Quiets(Writer& w, u64 targets, int s, int piece) {
  for (; targets; targets &= targets - 1) Add(w, Make_Move_Word(0, quiet, s, Lowest_Bit(targets), piece));
}

// The pawns that can add an entry to the capture section: those beside-ahead of a target, those
// on the promotion rank, and with an en passant square those on the rank that takes it. The
// others would add nothing, so skipping them keeps the list as it was.
template <Color Us>
inline u64 Pawns_With_Captures(const Bitboard& p, u64 targets) {
  using S = Side<Us>;
  u64 from = Pawn_Attack_Set<S::them>(targets) | Rank_Squares(S::promotion_rank);
  if (p.taking_passage_yes) from |= Rank_Squares(S::en_passant_rank);
  const u64 pawns = Piece_Sets<Us>(p)[PAWN];
  if constexpr (checking_build)
    for (u64 rest = pawns & ~from; rest; rest &= rest - 1) TAVRIK_VERIFY(!(S::pawn_attacks[Lowest_Bit(rest)] & targets));
  return pawns & from;
}

}  // namespace movegen_detail

// Code of the first piece of colour By found attacking castling square s, 0 if none.
template <Color By>
inline int Square_Attacked_By(const Bitboard& p, int s) {
  using namespace movegen_detail;
  using T = Castle_Attack_Trait<By>;
  const u8* names = Names<By>(p);
  int code;
  if ((code = Ray_Piece<T::line[0]>(p, names, s)) == ROOK || code == QUEEN) return code;
  if ((code = Ray_Piece<T::line[1]>(p, names, s)) == ROOK || code == QUEEN) return code;
  if ((code = Ray_Piece<T::line[2]>(p, names, s)) == ROOK || code == QUEEN) return code;
  if ((code = Ray_Piece<T::diagonal[0]>(p, names, s)) == BISHOP || code == QUEEN) return code;
  if ((code = Ray_Piece<T::diagonal[1]>(p, names, s)) == BISHOP || code == QUEEN) return code;
  if (knight_attacks[s] & Piece_Sets<By>(p)[KNIGHT]) return KNIGHT;
  if (king_attacks[s] & Piece_Sets<By>(p)[KING]) return KING;
  if (names[s + T::pawn_offset[0]] == PAWN || names[s + T::pawn_offset[1]] == PAWN) return PAWN;
  return 0;
}

template <Color Us>
inline void Generate_Captures(MoveList& list, const Bitboard& p) {
  using namespace movegen_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  // Targets come from the opponent's colour set as the caller left it: the quiescence
  // search narrows it to leave hopeless captures out.
  const u64 targets = Colour_Set<Them>(p);
  const u8* their = Names<Them>(p);
  const u64* own = Piece_Sets<Us>(p);
  Writer w{list, 0};

  for (u64 pawns = Pawns_With_Captures<Us>(p, targets); pawns; pawns &= pawns - 1) {
    const int s = Lowest_Bit(pawns);
    if (Rank_Of(s) == S::promotion_rank) {
      const int t = s + S::pawn_step;
      if (!(p.all_piece & square_bit[t]))
        for (int kind = promote_queen; kind >= promote_knight; --kind)
          Add(w, Make_Move_Word(0, kind, s, t, PAWN), kind);
      for (u64 a = S::pawn_attacks[s] & targets; a; a &= a - 1) {
        const int t2 = Lowest_Bit(a);
        const int victim = their[t2];
        for (int kind = capture_promote_queen; kind >= capture_promote_knight; --kind)
          Add(w, Make_Move_Word(victim, kind, s, t2, PAWN), kind);
      }
      continue;
    }
    Step_Captures(w, S::pawn_attacks[s] & targets, their, s, PAWN);
    if (p.taking_passage_yes && Rank_Of(s) == S::en_passant_rank) {
      const int e = 8 * p.taking_passage_y + p.taking_passage_x;
      if ((e == s + S::pawn_step + 1 && File_Of(s) != 7) || (e == s + S::pawn_step - 1 && File_Of(s) != 0))
        Add(w, Make_Move_Word(their[e - S::pawn_step], taking_passage, s, e, PAWN), 5);
    }
  }
  for (u64 knights = own[KNIGHT]; knights; knights &= knights - 1) {
    const int s = Lowest_Bit(knights);
    Step_Captures(w, knight_attacks[s] & targets, their, s, KNIGHT);
  }
  Slider_Captures<NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(w, p, targets, their, own[BISHOP], BISHOP);
  Slider_Captures<NORTH, WEST, SOUTH, EAST>(w, p, targets, their, own[ROOK], ROOK);
  Slider_Captures<NORTH, WEST, SOUTH, EAST, NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(
      w, p, targets, their, own[QUEEN], QUEEN);
  if (own[KING]) {
    const int k = Lowest_Bit(own[KING]);
    Step_Captures(w, king_attacks[k] & targets, their, k, KING);
  }
  list.capture_count = list.count = w.n;
}

template <Color Us>
inline void Generate_Quiet(MoveList& list, const Bitboard& p) {
  using namespace movegen_detail;
  using S = Side<Us>;
  constexpr Color Them = S::them;
  const u64* own = Piece_Sets<Us>(p);
  const u64 empty = ~p.all_piece;
  Writer w{list, list.count};

  if (own[KING]) {
    const int k = Lowest_Bit(own[KING]);
    Step_Quiets(w, king_attacks[k] & empty, k, KING);
    constexpr int home = S::king_home;
    constexpr u64 queen_side_path = square_bit[home - 3] | square_bit[home - 2] | square_bit[home - 1];
    constexpr u64 king_side_path = square_bit[home + 1] | square_bit[home + 2];
    if (Castle_Queen_Side<Us>(p) && !(p.all_piece & queen_side_path) && !Square_Attacked_By<Them>(p, home - 2) &&
        !Square_Attacked_By<Them>(p, home - 1) && !Square_Attacked_By<Them>(p, home))
      Add(w, Make_Move_Word(0, castling_queen_side, k, S::queen_castle_to, KING), 3);
    if (Castle_King_Side<Us>(p) && !(p.all_piece & king_side_path) && !Square_Attacked_By<Them>(p, home) &&
        !Square_Attacked_By<Them>(p, home + 1) && !Square_Attacked_By<Them>(p, home + 2))
      Add(w, Make_Move_Word(0, castling_king_side, k, S::king_castle_to, KING), 4);
  }
  Slider_Quiets<NORTH, WEST, SOUTH, EAST, NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(w, p, own[QUEEN], QUEEN);
  Slider_Quiets<NORTH, WEST, SOUTH, EAST>(w, p, own[ROOK], ROOK);
  Slider_Quiets<NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(w, p, own[BISHOP], BISHOP);
  for (u64 knights = own[KNIGHT]; knights; knights &= knights - 1) {
    const int s = Lowest_Bit(knights);
    Step_Quiets(w, knight_attacks[s] & empty, s, KNIGHT);
  }
  for (u64 pawns = own[PAWN]; pawns; pawns &= pawns - 1) {
    const int s = Lowest_Bit(pawns);
    if (Rank_Of(s) == S::promotion_rank) continue;  // its steps are promotions
    const int single = s + S::pawn_step;
    if (p.all_piece & square_bit[single]) continue;
    const bool double_step = Rank_Of(s) == S::double_step_rank && !(p.all_piece & square_bit[single + S::pawn_step]);
    if (double_step && S::double_step_first) Add(w, Make_Move_Word(0, quiet, s, single + S::pawn_step, PAWN));
    Add(w, Make_Move_Word(0, quiet, s, single, PAWN));
    if (double_step && !S::double_step_first) Add(w, Make_Move_Word(0, quiet, s, single + S::pawn_step, PAWN));
  }
  list.count = w.n;
}

namespace movegen_detail {

// Does the ray in direction D from `from` reach `to` over empty squares only?
template <Direction D>
inline bool Open_Ray(const Bitboard& p, int from, int to) {
  if (!(Ray(D)[from] & square_bit[to])) return false;
  return !(Ray(D)[from] & ~Ray(D)[to] & ~square_bit[to] & p.all_piece);
}

template <Direction... Ds>
inline bool Open_Rays(const Bitboard& p, int from, int to) {
  return (Open_Ray<Ds>(p, from, to) || ...);
}

}  // namespace movegen_detail

// Would Generate_Quiet list this move word, castling aside? Lets a search try a stored quiet
// move before the quiet moves are generated.
template <Color Us>
inline bool Generates_Quiet(const Bitboard& p, Move m) {
  using namespace movegen_detail;
  using S = Side<Us>;
  const int from = From_Square(m), to = To_Square(m), piece = Moving_Piece(m);
  if (m != Make_Move_Word(0, quiet, from, to, piece) || piece < PAWN || piece > KING) return false;
  if (!(Piece_Sets<Us>(p)[piece] & square_bit[from]) || (p.all_piece & square_bit[to])) return false;
  switch (piece) {
    case PAWN: {
      if (Rank_Of(from) == S::promotion_rank) return false;
      const int single = from + S::pawn_step;
      if (to == single) return true;
      return to == single + S::pawn_step && Rank_Of(from) == S::double_step_rank &&
             !(p.all_piece & square_bit[single]);
    }
    case KNIGHT: return knight_attacks[from] & square_bit[to];
    case BISHOP: return Open_Rays<NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(p, from, to);
    case ROOK: return Open_Rays<NORTH, WEST, SOUTH, EAST>(p, from, to);
    case QUEEN:
      return Open_Rays<NORTH, WEST, SOUTH, EAST, NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST>(p, from, to);
    default: return from == Lowest_Bit(Piece_Sets<Us>(p)[KING]) && (king_attacks[from] & square_bit[to]);
  }
}

inline void Generate_Captures_White(MoveList& list, const Bitboard& p) { Generate_Captures<WHITE>(list, p); }
inline void Generate_Captures_Black(MoveList& list, const Bitboard& p) { Generate_Captures<BLACK>(list, p); }
inline void Generate_Quiet_White(MoveList& list, const Bitboard& p) { Generate_Quiet<WHITE>(list, p); }
inline void Generate_Quiet_Black(MoveList& list, const Bitboard& p) { Generate_Quiet<BLACK>(list, p); }
inline int Square_Attacked_By_Black(const Bitboard& p, int s) { return Square_Attacked_By<BLACK>(p, s); }
inline int Square_Attacked_By_White(const Bitboard& p, int s) { return Square_Attacked_By<WHITE>(p, s); }
