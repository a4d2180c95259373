#include <cstdio>
#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "platform/output.h"
#include "uci/commands.h"

namespace {

const char start_fen[] = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

template <Color Us>
void Apply(Bitboard& p, const char* text) {
  const u8 from = u8(File_From_Letter(text[1]) + 8 * Rank_From_Digit(text[2]));
  const u8 to = u8(File_From_Letter(text[3]) + 8 * Rank_From_Digit(text[4]));
  MoveList list;
  Generate_Captures<Us>(list, p);
  Generate_Quiet<Us>(list, p);
  int found = -1;
  for (int i = 0; i < list.count; ++i)
    if (From_Square(list.move[i]) == from && To_Square(list.move[i]) == to) {
      found = i;
      break;
    }
  // The four promotions of one pawn move stand together: queen, rook, bishop, knight. A
  // letter after a move that is no promotion is refused rather than read as an offset.
  if (found >= 0 && text[5]) {
    const char* letters = "qrbn";
    const char* at = std::strchr(letters, text[5]);
    if (!at || !Is_Promotion(Move_Kind(list.move[found]))) found = -1;
    else found += int(at - letters);
  }
  if (found < 0) {
    Output_Write("WARNING ! moves error\n");
    return;
  }
  UndoRecord undo;
  Make_Move<Us>(p, list.move, u8(found), undo);
}

}  // namespace

void Apply_Move_Text(Bitboard& p, const char* text) {
  if (p.colour_move) Apply<WHITE>(p, text);
  else Apply<BLACK>(p, text);
}

void Position_Command(Bitboard& p, const char* line) {
  const char* fen = std::strstr(line, "fen ");
  const char* moves = std::strstr(line, "moves ");
  if (fen) {
    // The FEN ends where the move list begins, so missing fields are not read from it.
    char fen_text[65536];
    std::size_t length = moves && moves > fen ? std::size_t(moves - fen) : std::strlen(fen);
    if (length >= sizeof fen_text) length = sizeof fen_text - 1;
    std::memcpy(fen_text, fen, length);
    fen_text[length] = 0;
    if (const char* problem = FEN_Problem(fen_text)) {
      char text[256];
      std::snprintf(text, sizeof text, "WARNING ! fen error: %s\n", problem);
      Output_Write(text);
      return;
    }
    Read_FEN(p, fen_text);
    Drop_Impossible_Castling(p);
  } else {
    Read_FEN(p, start_fen);
  }
  History_Reset();
  History_Store(Full_Hash_Key(p), 0);
  if (!moves) return;

  const char* at = moves + 6;
  u8 n = 0;
  while (*at) {
    char text[7] = {' ', 0, 0, 0, 0, 0, 0};
    int taken = 0;
    while (taken < 4 && at[taken]) {
      text[1 + taken] = at[taken];
      ++taken;
    }
    at += taken;
    if (taken < 4) {
      Output_Write("WARNING ! moves error\n");  // a token cut short by the end of the line
    } else {
      if (*at && *at != ' ') text[5] = *at++;
      Apply_Move_Text(p, text);
    }
    ++n;
    History_Store(Full_Hash_Key(p), n);
    while (*at == ' ') ++at;
  }
}
