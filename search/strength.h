// Weaker levels by Elo: a smaller search and a choice among its best lines.
#pragma once
#include "search/standard.h"

// The range the levels are calibrated over; the top is the engine's full strength.
constexpr int strength_elo_min = 800;
constexpr int strength_elo_max = 1900;

Strength_Setting Strength_For_Elo(int elo);

// Which of the lines (best first) to play: the same for the same lines, setting and key.
int Choose_Line(const Root_Line* lines, int count, const Strength_Setting& s, u64 key, int white);
