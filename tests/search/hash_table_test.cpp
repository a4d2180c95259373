// The table's two halves: store and replacement by age and depth, the hash move, sizing and
// the Hash option's number, and the probe rules as the search applies them.
#include <gtest/gtest.h>

#include <vector>

#include "search/alpha_beta.h"
#include "search/hash_table.h"
#include "search_test_util.h"

using namespace search_test;

namespace {

// The upper 32 bits, 0x12345678, are the check word and the low bits choose the slot, here 0xabc.
constexpr u64 key = 0x1234567800000abcULL;
constexpr u64 other_key = 0x7777777700000abcULL;  // same slot, another check word

// Two different moves let a test tell which store filled the move half: the fixture stores index
// 0, later stores mostly index 1.
MoveList Two_Moves() {
  MoveList list{};
  list.move[0] = Make_Move_Word(0, quiet, E2, E4, PAWN);
  list.move[1] = Make_Move_Word(0, quiet, G1, F3, KNIGHT);
  list.count = 2;
  return list;
}

// Every test of this fixture starts with the slot already taken by one known store, which
// Move_Kept and Score_Kept look for afterwards.
class HashStore : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    // Set before the store, because a store stamps both halves with the current age.
    hash_age = 10;
    list = Two_Moves();
    Hash_Store(list, 0, key, 55, flag_cut, 2, 8);  // remaining depth 6, age 10
  }
  const hash_entry& Entry() const { return Hash_Entry(key); }
  bool Move_Kept() const { return Entry().move == list.move[0] && Entry().move_key == Hash_Check(key); }
  // Goes through Score_Check instead of comparing score_key, so that it also holds while the table
  // is in its sealed form, where the raw word need not be the check word.
  bool Score_Kept() const { return Entry().score == 55 && Score_Check(Entry()) == Hash_Check(key); }
  MoveList list;
};

TEST_F(HashStore, EmptyEntryTakesBothHalves) {
  const hash_entry& e = Entry();
  EXPECT_EQ(&e, &hash_table[0xabc]);
  EXPECT_EQ(e.move_key, 0x12345678u);
  EXPECT_EQ(e.move, list.move[0]);
  EXPECT_EQ(e.move_depth, 6);
  EXPECT_EQ(e.move_age, 10);
  EXPECT_EQ(e.score_key, 0x12345678u);
  EXPECT_EQ(e.score, 55);
  EXPECT_EQ(e.score_flag, flag_cut);
  EXPECT_EQ(e.score_depth, 6);
  EXPECT_EQ(e.score_age, 10);
}

// The halves are replaced separately. In the same search both need at least the stored depth. One
// search later the move half gives way at any depth, while the score half still holds out against
// a shallower store, and after two searches it gives way too.
TEST_F(HashStore, ReplacementByAgeAndDepth) {
  struct Case {
    u8 age;
    int ply, depth;  // remaining depth = depth - ply
    u64 store_key;
    bool move_replaced, score_replaced;
  };
  // The entry already there has remaining depth 6 and age 10. In the first row 8 - 3 = 5 is
  // shallower, so both halves stay; in the last row 6 - 0 = 6 equals it, and equal depth is enough
  // to replace.
  const Case cases[] = {
      {10, 3, 8, key, false, false},       // same search, shallower
      {10, 2, 8, key, true, true},         // same search, same depth
      {10, 1, 8, key, true, true},         // deeper
      {11, 3, 8, key, true, false},        // next search, shallower: only the move half
      {12, 3, 8, key, true, true},         // two searches later: the score half is old
      {11, 3, 8, other_key, true, false},  // another position in the slot follows the same rules
      {10, 3, 8, other_key, false, false},
      {10, 0, 6, other_key, true, true},
  };
  // The same rules in the form the threads share.
  for (const bool sealed : {false, true}) {
    Hash_Seal(sealed);
    // The store variant has to match the form the table was just put in, or Score_Check would read
    // the half in the wrong form.
    const auto store = sealed ? Hash_Store<true> : Hash_Store<false>;
    for (const Case& c : cases) {
      // Clearing and going back to age 10 gives each case the same starting entry; otherwise the
      // result of one row would decide the next.
      Hash_Clear();
      hash_age = 10;
      store(list, 0, key, 55, flag_cut, 2, 8);
      hash_age = c.age;
      store(list, 1, c.store_key, -7, flag_exact, c.ply, c.depth);
      const hash_entry& e = Entry();
      const u32 check = Hash_Check(c.store_key);
      EXPECT_EQ(e.move_key == check && e.move == list.move[1] && e.move_depth == c.depth - c.ply && e.move_age == c.age,
                c.move_replaced)
          << sealed << " " << int(c.age) << " " << c.depth - c.ply;
      // Checked in both directions: a half that is not replaced must still hold the first store's
      // move and key, not merely differ from the second store.
      EXPECT_EQ(!Move_Kept(), c.move_replaced);
      EXPECT_EQ(Score_Check(e) == check && e.score == -7 && e.score_flag == flag_exact && e.score_age == c.age,
                c.score_replaced)
          << sealed << " " << int(c.age) << " " << c.depth - c.ply;
      EXPECT_EQ(!Score_Kept(), c.score_replaced);
    }
  }
  // The form is global to the table, so it is set back for the tests that follow.
  Hash_Seal(false);
}

