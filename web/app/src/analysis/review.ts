// A review of the game: a score for every position of the main line at a fixed budget,
// and the moves that lost the most winning chances marked as the large sites do.
import { winChance } from '../ui/format.ts';
import type { Score } from '../../../src/tavrik.js';
import type { Color } from '../game/game.ts';

export type Mark = 'inaccuracy' | 'mistake' | 'blunder';

// Per position: a search of a fixed number of nodes (about a tenth of a second here), the
// same on a fast machine as on a slow one.
export const REVIEW_GO = 'go nodes 300000';

// Win percent lost by a move, from which on it is marked.
const MARKS: [number, Mark][] = [[30, 'blunder'], [20, 'mistake'], [10, 'inaccuracy']];

// White's winning percentage (0 to 100) of a score from White's view.
export function whitePercent(score: Score): number {
  return 50 + 50 * winChance(score);
}

// The marks of the moves: scores is [score before the first move, after it, ...] from
// White's view, movers the colour of each move. Gives [mark or null] per move.
export function markMoves(scores: (Score | null | undefined)[], movers: Color[]): (Mark | null)[] {
  return movers.map((mover, i) => {
    const first = scores[i], second = scores[i + 1];
    if (!first || !second) return null;
    const before = whitePercent(first), after = whitePercent(second);
    const lost = mover === 'white' ? before - after : after - before;
    return MARKS.find(([threshold]) => lost >= threshold)?.[1] ?? null;
  });
}
