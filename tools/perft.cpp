// tavrik-perft DEPTH [FEN]: leaf counts per root move with the engine's own generators,
// make/unmake and king-attack test, in the usual divide format. The last ply is counted
// without making its moves.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/legal_count.h"
#include "platform/os.h"

namespace {

void Print_Move(Move m) {
  const int from = From_Square(m), to = To_Square(m), kind = Move_Kind(m);
  std::printf("%c%d%c%d", Letter_From_File(from % 8), from / 8 + 1, Letter_From_File(to % 8), to / 8 + 1);
  if (Is_Promotion(kind)) std::putchar(Letter_From_Piece(Promoted_Piece(kind)));
}

// At the root (Divide) every legal move's count is printed as it is found.
template <Color Us, bool Popcnt, bool Divide = false>
u64 Perft(Bitboard& p, int depth) {
  constexpr Color Them = Side<Us>::them;
  u64 total = 0;
  For_Each_Legal_Move<Us>(p, [&](Move m) {
    const u64 n = depth <= 1   ? 1
                  : depth == 2 ? u64(Count_Legal_Moves<Them, Popcnt>(p))
                               : Perft<Them, Popcnt>(p, depth - 1);
    total += n;
    if constexpr (Divide) {
      Print_Move(m);
      std::printf(": %llu\n", static_cast<unsigned long long>(n));
    }
  });
  return total;
}

template <bool Popcnt>
u64 Divide(Bitboard& p, int depth) {
  return p.colour_move ? Perft<WHITE, Popcnt, true>(p, depth) : Perft<BLACK, Popcnt, true>(p, depth);
}

}  // namespace

int main(int argc, char** argv) {
  Os_Binary_Output();
  const int depth = argc > 1 ? std::atoi(argv[1]) : 0;
  if (argc < 2 || depth < 1) {
    std::fprintf(stderr, "usage: tavrik-perft DEPTH [FEN]\n");
    return 2;
  }
  std::string fen = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  if (argc > 2) {
    fen = "fen";
    for (int i = 2; i < argc; ++i) fen += std::string(" ") + argv[i];
  }
  if (const char* problem = FEN_Problem(fen.c_str())) {
    std::fprintf(stderr, "tavrik-perft: bad FEN: %s\n", problem);
    return 2;
  }
  Bitboard p;
  Clear_Position(p);
  Read_FEN(p, fen.c_str());
  Drop_Impossible_Castling(p);
  const u64 total = processor_counts_bits ? Divide<true>(p, depth) : Divide<false>(p, depth);
  std::printf("\nNodes searched: %llu\n", static_cast<unsigned long long>(total));
  return 0;
}
