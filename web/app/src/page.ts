// The page: its parts put together, drawn and wired to the controls and the keys.
import { app, colorName } from './app.ts';
import { button, el, input, select } from './dom.ts';
import type { EngineHost } from './engine/host.ts';
import type { startEngine as StartEngine } from './engine/api.ts';
import { Game } from './game/game.ts';
import { engineMoveNow, playLine, renderAnalysis, startAnalysis, stopAnalysis } from './analysis/analysis.ts';
import { graphClick, renderReview, reviewNext, stopReview, toggleReview } from './analysis/review_view.ts';
import { cancelPromotion, createBoard, flip, renderBoard } from './board/board.ts';
import { copyText, downloadPgn, loadText, pgnText } from './files/files.ts';
import { fillLevels, leaveGame, mayDiscardGame, offerDraw, renderPlay, resign, resumeGame, startGame, takeBackInGame, tick } from './play/play.ts';
import { TIME_CONTROLS } from './play/levels.ts';
import { wireThreads } from './engine/threads.ts';
import { renderMoveList } from './ui/movelist.ts';
import { renderOpening } from './openings/opening_view.ts';
import { isMuted, setMuted } from './ui/sound.ts';


// --- the engine

function onReady(name: string): void {
  const { host } = app;
  el('engine-name').textContent = name;
  const fallback = host.mode !== 'shared';
  el('engine-mode').textContent = fallback ? 'fallback build (no shared memory here: slower)' : '';
  el('engine-mode').hidden = !fallback;
  fillLevels();
  if (!window.tavrikReadyAt) {
    window.tavrikReadyAt = performance.now();
    performance.mark('tavrik-ready');
  }
  resumeEngine();
}

function onDeath(reason: string): void {
  el('dead-text').textContent = `The engine stopped working${reason ? ` (${reason})` : ''}.`;
  el('dead').hidden = false;
  el('engine-name').textContent = 'no engine';
  if (app.review) app.review.running = false;
  render();
}

// After the engine (re)starts or its settings change: take up what it was doing.
function resumeEngine(): void {
  const { play, game } = app;
  if (play && !play.over && game.pos.turn !== play.human) resumeGame();
  else if (app.review?.running) reviewNext();
  else if (app.analysing && !play) startAnalysis();
}

// --- the board's position

function positionChanged(): void {
  app.generation++;
  cancelPromotion();
  // A game against the engine moves on by its moves only, and a review goes on by itself.
  if (!app.play && !app.review?.running) {
    if (app.analysing) startAnalysis();
    else app.host.cancel();
  }
  render();
}

function takeBack(): void {
  if (app.play) return takeBackInGame();
  if (app.game.takeBack()) positionChanged();
}

// A fresh board; a game in progress only after the player agrees.
async function newGame(): Promise<void> {
  if (!await mayDiscardGame()) return;
  leaveGame();
  app.game = new Game();
  positionChanged();
}

const walks = {
  first: () => app.game.goTo(app.game.root),
  prev: () => app.game.back(),
  next: () => app.game.forward(),
  last: () => { while (app.game.forward()); },
};

function walk(step: () => unknown): void {
  if (app.pendingPromotion || step() === false) return;
  positionChanged();
}

function onKey(event: KeyboardEvent): void {
  const target = event.target as HTMLElement;
  if (target.closest?.('input, textarea, select') || event.ctrlKey || event.metaKey || event.altKey) return;
  const steps: Record<string, () => unknown> = {
    ArrowLeft: walks.prev, ArrowRight: walks.next, ArrowUp: walks.first, ArrowDown: walks.last, Home: walks.first, End: walks.last,
  };
  if (steps[event.key]) {
    event.preventDefault();
    walk(steps[event.key]);
  } else if (event.key === 'f') flip();
  else if (event.key === ' ') {
    // The engine's move, also when a button has the focus (Enter still presses it).
    event.preventDefault();
    engineMoveNow();
  } else if (event.key === 'a') button('analyse').click();
  else if (event.key === 'm') button('mute').click();
}

// --- drawing

function render(): void {
  const { game, play } = app;
  renderBoard();
  renderOpening();
  renderMoveList(el('moves'), game, app.review?.marks);
  el('status').textContent = statusText();
  button('analyse').textContent = app.analysing ? 'Stop analysis' : 'Analyse';
  button('analyse').disabled = Boolean(play && !play.over);
  button('takeback').disabled = play ? game.node.ply <= play.startPly : !game.node.parent;
  button('review').disabled = Boolean(play && !play.over) || !game.mainline.length;
  button('first').disabled = button('prev').disabled = !game.node.parent;
  button('next').disabled = button('last').disabled = !game.node.children.length;
  button('mute').textContent = isMuted() ? 'Sound off' : 'Sound on';
  button('mute').setAttribute('aria-pressed', String(isMuted()));
  renderPlay();
  renderAnalysis();
  renderReview();
}

