// Scores and counts as people read them.
import type { Score } from '../../../src/tavrik.js';
import type { Color } from '../game/game.ts';

// A score { cp } or { mate } (mate in moves, negative when the side it belongs to is
// mated) seen from the other side.
export function flipScore(score: Score): Score {
  return score.mate !== undefined ? { ...score, mate: -score.mate } : { ...score, cp: -score.cp };
}

// The engine's score (the side to move's view) from White's view.
export function whiteScore(score: Score, turn: Color): Score {
  return turn === 'black' ? flipScore(score) : score;
}

export function formatScore(score: Score | null | undefined): string {
  if (!score) return '';
  if (score.mate !== undefined) {
    if (score.mate === 0) return '#';
    return score.mate > 0 ? `#${score.mate}` : `#\u2212${-score.mate}`;
  }
  const pawns = score.cp! / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '\u2212' : '') + Math.abs(pawns).toFixed(2);
}

// Winning chances of the side the score belongs to, from -1 (lost) to 1 (won), as the
// large sites turn centipawns into them.
export function winChance(score: Score | null | undefined): number {
  if (!score) return 0;
  if (score.mate !== undefined) return score.mate > 0 ? 1 : score.mate < 0 ? -1 : 0;
  const cp = Math.max(-1000, Math.min(1000, score.cp!));
  return 2 / (1 + Math.exp(-0.00368208 * cp)) - 1;
}

export function formatCount(n: number): string {
  if (n >= 1e9) return (n / 1e9).toFixed(2) + ' G';
  if (n >= 1e6) return (n / 1e6).toFixed(2) + ' M';
  if (n >= 1e4) return (n / 1e3).toFixed(1) + ' k';
  return String(n);
}
