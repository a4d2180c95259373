// The review of a game on the page: every position of the main line searched in turn with
// a progress bar and a stop, the graph of White's winning chances, the marks.
import { app } from '../app.ts';
import { button, el } from '../dom.ts';
import type { Color } from '../game/game.ts';
import { whiteScore } from '../ui/format.ts';
import { draw, h, type VNode } from '../ui/view.ts';
import { analysisOptions } from './analysis.ts';
import { REVIEW_GO, markMoves, whitePercent, type Mark } from './review.ts';

export function toggleReview(): void {
  if (app.play && !app.play.over) return;
  if (app.review?.running) return stopReview();
  app.analysing = false;
  const nodes = [app.game.root, ...app.game.mainline];
  app.review = { nodes, scores: app.review?.scores ?? new Map(), marks: new Map(), running: true };
  analysisOptions(1);
  reviewNext();
  app.render();
}

export function stopReview(): void {
  if (!app.review?.running) return;
  app.review.running = false;
  app.host.cancel();
  app.render();
}

export function reviewNext(): void {
  const r = app.review;
  if (!r) return;
  const next = r.nodes.find(node => !r.scores.has(node.id));
  if (!next) {
    r.running = false;
    markReview();
    app.render();
    return;
  }
  const outcome = app.game.outcome(next);
  if (outcome) {
    r.scores.set(next.id, outcome.winner ? { mate: outcome.winner === 'white' ? 1 : -1 } : { cp: 0 });
    return reviewNext();
  }
  let score = null as ReturnType<typeof whiteScore> | null;
  app.host.go(app.game.positionCommand(next), REVIEW_GO, {
    onInfo: info => { if (info.score && info.pv && (info.multipv ?? 1) === 1) score = info.score; },
    onBest: () => {
      if (app.review !== r || !r.running) return;
      r.scores.set(next.id, whiteScore(score ?? { cp: 0 }, next.pos.turn));
      markReview();
      app.render();
      reviewNext();
    },
  });
}

function markReview(): void {
  const r = app.review!;
  const marks = markMoves(r.nodes.map(node => r.scores.get(node.id)), r.nodes.slice(1).map(node => node.parent!.pos.turn));
  r.marks = new Map();
  marks.forEach((mark, i) => { if (mark) r.marks.set(r.nodes[i + 1].id, mark); });
}

const PLURAL: Record<Mark, string> = { inaccuracy: 'inaccuracies', mistake: 'mistakes', blunder: 'blunders' };

export function renderReview(): void {
  const r = app.review;
  const progress = el<HTMLProgressElement>('review-progress');
  progress.hidden = !r?.running;
  button('review').textContent = r?.running ? 'Stop the review' : 'Review the game';
  if (r) {
    progress.max = r.nodes.length;
    progress.value = r.nodes.filter(node => r.scores.has(node.id)).length;
  }
  const counts: Record<Color, Partial<Record<Mark, number>>> = { white: {}, black: {} };
  if (r) for (const node of r.nodes.slice(1)) {
    const mark = r.marks.get(node.id);
    const mover = node.parent!.pos.turn;
    if (mark) counts[mover][mark] = (counts[mover][mark] ?? 0) + 1;
  }
  const summary = (color: Color) => (Object.keys(PLURAL) as Mark[]).map(mark => {
    const n = counts[color][mark] ?? 0;
    return `${n} ${n === 1 ? mark : PLURAL[mark]}`;
  }).join(', ');
  const scored = r ? r.nodes.filter(node => r.scores.has(node.id)).length : 0;
  const part = r && scored < r.nodes.length ? ` (stopped: ${scored} of ${r.nodes.length} positions)` : '';
  el('review-summary').textContent = r && !r.running && scored ? `White: ${summary('white')}. Black: ${summary('black')}.${part}` : '';
  renderGraph();
}

const MARK_COLOURS: Record<Mark, string> = { inaccuracy: '#56b4e9', mistake: '#e69f00', blunder: '#df5353' };

// White's winning chances after every move of the main line; a click goes to the move.
function renderGraph(): void {
  const r = app.review;
  const holder = el('graph');
  holder.hidden = !r || r.scores.size < 2;
  if (!r || holder.hidden) return;
  const width = 600, height = 90;
  const count = Math.max(1, r.nodes.length - 1);
  const x = (i: number) => (i / count) * width;
  const y = (score: Parameters<typeof whitePercent>[0]) => height - (whitePercent(score) / 100) * height;
  let path = '';
  const dots: VNode[] = [];
  r.nodes.forEach((node, i) => {
    const score = r.scores.get(node.id);
    if (!score) return;
    path += `${path ? 'L' : 'M'}${x(i).toFixed(1)},${y(score).toFixed(1)}`;
    const mark = r.marks.get(node.id);
    if (mark) dots.push(h('circle', { class: { mark: true, [mark]: true }, attrs: { fill: MARK_COLOURS[mark], cx: x(i), cy: y(score), r: 3.5 } }));
  });
  const current = r.nodes.indexOf(app.game.node);
  const thin = { 'vector-effect': 'non-scaling-stroke', 'stroke-width': 2 };
  draw(holder, h('div#graph', [h('svg', { attrs: { viewBox: `0 0 ${width} ${height}`, preserveAspectRatio: 'none', role: 'img', 'aria-label': 'evaluation graph' } }, [
    h('rect', { attrs: { x: 0, y: 0, width, height: height / 2, fill: '#403d39', opacity: 0.25 } }),
    h('line', { attrs: { x1: 0, x2: width, y1: height / 2, y2: height / 2, stroke: 'currentColor', opacity: 0.3 } }),
    h('path', { attrs: { d: path, fill: 'none', stroke: 'var(--accent)', ...thin } }),
    ...(current >= 0 ? [h('line', { attrs: { x1: x(current), x2: x(current), y1: 0, y2: height, stroke: '#c9822b', ...thin } })] : []),
    ...dots,
  ])]));
}

export function graphClick(event: MouseEvent): void {
  const r = app.review;
  const svg = el('graph').querySelector('svg');
  if (!r || !svg) return;
  const box = svg.getBoundingClientRect();
  const i = Math.round(((event.clientX - box.left) / box.width) * Math.max(1, r.nodes.length - 1));
  app.game.goTo(r.nodes[Math.max(0, Math.min(r.nodes.length - 1, i))]);
  app.positionChanged();
}
