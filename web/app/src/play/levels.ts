// The levels of play. A level with `share` plays at UCI_Elo min + share * (max - min) of the
// range the engine lists; one with `elo` at that setting. `rating` is what the label says of
// its strength: the rating measured in games against Stockfish's levels (README, "How strong
// it is"), or that it was extrapolated below the measured range.
import type { UciOption } from '../../../src/tavrik.js';

export interface LevelEntry {
  name: string;
  /** Where in the engine's UCI_Elo range the level plays, 0 to 1. */
  share?: number;
  /** Or the UCI_Elo setting itself. */
  elo?: number;
  /** The rating measured in games, for the label. */
  rating?: string;
  full?: boolean;
}

export interface Level {
  index: number;
  name: string;
  /** The UCI_Elo setting, null at full strength. */
  elo: number | null;
  label: string;
}

export const LEVELS: LevelEntry[] = [
  { name: 'Beginner', elo: 800, rating: 'about 800, extrapolated' },
  { name: 'Novice', elo: 1100, rating: 'about 1100, extrapolated' },
  { name: 'Casual', elo: 1350, rating: '1312' },
  { name: 'Club', elo: 1500, rating: '1523' },
  { name: 'Strong club', elo: 1575, rating: '1608' },
  { name: 'Expert', elo: 1650, rating: '1659' },
  { name: 'Candidate master', elo: 1725, rating: '1772' },
  { name: 'Master', elo: 1800, rating: '1845' },
  { name: 'Full strength', full: true, rating: '1931' },
];

// The levels an engine offers: [{ name, elo (null at full strength), label }]. An engine that
// lists no UCI_Elo has full strength only.
export function levelsFor(eloOption: UciOption | null | undefined): Level[] {
  return LEVELS.flatMap<Level>((level, index) => {
    if (level.full) return [{ index, name: level.name, elo: null, label: level.rating ? `${level.name} (${level.rating})` : level.name }];
    if (!eloOption || eloOption.min === undefined || eloOption.max === undefined) return [];
    const elo = level.elo ?? Math.round((eloOption.min + (level.share ?? 1) * (eloOption.max - eloOption.min)) / 10) * 10;
    const clamped = Math.min(eloOption.max, Math.max(eloOption.min, elo));
    return [{ index, name: level.name, elo: clamped, label: `${level.name} (${level.rating ?? `Elo ${clamped}`})` }];
  });
}

// Time controls: seconds + increment, or none.
export const TIME_CONTROLS: { id: string; label: string }[] = [
  { id: '60+0', label: '1 min' },
  { id: '180+2', label: '3 min + 2 s' },
  { id: '300+0', label: '5 min' },
  { id: '600+5', label: '10 min + 5 s' },
  { id: '900+10', label: '15 min + 10 s' },
  { id: '1800+0', label: '30 min' },
  { id: 'none', label: 'no clock' },
  { id: 'custom', label: 'other…' },
];