// Threads write halves without locks: a score half mixed from two writes must fail its check,
// whichever fields come from the other write, and the form changes keep every check.
TEST_F(HashStore, SealedScoreHalfMixedFromTwoWritesFailsItsCheck) {
  Hash_Seal(true);
  hash_entry a{}, b{};
  Score_Write(a, Hash_Check(key), 995000, flag_exact, 6, 10);  // a mate found for this position
  Score_Write(b, Hash_Check(other_key), 12, flag_cut, 9, 11);
  EXPECT_EQ(Score_Read(a).check, Hash_Check(key));
  EXPECT_EQ(Score_Read(b).check, Hash_Check(other_key));
  // Each bit takes one of the five fields from b. Masks 0 and 31 are left out, being a or b whole;
  // mask 5, for example, joins b's score and depth to a's flag, age and key.
  for (int mask = 1; mask < 31; ++mask) {
    hash_entry mixed = a;
    if (mask & 1) mixed.score = b.score;
    if (mask & 2) mixed.score_flag = b.score_flag;
    if (mask & 4) mixed.score_depth = b.score_depth;
    if (mask & 8) mixed.score_age = b.score_age;
    if (mask & 16) mixed.score_key = b.score_key;
    const u32 check = Score_Read(mixed).check;
    // Both keys share a slot, so a mixed half that matched either one would be taken for a real
    // score of that position.
    EXPECT_TRUE(check != Hash_Check(key) && check != Hash_Check(other_key)) << mask;
  }
  Hash_Store<true>(list, 1, other_key, -7, flag_all, 0, 8);  // deeper than the fixture's store
  // The table is sealed on entry, so the three steps convert the stored half to plain, back to
  // sealed and to plain again. Check word and score must survive each change.
  for (const bool sealed : {false, true, false}) {
    Hash_Seal(sealed);
    EXPECT_EQ(Score_Check(Entry()), Hash_Check(other_key)) << sealed;
    EXPECT_EQ(Entry().score, -7);
  }
  Hash_Seal(true);
  Hash_Clear();
  EXPECT_EQ(Score_Check(Entry()), 0u) << "a cleared half reads as empty in either form";
  Hash_Seal(false);
  EXPECT_EQ(Score_Check(Entry()), 0u);
}

// Ages end at 251, so an age two above 250 or 251 never comes up. After the wrap such scores stay
// until a store of at least their depth replaces them.
TEST_F(HashStore, ScoresOfTheLastAgesBeforeTheWrapNeverCountAsOld) {
  for (u8 stored : {250, 251}) {
    Hash_Clear();
    hash_age = stored;
    Hash_Store(list, 0, key, 55, flag_cut, 2, 8);
    for (u8 later : {1, 2, 100}) {
      hash_age = later;
      // Remaining depth 5 against the stored 6, so depth cannot replace anything. The move half
      // still goes, because its age differs, even though 1 is the smaller number.
      Hash_Store(list, 1, key, -7, flag_all, 3, 8);
      EXPECT_TRUE(Score_Kept()) << int(stored) << " then " << int(later);
      EXPECT_FALSE(Move_Kept());
    }
  }
  // The contrast away from the wrap: age 5 is two past age 3, so a store with remaining depth only
  // 1 replaces a score of depth 6.
  hash_age = 3;
  Hash_Store(list, 0, key, 55, flag_cut, 2, 8);
  hash_age = 5;
  Hash_Store(list, 1, key, -7, flag_all, 7, 8);
  EXPECT_EQ(Entry().score, -7);
}

