// What the evaluation of one colour needs beyond the record's colour accessors.
#pragma once
#include "board/tables.h"
#include "board/types.h"

namespace eval_detail {

template <Color Us>
struct Eval_Side;

template <>
struct Eval_Side<WHITE> {
  static constexpr int flip = 0;  // square ^ flip: the square as White would see it
  // Shelter squares are k + 7, k + 8 and k + 9 taken by index, so a king on a2 counts h2 and one
  // on h2 counts a4. Only the corner wraps are cut: k + 7 from a1, k + 9 from h1.
  static constexpr int shelter_7 = 7, shelter_8 = 8, shelter_9 = 9;
  static constexpr int no_shelter_7_from = A1, no_shelter_9_from = H1;
  static constexpr const auto& ahead = ray_north;
};

template <>
struct Eval_Side<BLACK> {
  static constexpr int flip = 56;
  // By index as well, and not White's mirror at the side edges: a king on h7 counts a7 and one
  // on a7 counts h5. The corner cuts are k - 7 from h8 and k - 9 from a8.
  static constexpr int shelter_7 = -7, shelter_8 = -8, shelter_9 = -9;
  static constexpr int no_shelter_7_from = H8, no_shelter_9_from = A8;
  static constexpr const auto& ahead = ray_south;
};

}  // namespace eval_detail
