// Handlers of the command lines that carry arguments, and the command loop itself.
#pragma once
#include "board/bitboard.h"

void Position_Command(Bitboard& position, const char* line);
void Apply_Move_Text(Bitboard& position, const char* text);
void Go_Command(Bitboard& position, const char* line);

// Keys and the default table, as `uci` sets them up.
void Engine_Init();

// Handles one command line; returns false after `quit`.
bool Handle_Command(Bitboard& position, const char* line);

// Reads and handles lines until the end of input (0) or `quit` (1); returns the exit status.
int Command_Loop();
