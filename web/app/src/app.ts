// What the page is doing, shared by its parts: the game on the board, the analysis, a game
// against the engine, a review, and the engine that serves them.
import type { Api } from '@lichess-org/chessground/api';
import type { Score } from '../../src/tavrik.js';
import type { EngineHost } from './engine/host.ts';
import { Game, type Color, type GameNode, type LineMove, type Outcome } from './game/game.ts';
import type { GameClock } from './play/clock.ts';
import type { Level } from './play/levels.ts';
import type { Mark } from './analysis/review.ts';

export interface AnalysisLine {
  depth: number;
  score: Score;
  moves: LineMove[];
}

export interface AnalysisState {
  node: GameNode; // the position analysed
  lines: AnalysisLine[];
  multipv: number;
  depth: number;
  nodes: number;
  nps: number;
}

export interface TimeControl {
  base: number; // seconds
  increment: number; // seconds
}

export interface PlayState {
  human: Color;
  level: Level;
  tc: TimeControl | null;
  clock: GameClock | null;
  over: Outcome | null;
  engineScore: Score | null; // the engine's last evaluation, from its side
  startPly: number; // the moves before were on the board already
  premoved: boolean; // a premove is being played
  names: Record<Color, string>;
}

export interface ReviewState {
  nodes: GameNode[]; // the start and the main line
  scores: Map<number, Score>; // by node id, from White's view
  marks: Map<number, Mark>;
  running: boolean;
}

export interface App {
  game: Game;
  analysing: boolean; // the user wants the position analysed
  analysis: AnalysisState | null; // what the last analysis showed
  play: PlayState | null;
  review: ReviewState | null;
  orientation: Color;
  generation: number; // changes whenever what the engine is for changes
  pendingPromotion: { from: string; to: string } | null;
  levels: Level[];
  host: EngineHost;
  board: Api;
  // Set by page.ts: draw everything; and after the board's position changed.
  render(): void;
  positionChanged(): void;
}

export const app = {
  game: new Game(),
  analysing: false,
  analysis: null,
  play: null,
  review: null,
  orientation: 'white',
  generation: 0,
  pendingPromotion: null,
  levels: [],
  render() {},
  positionChanged() {},
} as Partial<App> as App;

export const other = (color: Color): Color => (color === 'white' ? 'black' : 'white');
export const colorName = (color: Color) => (color === 'white' ? 'White' : 'Black');
