// Shared vocabulary: integer widths, colours, piece codes, square names, scores.
#pragma once
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;

// colour_move holds 1 for white, 0 for black; the key tables use the same order.
enum Color : u8 { BLACK = 0, WHITE = 1 };
constexpr Color operator~(Color c) { return Color(c ^ 1); }

enum Piece : u8 { NO_PIECE = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

enum Square : u8 {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
};

constexpr int File_Of(int s) { return s & 7; }
constexpr int Rank_Of(int s) { return s >> 3; }

// Scores are from white's point of view everywhere.
constexpr i32 SCORE_INFINITE = 9999999;
constexpr i32 SCORE_MATE = 1000000;
constexpr i32 MATE_THRESHOLD = 900000;
constexpr i32 no_value = -1000000000;

// Per-ply arrays hold plies 0 to 100.
constexpr int MAX_PLY = 101;
