// Checks that a search leaves the position as it found it, and the test log.
#pragma once
#include "board/bitboard.h"

void Copy_Position(Bitboard& test, const Bitboard& position);
// Prints one line for every field that differs.
void Compare_Position(const Bitboard& test, const Bitboard& position);

void Test_Log_Open();
void Test_Log_Close();
