// Scores and counts as people read them.

// A score from the side to move's point of view. The engine counts a mate in half-moves
// (plies); people count moves, so a mate in 5 plies is a mate in 3 moves.
export function formatScore(score) {
  if (!score) return '';
  if (score.mate !== undefined) {
    const moves = Math.ceil(Math.abs(score.mate) / 2);
    if (score.mate === 0) return 'checkmated';
    return score.mate > 0 ? `mate in ${moves}` : `mated in ${moves}`;
  }
  const pawns = score.cp / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '\u2212' : '') + Math.abs(pawns).toFixed(2);
}

export function formatCount(n) {
  if (n >= 1e9) return (n / 1e9).toFixed(2) + ' G';
  if (n >= 1e6) return (n / 1e6).toFixed(2) + ' M';
  if (n >= 1e4) return (n / 1e3).toFixed(1) + ' k';
  return String(n);
}
