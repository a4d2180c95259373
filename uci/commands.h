// Handlers of the command lines that carry arguments, and the command loop itself.
#pragma once
#include "board/bitboard.h"

void Position_Command(Bitboard& position, const char* line);
void Apply_Move_Text(Bitboard& position, const char* text);
void Go_Command(Bitboard& position, const char* line);

// The values of a go line; -1 (255 in 8 bits) and -1.0 stand for a keyword not given.
struct Go_Parameters {
  i32 depth = -1;
  i32 movestogo = -1;
  u8 infinite = 0;
  double wtime = -1.0, btime = -1.0, winc = 0.0, binc = 0.0, movetime = -1.0;  // seconds
};
Go_Parameters Parse_Go_Line(const char* line);

// The standard mode (--strict-uci, or the program built as `tavrik`): everything the UCI
// protocol describes beyond the default mode's dialogue.
void Select_Standard_Mode();
void Standard_Engine_Init();  // keys and a table of the Hash option's size
bool Handle_Standard_Command(Bitboard& position, const char* line);
int Standard_Command_Loop();
void Standard_Go_Command(Bitboard& position, const char* line);

// The engine's name as `uci` gives it, both lines whole, and the name alone.
#define TAVRIK_ID_NAME "Tavrik_j3_8_Beta_28_11_2010 ZV"
inline constexpr char id_name_line[] = "id name " TAVRIK_ID_NAME "\n";
inline constexpr char id_author_line[] = "id author Morvel Dasko\n";

// Keys and the default table, as `uci` sets them up.
void Engine_Init();

// Handles one command line; returns false after `quit`.
bool Handle_Command(Bitboard& position, const char* line);

// Reads and handles lines until the end of input (0) or `quit` (1); returns the exit status.
int Command_Loop();
