// A root line with its score and depth; the slot through which a helper shows the main thread
// its best root line while it searches on, and the rule by which the main thread plays it.
#pragma once
#include <atomic>

#include "board/types.h"
#include "search/pv_line.h"

// A root line of the standard search: the moves and the score from white's view.
struct Root_Line {
  PV_line line;
  i32 score;
  int depth;
};

// Whether a helper's line should give the move in place of ours: when it is deeper (the deeper
// search has most likely weighed our move again: it starts from the stored one), whatever its
// score unless ours mates, or as deep with another move and a better score (a move our thread
// had not reached yet in that iteration). Scores are White's view.
inline bool Better_Root_Line(const Root_Line& theirs, const Root_Line& ours, int white) {
  if (theirs.depth < ours.depth) return false;
  const bool deeper = theirs.depth > ours.depth;
  if (theirs.line.move[0] == ours.line.move[0]) return deeper;
  const i32 their_score = white ? theirs.score : -theirs.score, our_score = white ? ours.score : -ours.score;
  if (deeper && our_score <= MATE_THRESHOLD) return true;
  return their_score > our_score;
}

// Written by one helper, read by the main thread at any moment: an odd sequence number marks
// a write under way (a sequence lock).
struct Published_Line {
  std::atomic<u32> sequence{0};
  Root_Line line;
};

namespace root_line_detail {
// Every field written with release and read with acquire, so that the sequence number's two
// readings enclose the reads of the fields.
template <class T>
inline void Put(T& field, T value) {
  __atomic_store_n(&field, value, __ATOMIC_RELEASE);
}
template <class T>
inline T Get(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_ACQUIRE);
}
}  // namespace root_line_detail

inline void Publish_Line(Published_Line& p, int depth, i32 score, const PV_line& line) {
  using namespace root_line_detail;
  const u32 s = p.sequence.load(std::memory_order_relaxed);
  p.sequence.store(s + 1, std::memory_order_relaxed);
  Put(p.line.depth, depth);
  Put(p.line.score, score);
  Put(p.line.line.length, line.length);
  for (int i = 0; i < line.length; ++i) Put(p.line.line.move[i], line.move[i]);
  p.sequence.store(s + 2, std::memory_order_release);
}

// False when nothing was published, or the helper was writing it meanwhile.
inline bool Read_Published_Line(const Published_Line& p, Root_Line& r) {
  using namespace root_line_detail;
  const u32 s = p.sequence.load(std::memory_order_acquire);
  if (s == 0 || s % 2) return false;
  r.depth = Get(p.line.depth);
  r.score = Get(p.line.score);
  r.line.length = Get(p.line.line.length);
  r.line.score_move = 0;
  // A length torn by a write under way must not read past the line.
  for (int i = 0; i < r.line.length && i < MAX_PLY; ++i) r.line.move[i] = Get(p.line.line.move[i]);
  return p.sequence.load(std::memory_order_relaxed) == s && r.line.length > 0;
}