TEST_F(HashStore, ClearEmptiesBothKeyWords) {
  Hash_Clear();
  EXPECT_EQ(Entry().move_key, 0u);
  EXPECT_EQ(Entry().score_key, 0u);
}

// An increment never yields 0, neither from the start value nor at the wrap from 251 to 1.
TEST(HashAge, RunsFromOneTo251) {
  hash_age = 0;
  Hash_Age_Increment();
  EXPECT_EQ(hash_age, 1);
  hash_age = 250;
  Hash_Age_Increment();
  EXPECT_EQ(hash_age, 251);
  Hash_Age_Increment();
  EXPECT_EQ(hash_age, 1);
}

// The values 0, 10, 20 and 30 follow the index, so a test can see whether a value moved together
// with its move.
class HashMove : public Search {
 protected:
  static MoveList Four() {
    MoveList list{};
    for (int i = 0; i < 4; ++i) {
      list.move[i] = Make_Move_Word(0, quiet, A2 + i, A3 + i, PAWN);
      list.value[i] = 10 * i;
    }
    list.count = 4;
    list.capture_count = 1;
    return list;
  }
  static std::vector<Move> Moves(const MoveList& l) { return {l.move, l.move + l.count}; }
};

// This is a rotation, not a swap: index 2 goes to the front and 0 and 1 each step back one place,
// giving 2, 0, 1, 3. A swap would give 2, 1, 0, 3 and spoil the order of the rest.
TEST_F(HashMove, StoredMoveGoesFirstAndTheOthersKeepTheirOrder) {
  MoveList list = Four();
  const MoveList before = list;
  Hash_Store(before, 2, key, 0, flag_all, 0, 3);
  Hash_Move_To_Front(list, key);
  EXPECT_EQ(Moves(list), (std::vector<Move>{before.move[2], before.move[0], before.move[1], before.move[3]}));
  EXPECT_EQ(std::vector<i32>(list.value, list.value + 4), (std::vector<i32>{20, 0, 10, 30}));
}

TEST_F(HashMove, OtherCheckWordMissingMoveOrClearedTableChangeNothing) {
  const MoveList before = Four();
  MoveList list = before;
  Hash_Store(before, 3, other_key, 0, flag_all, 0, 3);
  Hash_Move_To_Front(list, key);
  EXPECT_EQ(Moves(list), Moves(before));

  // Here the check word matches but the stored move is not in the list. It must not be inserted,
  // as it was never generated for this position. Remaining depth 9 lets the store replace the
  // earlier one of depth 3.
  MoveList elsewhere{};
  elsewhere.move[0] = Make_Move_Word(0, quiet, H7, H5, PAWN);
  elsewhere.count = 1;
  Hash_Store(elsewhere, 0, key, 0, flag_all, 0, 9);
  Hash_Move_To_Front(list, key);
  EXPECT_EQ(Moves(list), Moves(before));

  Hash_Store(before, 3, key, 0, flag_all, 0, 9);
  Hash_Clear();
  Hash_Move_To_Front(list, key);
  EXPECT_EQ(Moves(list), Moves(before));
}

// The sizes fit entries of 24 bytes: 3 MB holds exactly 131072 of them, while 2 MB has room for
// 87381 and is rounded down to 65536. From 768 MB on the count stays at 33554432.
TEST(HashSize, EntriesAreTheLargestPowerOfTwoThatFits) {
  struct Case {
    u16 megabytes;
    u32 entries;
  };
  for (const Case& c : {Case{1, 32768}, Case{2, 65536}, Case{3, 131072}, Case{16, 524288}, Case{64, 2097152},
                        Case{128, 4194304}, Case{256, 8388608}, Case{512, 16777216}, Case{767, 16777216},
                        Case{768, 33554432},
                        Case{1000, 33554432}, Case{1024, 33554432}, Case{5000, 33554432}, Case{65535, 33554432}})
    EXPECT_EQ(Hash_Entries_For(c.megabytes), c.entries) << c.megabytes;
}

// The text is matched with its case and anywhere in the line, even inside a word, and the first
// match counts. Blanks and a sign may precede the digits, reading stops at the first other
// character, and no number gives 0. The result is wider than 16 bits, so 65536 comes back whole.
TEST(HashOption, NumberAfterTheFirstHashValueText) {
  struct Case {
    const char* line;
    int value;
  };
  for (const Case& c : {Case{"setoption name Hash value 64", 64}, Case{"setoption name Hash value 65536", 65536},
                        Case{"setoption name Hash value   -5x", -5}, Case{"setoption name Hash value +12", 12},
                        Case{"setoption name Hash value abc", 0}, Case{"setoption name Hash value", 0},
                        Case{"setoption name hash value 8", 0}, Case{"setoption Hash value 7 Hash value 9", 7},
                        Case{"setoption name Threads value 4", 0}, Case{"xHash value 16", 16}})
    EXPECT_EQ(Hash_Option_Value(c.line), c.value) << c.line;
}

