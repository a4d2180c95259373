// Analysis of the board's position: 1 to 5 lines with their scores, the live counts, the
// evaluation bar and the best move's arrow; it follows the board.
import type { DrawShape } from '@lichess-org/chessground/draw';
import type { Key } from '@lichess-org/chessground/types';
import type { Info, Score } from '../../../src/tavrik.js';
import { app, colorName, type AnalysisState } from '../app.ts';
import { el, input, select } from '../dom.ts';
import type { Chess } from '../game/game.ts';
import { formatCount, formatScore, whiteScore } from '../ui/format.ts';
import { playSound } from '../ui/sound.ts';
import { draw, h } from '../ui/view.ts';
import { whitePercent } from './review.ts';

// Full strength and this many lines, for analysis and review.
export function analysisOptions(lines: number): void {
  app.host.setOption('UCI_LimitStrength', 'false');
  app.host.setOption('MultiPV', String(lines));
}

export function startAnalysis(): void {
  const { game, host } = app;
  const multipv = Number(select('multipv').value);
  const analysis: AnalysisState = { node: game.node, lines: [], depth: 0, nodes: 0, nps: 0, multipv };
  app.analysis = analysis;
  if (game.outcome()) {
    host.cancel();
    app.render();
    return;
  }
  analysisOptions(multipv);
  const asked = app.generation;
  host.go(game.positionCommand(), 'go infinite', {
    onInfo: info => { if (asked === app.generation) showInfo(analysis, info); },
  });
  app.render();
}

export function stopAnalysis(): void {
  app.analysing = false;
  app.host.cancel();
  app.render();
}

// An info line into what the analysis shows: a line with a pv is that line's latest word;
// every line with nodes and nps (the periodic ones too) gives the live counts.
function showInfo(a: AnalysisState, info: Info): void {
  if (info.nodes !== undefined && info.nps !== undefined) {
    a.nodes = info.nodes;
    a.nps = info.nps;
  }
  if (info.depth !== undefined && info.currmove === undefined) a.depth = Math.max(a.depth, info.depth);
  if (info.pv && info.score) {
    const index = (info.multipv ?? 1) - 1;
    if (index < a.multipv) a.lines[index] = { depth: info.depth ?? 0, score: info.score, moves: app.game.lineMoves(info.pv, a.node.pos) };
  }
  renderAnalysis();
}

// A click on a move of a line: the line up to it goes into the game, the board there.
export function playLine(index: number, upTo: number): void {
  const line = app.analysis?.lines[index];
  if (!line || !app.analysis || app.play) return;
  app.game.goTo(app.analysis.node);
  for (const move of line.moves.slice(0, upTo + 1)) app.game.play(move.uci);
  app.positionChanged();
}

// The engine's move now (space): the best line's first move when the analysis has one,
// else a second's search.
export function engineMoveNow(): void {
  const { game, host } = app;
  if (app.play) return;
  const best = app.analysis?.node === game.node ? app.analysis.lines[0]?.moves[0] : null;
  const played = (uci: string) => {
    const move = game.play(uci);
    if (move) playSound(move.capture ? 'capture' : 'move');
    app.positionChanged();
  };
  if (best) return played(best.uci);
  if (game.outcome()) return;
  const asked = app.generation;
  analysisOptions(1);
  host.go(game.positionCommand(), 'go movetime 1000', {
    onBest: uci => { if (asked === app.generation && !app.play) played(uci); },
  });
}

const shown = (score: Score, pos: Chess) => (input('score-side').checked ? score : whiteScore(score, pos.turn));

export function renderAnalysis(): void {
  const { game, play, review } = app;
  const a = !play && app.analysis && app.analysis.node === game.node ? app.analysis : null;
  const best = a?.lines[0];
  const forSide = input('score-side').checked;
  el('score').textContent = a && best ? formatScore(shown(best.score, a.node.pos)) + (forSide ? ` (${colorName(a.node.pos.turn)})` : '')
    : a && game.outcome() ? 'game over' : '';
  el('depth').textContent = a?.depth ? String(a.depth) : '';
  el('nodes').textContent = a?.nodes ? formatCount(a.nodes) : '';
  el('nps').textContent = a?.nps ? formatCount(a.nps) : '';
  // As many rows as lines are chosen, filled or not: the box keeps its height.
  const count = Number(select('multipv').value);
  const rows = Array.from({ length: count }, (_, i) => {
    const line = a?.lines[i];
    if (!a || !line) return h('li.line');
    const pv = line.moves.flatMap((move, j) => [h('span', { dataset: { line: String(i), index: String(j) } }, move.label), ' ']);
    return h('li.line', [h('span.s', formatScore(shown(line.score, a.node.pos))), ' ', h('span.d', `d${line.depth}`), ' ', h('span.pv', pv)]);
  });
  draw(el('lines'), h('ol#lines', { attrs: { 'aria-label': 'engine lines' }, style: { '--lines': String(count) } }, rows));

  // The evaluation bar: the analysis, else the review's score; never while a game goes on.
  const reviewed = review?.scores.get(game.node.id);
  const barScore = a && best ? whiteScore(best.score, a.node.pos.turn) : !play || play.over ? reviewed : undefined;
  el('evalbar').classList.toggle('off', !barScore);
  if (barScore) {
    el('evalbar').style.setProperty('--white', `${whitePercent(barScore).toFixed(1)}%`);
    el('evalbar-text').textContent = formatScore(barScore).replace('+', '');
  }
  // The best move as an arrow, the other lines' first moves paler beneath it.
  const shapes: DrawShape[] = [];
  a?.lines.forEach((line, i) => {
    const move = line?.moves[0];
    if (move) shapes.unshift({ orig: move.uci.slice(0, 2) as Key, dest: move.uci.slice(2, 4) as Key, brush: i === 0 ? 'paleBlue' : 'paleGrey' });
  });
  app.board.setAutoShapes(shapes);
}
