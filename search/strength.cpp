#include "search/strength.h"

namespace {

// Points of the scale; between them the node budget is interpolated on a log scale and the
// margin linearly. From 1350 up each point is the budget that scored about even in games at
// 5+0.05 against Stockfish 15.1 with UCI_LimitStrength at the same UCI_Elo; the comments give
// the 200-game check of the final table (tools/match/calibrate.sh), Elo difference and 95 %
// margin. Below Stockfish's floor of 1350 the budget follows the slope of 1350 to 1650 (a
// doubling per 75 Elo or so), with more lines and a wider margin.
struct Level {
  int elo;
  double nodes;
  int lines;
  i32 margin;
};
constexpr Level levels[] = {
    {800, 70, 4, 200},            // extrapolated; 120 cp here was hardly weaker than 1100
    {1100, 1000, 4, 80},          // extrapolated; 700 nodes, 3 lines, 60 cp: -325 +/- 150 at 1400
    {1350, 10000, 3, 50},         // -38 +/- 47
    {1500, 60000, 3, 35},         // +23 +/- 47
    {1650, 150000, 2, 30},        // +9 +/- 46
    {1800, 600000, 2, 15},        // +45 +/- 46
    {strength_elo_max, 0, 1, 0},  // the full search: +31 +/- 46 at 1900
};
constexpr int level_count = int(sizeof levels / sizeof levels[0]);

// Logarithms and powers of two by plain arithmetic: the library's would link the maths library,
// which the programs do without.
double Log2(double v) {
  double whole = 0;
  while (v >= 2) v /= 2, whole += 1;
  while (v < 1) v *= 2, whole -= 1;
  // ln m = 2 atanh((m - 1) / (m + 1)), a series that converges fast on [1, 2).
  const double z = (v - 1) / (v + 1), z2 = z * z;
  double term = z, sum = 0;
  for (int k = 1; k < 40; k += 2, term *= z2) sum += term / k;
  return whole + 2 * sum / 0.69314718055994530942;
}

double Power_Of_Two(double x) {
  double whole = 1;
  while (x >= 1) x -= 1, whole *= 2;
  while (x < 0) x += 1, whole /= 2;
  // e^(x ln 2) by its series on [0, 1).
  const double y = x * 0.69314718055994530942;
  double term = 1, sum = 1;
  for (int k = 1; k < 24; ++k) term *= y / k, sum += term;
  return whole * sum;
}

u64 Mix(u64 x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

Strength_Setting Strength_For_Elo(int elo) {
  Strength_Setting s;
  if (elo >= strength_elo_max) return s;
  if (elo < strength_elo_min) elo = strength_elo_min;
  int i = 0;
  while (i + 2 < level_count && elo >= levels[i + 1].elo) ++i;
  const Level& a = levels[i];
  const Level& b = levels[i + 1];
  const double t = double(elo - a.elo) / double(b.elo - a.elo);
  s.on = true;
  // The top point has no budget: towards it the budget grows to ten times the last one.
  const double b_nodes = b.nodes > 0 ? b.nodes : a.nodes * 10;
  s.nodes = u64(Power_Of_Two(Log2(a.nodes) + t * (Log2(b_nodes) - Log2(a.nodes))));
  s.lines = t < 0.5 ? a.lines : b.lines > 1 ? b.lines : 2;
  s.margin = i32(a.margin + t * (b.margin - a.margin));
  s.seed = 0x7461767269ull;
  return s;
}

int Choose_Line(const Root_Line* lines, int count, const Strength_Setting& s, u64 key, int white) {
  if (!s.on || count < 2 || s.margin <= 0) return 0;
  const i32 best = white ? lines[0].score : -lines[0].score;
  int chosen = 0;
  i32 chosen_value = best;
  u64 r = Mix(s.seed ^ key);
  for (int i = 0; i < count; ++i) {
    const i32 v = white ? lines[i].score : -lines[i].score;
    r = Mix(r);
    if (best - v > s.margin) continue;
    // Each line gets a bonus of up to the margin: one that trails by d wins when its bonus
    // beats the others' by d, so near-equal moves vary and a far worse one never comes.
    const i32 value = v + i32(r % u64(s.margin + 1));
    if (value > chosen_value) chosen_value = value, chosen = i;
  }
  return chosen;
}