function statusText(): string {
  const { game, play } = app;
  const outcome = play?.over ?? game.outcome();
  if (outcome) return `${outcome.winner ? `${colorName(outcome.winner)} wins` : 'Draw'}: ${outcome.reason}.`;
  const turn = colorName(game.pos.turn);
  const check = game.pos.isCheck() ? ', in check' : '';
  if (play) return game.pos.turn === play.human ? `Your move (${turn}${check}).` : `The engine is thinking (${turn}${check}).`;
  return `${turn} to move${check}.`;
}

// --- wiring

const remembered = (key: string, fallback: string) => localStorage.getItem(key) ?? fallback;

// Takes over the engine main.ts started, which may have answered already.
export function run(host: EngineHost, startEngine: typeof StartEngine): void {
  app.host = host;
  app.render = render;
  app.positionChanged = positionChanged;
  createBoard();
  host.events = { onReady, onDeath, onSearch: busy => { el('thinking').hidden = !busy; } };
  select('time-control').replaceChildren(...TIME_CONTROLS.map(tc => new Option(tc.label, tc.id)));
  select('time-control').value = remembered('tavrik-time', '180+2');
  el('custom-time').hidden = select('time-control').value !== 'custom';
  select('multipv').value = remembered('tavrik-lines', '3');
  input('score-side').checked = remembered('tavrik-score-side', '0') === '1';
  fillLevels();
  render();
  if (host.state === 'ready') onReady(host.name);
  else if (host.state === 'dead') onDeath(host.deathReason);

  button('analyse').onclick = () => {
    if (app.analysing) return stopAnalysis();
    if (app.play && !app.play.over) return;
    if (app.play) leaveGame();
    stopReview();
    app.analysing = true;
    startAnalysis();
  };
  select('multipv').onchange = () => {
    localStorage.setItem('tavrik-lines', select('multipv').value);
    if (app.analysing && !app.play) startAnalysis();
    else render();
  };
  input('score-side').onchange = () => {
    localStorage.setItem('tavrik-score-side', input('score-side').checked ? '1' : '0');
    render();
  };
  el('lines').onclick = event => {
    const word = (event.target as HTMLElement).closest<HTMLElement>('[data-line]');
    if (word) playLine(Number(word.dataset.line), Number(word.dataset.index));
  };
  el('moves').onclick = event => {
    const move = (event.target as HTMLElement).closest<HTMLElement>('.move');
    const node = move && app.game.find(Number(move.dataset.id));
    if (node && !app.pendingPromotion) {
      app.game.goTo(node);
      positionChanged();
    }
  };
  for (const [id, step] of Object.entries(walks)) button(id).onclick = () => walk(step);
  button('flip').onclick = flip;
  button('takeback').onclick = takeBack;
  button('new-game').onclick = newGame;
  button('start-game').onclick = startGame;
  button('resign').onclick = resign;
  button('offer-draw').onclick = offerDraw;
  button('review').onclick = toggleReview;
  el('graph').onclick = graphClick;
  select('time-control').onchange = () => {
    localStorage.setItem('tavrik-time', select('time-control').value);
    el('custom-time').hidden = select('time-control').value !== 'custom';
  };
  button('load-button').onclick = loadText;
  button('copy-fen').onclick = () => copyText(app.game.fen, 'FEN');
  button('copy-pgn').onclick = async () => copyText(await pgnText(), 'PGN');
  button('download-pgn').onclick = downloadPgn;
  button('mute').onclick = () => {
    setMuted(!isMuted());
    render();
  };
  const starting = () => {
    el('dead').hidden = true;
    el('engine-name').textContent = 'starting the engine…';
  };
  button('restart').onclick = () => {
    starting();
    host.start();
  };
  wireThreads(host, resumeEngine, starting);
  select('hash').onchange = () => {
    host.cancel();
    host.setOption('Hash', select('hash').value);
    resumeEngine();
  };
  document.addEventListener('keydown', onKey);
  setInterval(tick, 100);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('sw.js').catch(() => {});

  // For the page's own tests and benches, and for curious users in the console: startEngine
  // starts another engine (options as the package's createEngine).
  window.tavrik = {
    host, startEngine,
    get game() { return app.game; },
    get play() { return app.play; },
    get analysis() { return app.analysis; },
    get review() { return app.review; },
  };
}

declare global {
  interface Window {
    tavrikReadyAt?: number;
    tavrik: object;
  }
}