// The score half as a non-PV node reads it: a usable entry ends the node before any move is
// made; otherwise the node searches.
class HashProbe : public Search {};

// Scores are from white's side, so black's rows mirror white's. For white a flag_cut score ends
// the node from beta upwards, and a flag_all score only strictly below alpha: with the window 100
// to 101, 99 ends it but 100 does not. For black, flag_cut works from alpha downwards and flag_all
// strictly above beta.
TEST_F(HashProbe, BoundsDecideWhetherAStoredScoreEndsTheNode) {
  struct Case {
    const char* fen;
    i32 alpha, beta;
    i32 score;
    u8 flag, stored_depth;
    bool key_matches, ends;
  };
  const char* white = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  const char* black = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 2 3";
  const Case cases[] = {
      {white, 100, 101, 150, flag_cut, 2, true, true},
      {white, 100, 101, 101, flag_cut, 2, true, true},
      {white, 100, 101, 100, flag_cut, 2, true, false},
      {white, 100, 101, 99, flag_exact, 2, true, true},
      {white, 100, 101, 99, flag_all, 2, true, true},
      {white, 100, 101, 100, flag_all, 2, true, false},
      {white, 50, 200, 150, flag_exact, 2, true, false},  // inside the window
      {white, 100, 101, 150, flag_cut, 1, true, false},   // too shallow
      {white, 100, 101, 150, flag_cut, 9, true, true},
      {white, 100, 101, 150, flag_cut, 2, false, false},  // another position's score
      {white, 100, 101, no_value, flag_exact, 2, true, false},
      {black, -101, -100, -150, flag_cut, 2, true, true},
      {black, -101, -100, -101, flag_cut, 2, true, true},
      {black, -101, -100, -100, flag_cut, 2, true, false},
      {black, -101, -100, -99, flag_exact, 2, true, true},
      {black, -101, -100, -99, flag_all, 2, true, true},
      {black, -101, -100, -100, flag_all, 2, true, false},
      {black, -200, -50, -150, flag_exact, 2, true, false},
      {black, -101, -100, -150, flag_cut, 1, true, false},
  };
  for (const Case& c : cases) {
    Bitboard p = From_FEN(c.fen);
    Hash_Clear();
    Put_Score(p.hash_key, c.score, c.flag, c.stored_depth);
    // Flipping one bit of the check word makes the entry belong to another position, while the
    // slot, chosen from p.hash_key, stays the same.
    if (!c.key_matches) Hash_Entry(p.hash_key).score_key ^= 1;
    Place(p, 1);
    main_thread.node_count = 0;
    // Remaining depth 2; the last move was a capture, so no null move is tried.
    const i32 v = p.colour_move ? Alpha_Beta_White(On(p), c.alpha, c.beta, 3, 1, capture, 0, 0, 0)
                                : Alpha_Beta_Black(On(p), c.alpha, c.beta, 3, 1, capture, 0, 0, 0);
    // A count still at 0 means the node returned from the probe; a node that searches on adds to
    // it.
    const bool ended = main_thread.node_count == 0;
    EXPECT_EQ(ended, c.ends) << c.fen << " " << c.score << " flag " << int(c.flag) << " depth "
                             << int(c.stored_depth);
    if (c.ends) {
      // The stored score comes back as it is, not clipped to the window: 150 is returned for the
      // window 100 to 101.
      EXPECT_EQ(v, c.score);
    }
  }
}

// The argument after the move kind is 1 here and 0 in the test above, which makes this a PV node.
// The stored depth of 50 is far more than the 2 needed, and the node must search all the same.
TEST_F(HashProbe, PvNodesNeverReadTheScoreHalf) {
  Bitboard p = From_FEN("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  Put_Score(p.hash_key, 5000, flag_cut, 50);
  Place(p, 1);
  Alpha_Beta_White(On(p), -SCORE_INFINITE, SCORE_INFINITE, 3, 1, capture, 1, 0, 0);
  EXPECT_GT(main_thread.node_count, 0u);
}

}  // namespace
