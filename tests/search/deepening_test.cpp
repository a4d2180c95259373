// Depth limit and time budget from the go parameters, and the processor-time clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include "board/zobrist.h"
#include "search/clock.h"
#include "search/deepening.h"
#include "search/polling.h"
#include "search_test_util.h"

namespace {

constexpr u8 none8 = 255;
constexpr double none = -1.0;

class PlanSearch : public testing::Test {
 protected:
  void SetUp() override { saved_ply = game_ply; }
  void TearDown() override { game_ply = saved_ply; }
  u16 saved_ply = 0;
};

TEST_F(PlanSearch, BudgetAndLimitsFromTheGoParameters) {
  struct Case {
    const char* what;
    u16 ply;
    int white;
    u8 depth, movestogo, infinite;
    double wtime, btime, winc, binc, movetime;
    u8 max_depth;
    double budget, time_limit, move_cap;
  };
  const Case cases[] = {
      {"depth 5", 0, 1, 5, none8, 0, none, none, 0, 0, none, 5, -1, -30, -1},
      {"depth wins over clocks", 0, 1, 5, none8, 0, 60, 60, 0, 0, 3, 5, -1, -30, -1},
      {"depth 0", 0, 1, 0, none8, 0, none, none, 0, 0, none, 0, -1, -30, -1},
      {"infinite", 0, 1, none8, none8, 1, 60, 60, 0, 0, 3, 50, -1, -30, -1},
      // A fixed time per move is a deadline on the wall clock, 150 ms short of it, or half a
      // short one; a clock given as well changes nothing.
      {"movetime 3000", 0, 1, none8, none8, 0, none, none, 0, 0, 3.0, 50, 1.0, 30.0, 2.85},
      {"movetime with clocks", 0, 0, none8, none8, 0, 60, 0.1, 0, 0, 1.0, 50, 1.0 / 3, 10.0, 0.85},
      {"movetime 240", 0, 1, none8, none8, 0, none, none, 0, 0, 0.24, 50, 0.08, 2.4, 0.12},
      {"movetime 0: the first iteration only", 0, 1, none8, none8, 0, none, none, 0, 0, 0.0, 50, 0.0, 0.0, 0},
      {"movetime below zero", 0, 1, none8, none8, 0, none, none, 0, 0, -0.005, 50, -0.005 / 3, -0.05, 0},
      {"wtime 60000 btime 60000", 0, 1, none8, none8, 0, 60, 60, 0, 0, none, 50, 0.25, 7.5, 59.8 / 4},
      {"the same for black", 0, 0, none8, none8, 0, 60, 30, 0, 0, none, 50, 0.125, 3.75, 29.8 / 4},
      {"with increments", 0, 1, none8, none8, 0, 300, 300, 2, 2, none, 50, 5.75 / 3, 57.5, 299.8 / 4},
      {"black's increment", 0, 0, none8, none8, 0, 300, 300, 5, 2, none, 50, 5.75 / 3, 57.5, 299.8 / 4},
      {"ply 100: F 30", 100, 1, none8, none8, 0, 60, 60, 0, 0, none, 50, 60.0 / 30 / 3, 20.0, 59.8 / 4},
      {"ply 119: F 21", 119, 1, none8, none8, 0, 60, 60, 0, 0, none, 50, 60.0 / 21 / 3, 600.0 / 21, 59.8 / 4},
      // F never drops below 20. The iteration limit stays 30 budgets even where that exceeds
      // the cap on the whole move, a quarter of the clock beyond a reserve of 0.2 s.
      {"ply 140: F 20", 140, 1, none8, none8, 0, 60, 60, 0, 0, none, 50, 1.0, 30.0, 59.8 / 4},
      {"increment beyond the clock", 0, 1, none8, none8, 0, 1, 1, 10, 10, none, 50, (10 + 1.0 / 80) / 3,
       10 * (10 + 1.0 / 80), 0.8 / 4},
      {"clock within the reserve: the first iteration only", 0, 1, none8, none8, 0, 0.2, 5, 1, 1, none, 50,
       (1 + 0.2 / 80) / 3, 10 * (1 + 0.2 / 80), 0},
      {"clock at zero", 0, 1, none8, none8, 0, 0, 5, 1, 1, none, 50, 1.0 / 3, 10, 0},
      {"clock below zero", 0, 0, none8, none8, 0, 5, -0.5, 1, 1, none, 50, (1 - 0.5 / 80) / 3, 10 - 5.0 / 80, 0},
      {"movestogo alone", 0, 1, none8, 30, 0, none, none, 0, 0, none, 50, -1.0 / 80 / 3, -30.0 / 80 / 3, -1},
      {"movestogo with a clock", 0, 1, none8, 30, 0, 60, 60, 0, 0, none, 50, 0.25, 7.5, 59.8 / 4},
      {"go alone", 0, 1, none8, none8, 0, none, none, 0, 0, none, 0, -1, -30, -1},
  };
  for (const Case& c : cases) {
    game_ply = c.ply;
    const Search_Limits l =
        Plan_Search(c.white, c.depth, c.movestogo, c.infinite, c.wtime, c.btime, c.winc, c.binc, c.movetime);
    EXPECT_EQ(l.max_depth, c.max_depth) << c.what;
    EXPECT_DOUBLE_EQ(l.budget, c.budget) << c.what;
    EXPECT_DOUBLE_EQ(l.time_limit, c.time_limit) << c.what;
    EXPECT_DOUBLE_EQ(l.move_cap, c.move_cap) << c.what;
  }
}

TEST(Clock, ElapsedIsNeverBelowTenMilliseconds) {
  struct Case {
    i64 start, now;
    double seconds;
  };
  for (const Case& c : {Case{1000000, 1000000, 0.01}, Case{1000000, 1005000, 0.01}, Case{1000000, 1010000, 0.01},
                        Case{1000000, 1020000, 0.02}, Case{1000000, 3500000, 2.5}, Case{2000000, 1000000, 0.01},
                        Case{0, 3000000000LL, 3000.0}, Case{5000000000LL, 5000250000LL, 0.25}}) {
    shared.iteration_start = c.start;
    shared.clock_now = c.now;
    EXPECT_DOUBLE_EQ(Elapsed_Seconds(), c.seconds) << c.start << " " << c.now;
  }
}

TEST(Clock, CountsProcessorTimeNotWallTime) {
  Read_Clock();
  const i64 before_sleep = shared.clock_now;
  usleep(200000);
  Read_Clock();
  EXPECT_LT(shared.clock_now - before_sleep, 100000) << "sleeping used processor time";
  // Work until the reading has advanced, within a generous wall-clock bound.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  volatile u64 sink = 0;
  while (Clock_Reading() - shared.clock_now < 20000 && std::chrono::steady_clock::now() < give_up)
    for (int i = 0; i < 100000; ++i) sink = sink + u64(i);
  EXPECT_GE(Clock_Reading() - shared.clock_now, 20000);
}

TEST(Clock, MoveCapRunsOnTheWallClock) {
  // A sleeping process uses no processor time, as a starved one on a busy machine does not;
  // the host's clock runs on all the same.
  Move_Cap_Start(Wall_Reading(), 0.05);
  EXPECT_FALSE(Move_Cap_Reached());
  usleep(100000);
  EXPECT_TRUE(Move_Cap_Reached());
  Move_Cap_Start(Wall_Reading() - 1000, 0);
  EXPECT_TRUE(Move_Cap_Reached()) << "a cap of zero";
  Move_Cap_Start(Wall_Reading() - 1000000000, -1);
  EXPECT_FALSE(Move_Cap_Reached()) << "no cap";
}

TEST(Clock, TheDeadlineIsLookedAtEvery1024HorizonNodes) {
  // Full polls can be half a second apart; the deadline must not wait for them.
  struct Case {
    u16 counter;
    double cap;
    bool stops;
  };
  for (const Case& c : {Case{1024, 0, true}, Case{3072, 0, true}, Case{1025, 0, false}, Case{1024, -1, false},
                        Case{1024, 1000, false}, Case{0, 0, false}}) {
    Move_Cap_Start(Wall_Reading(), c.cap);
    main_thread.poll_counter = c.counter;
    shared.stop_search = 0;
    Poll_Step(main_thread);
    EXPECT_EQ(Search_Stopped(), c.stops) << c.counter << " " << c.cap;
  }
  Move_Cap_Start(0, -1);
  shared.stop_search = 0;
  main_thread.poll_counter = 0;
}

using Movetime = search_test::Engine;

TEST_F(Movetime, ThePlayedMoveArrivesByTheDeadline) {
  // The iterations here grow past the budget of a third of the move time, so deepening alone
  // takes about twice the move time; the deadline, 150 ms before it, cuts the last one off.
  const auto start = std::chrono::steady_clock::now();
  const std::string out = Search_Position("startpos moves e2e4", "go movetime 300");
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(ms.count(), 300);
  const auto best = search_test::Lines_Starting(out, "bestmove ");
  ASSERT_EQ(best.size(), 1u);
  EXPECT_NE(best[0], "bestmove (none)");
}

TEST_F(Movetime, ZeroRunsTheFirstIterationOnly) {
  const std::string out = Search_Position("startpos", "go movetime 0");
  const auto lines = search_test::Lines_Starting(out, "info  nps ");
  ASSERT_EQ(lines.size(), 1u) << out;
  EXPECT_NE(lines[0].find(" depth 1 "), std::string::npos) << lines[0];
  EXPECT_EQ(search_test::Lines_Starting(out, "bestmove ").size(), 1u);
}

}  // namespace
