// The page: the board, the analysis, a game against the engine, loading FEN and PGN.
import { Chessground } from '@lichess-org/chessground';
import { Game, gameFromText } from './game.js';
import { GameClock, formatClock } from './clock.js';
import { formatScore, formatCount } from './format.js';

const $ = id => document.getElementById(id);
const other = color => (color === 'white' ? 'black' : 'white');

let game = new Game();
let analysing = false; // the user wants the position analysed
let play = null; // a game against the engine: { human, clock, increment, over }
let orientation = 'white';
let generation = 0; // changes with every change of the position or of what the engine is for
let analysis = null; // what the running analysis has shown

let host = null; // the EngineHost main.js started
const board = Chessground($('cg'), {
  movable: { free: false, showDests: true, events: { after: onBoardMove } },
  premovable: { enabled: false },
  animation: { duration: 150 },
});

// --- the engine

function onReady(name) {
  $('engine-name').textContent = name;
  const fallback = host.mode !== 'shared';
  $('engine-mode').textContent = fallback ? 'fallback build (no shared memory here: slower)' : '';
  $('engine-mode').hidden = !fallback;
  if (!window.tavrikReadyAt) {
    window.tavrikReadyAt = performance.now();
    performance.mark('tavrik-ready');
  }
  resumeEngine();
}

function onDeath(reason) {
  $('dead-text').textContent = `The engine stopped working${reason ? ` (${reason})` : ''}.`;
  $('dead').hidden = false;
  $('engine-name').textContent = 'no engine';
  render();
}

function onSearch(busy) {
  $('thinking').hidden = !busy;
}

function restartEngine() {
  $('dead').hidden = true;
  $('engine-name').textContent = 'starting the engine…';
  host.start();
}

// After the engine (re)starts or its settings change: take up what it was doing.
function resumeEngine() {
  if (play && !play.over && game.pos.turn !== play.human) engineMove();
  else if (analysing && !play) startAnalysis();
}

function startAnalysis() {
  analysis = { lines: [], current: null, nodes: 0, nps: 0, depth: 0, score: null };
  if (game.outcome()) {
    host.cancel();
    renderAnalysis();
    return;
  }
  const asked = generation;
  host.go(game.positionCommand(), 'go infinite', {
    onInfo: info => { if (asked === generation) showInfo(info); },
  });
  renderAnalysis();
}

function stopAnalysis() {
  analysing = false;
  host.cancel();
  render();
}

function showInfo(info) {
  const a = analysis;
  if (!a || info.kind === 'currmove') return;
  if (info.pv && info.score) {
    const line = { depth: info.depth, score: info.score, san: game.lineSan(info.pv) };
    if (info.kind === 'iteration') {
      a.lines.unshift(line);
      a.lines.length = Math.min(a.lines.length, 12);
      a.current = null;
      a.nodes += info.nodes;
      a.nps = info.nps;
    } else {
      a.current = line;
    }
    a.depth = info.depth;
    a.score = info.score;
  }
  renderAnalysis();
}

function engineMove() {
  const asked = generation;
  const { clock, increment } = play;
  const go = `go wtime ${Math.round(clock.remaining('white'))} btime ${Math.round(clock.remaining('black'))}`
    + ` winc ${increment} binc ${increment}`;
  host.go(game.positionCommand(), go, {
    onBest: uci => {
      if (asked !== generation || !play || play.over) return;
      const move = game.play(uci);
      if (!move) {
        endGame({ winner: play.human, reason: `the engine sent an illegal move, ${uci}` });
        return;
      }
      afterMove(move);
    },
  });
}

// --- the game

function onBoardMove(from, to) {
  if (play && (play.over || game.pos.turn !== play.human)) return render();
  const promotion = game.isPromotion(from, to) ? $('promotion').value : '';
  const move = game.play(from + to + promotion);
  if (!move) return render();
  afterMove(move);
}

function afterMove(move) {
  generation++;
  const mover = other(game.pos.turn);
  if (play) {
    play.clock.moved(mover);
    const outcome = game.outcome();
    if (outcome) endGame(outcome);
    else if (game.pos.turn !== play.human) engineMove();
  } else if (analysing) {
    startAnalysis();
  }
  render(move);
}

function endGame(outcome) {
  play.over = outcome;
  play.clock.stop();
  generation++;
  host.cancel();
  render();
}

function startGame(fromFen) {
  host.cancel();
  generation++;
  const [base, inc] = $('time-control').value.split('+').map(Number);
  game = new Game(fromFen);
  const human = $('side').value;
  play = { human, clock: new GameClock(base * 1000, inc * 1000), increment: inc * 1000, over: null };
  play.clock.start(game.pos.turn);
  analysing = false;
  analysis = null;
  if (orientation !== human) flip();
  const outcome = game.outcome();
  if (outcome) endGame(outcome);
  else if (game.pos.turn !== human) engineMove();
  render();
}

function takeBack() {
  if (play) {
    // Back to the player's own move: one move if the engine is thinking, two otherwise.
    const count = game.pos.turn === play.human ? 2 : 1;
    if (game.moves.length < count) return;
    host.cancel();
    generation++;
    for (let i = 0; i < count; i++) game.takeBack();
    play.over = null;
    play.clock.switchTo(play.human);
  } else {
    if (!game.takeBack()) return;
    generation++;
    if (analysing) startAnalysis();
  }
  render();
}

// A fresh board to analyse or to start a game from; a game in progress is left.
function newGame() {
  leaveGame();
  game = new Game();
  if (analysing) startAnalysis();
  render();
}

function leaveGame() {
  play = null;
  generation++;
  host.cancel();
}

function loadText() {
  const { game: loaded, error } = gameFromText($('load-text').value);
  const message = $('load-message');
  if (error) {
    message.textContent = error;
    message.className = 'error';
    return;
  }
  message.textContent = loaded.moves.length ? `Loaded a game of ${loaded.moves.length} half-moves.` : 'Loaded the position.';
  message.className = 'ok';
  leaveGame();
  game = loaded;
  if (analysing) startAnalysis();
  render();
}

function flip() {
  orientation = other(orientation);
  board.set({ orientation });
  render();
}

// --- drawing

function render(lastMove) {
  const pos = game.pos;
  const humanMoves = !play || (!play.over && pos.turn === play.human);
  const last = lastMove ?? game.moves[game.moves.length - 1];
  board.set({
    fen: game.fen,
    turnColor: pos.turn,
    check: pos.isCheck() ? pos.turn : false,
    lastMove: last ? [last.from, last.to] : undefined,
    movable: { color: humanMoves ? pos.turn : undefined, dests: humanMoves ? game.dests() : new Map() },
  });
  $('moves').textContent = game.moveListText();
  $('status').textContent = statusText();
  $('analyse').textContent = analysing ? 'Stop analysis' : 'Analyse';
  $('analyse').disabled = Boolean(play && !play.over);
  $('takeback').disabled = game.moves.length === 0;
  $('play').classList.toggle('running', Boolean(play && !play.over));
  $('board-side').classList.toggle('flipped', orientation === 'black');
  renderClocks();
  renderAnalysis();
}

function statusText() {
  const outcome = play?.over ?? game.outcome();
  if (outcome) {
    const result = outcome.winner ? `${outcome.winner === 'white' ? 'White' : 'Black'} wins` : 'Draw';
    return `${result}: ${outcome.reason}.`;
  }
  const turn = game.pos.turn === 'white' ? 'White' : 'Black';
  const check = game.pos.isCheck() ? ', in check' : '';
  if (play) return game.pos.turn === play.human ? `Your move (${turn}${check}).` : `The engine is thinking (${turn}${check}).`;
  return `${turn} to move${check}.`;
}

function renderClocks() {
  for (const color of ['white', 'black']) {
    const element = $(`clock-${color}`);
    element.querySelector('.time').textContent = play ? formatClock(play.clock.remaining(color)) : '–';
    element.classList.toggle('running', Boolean(play && play.clock.running === color));
  }
  $('play').querySelector('.clocks').classList.toggle('flipped', orientation === 'black');
}

function renderAnalysis() {
  const a = analysing && !play ? analysis : null;
  const side = game.pos.turn === 'white' ? 'White' : 'Black';
  $('score').textContent = a?.score ? `${formatScore(a.score)} (for ${side})` : a && game.outcome() ? 'game over' : '';
  $('depth').textContent = a?.depth ? String(a.depth) : '';
  $('nodes').textContent = a?.nodes ? formatCount(a.nodes) : '';
  $('nps').textContent = a?.nps ? formatCount(a.nps) : '';
  const list = $('lines');
  list.textContent = '';
  const shown = a ? (a.current ? [{ ...a.current, running: true }, ...a.lines] : a.lines) : [];
  for (const line of shown) {
    const item = document.createElement('li');
    item.className = line.running ? 'line running' : 'line';
    item.innerHTML = '<span class="d"></span> <span class="s"></span> <span class="pv"></span>';
    item.querySelector('.d').textContent = `d${line.depth}`;
    item.querySelector('.s').textContent = formatScore(line.score);
    item.querySelector('.pv').textContent = line.san;
    list.append(item);
  }
}

function tick() {
  if (!play || play.over) return;
  const turn = game.pos.turn;
  if (play.clock.remaining(turn) <= 0) {
    endGame({ winner: other(turn), reason: `${turn === 'white' ? 'White' : 'Black'} ran out of time` });
    return;
  }
  renderClocks();
}

// --- wiring

// Takes over the engine main.js started, which may have answered already.
export function run(engineHost, startEngine) {
  host = engineHost;
  host.events = { onReady, onDeath, onSearch };
  render();
  if (host.state === 'ready') onReady(host.name);
  else if (host.state === 'dead') onDeath(host.deathReason);

  $('analyse').onclick = () => {
    if (analysing) return stopAnalysis();
    if (play) leaveGame();
    analysing = true;
    startAnalysis();
    render();
  };
  $('flip').onclick = flip;
  $('takeback').onclick = takeBack;
  $('new-game').onclick = newGame;
  $('start-game').onclick = () => startGame(game.fen);
  $('load-button').onclick = loadText;
  $('copy-fen').onclick = () => { $('load-text').value = game.fen; };
  $('copy-pgn').onclick = () => { $('load-text').value = game.pgn(); };
  $('restart').onclick = restartEngine;
  $('hash').onchange = () => {
    host.cancel();
    host.setOption('Hash', $('hash').value);
    resumeEngine();
  };
  setInterval(tick, 100);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // For the page's own tests and benches, and for curious users in the console: startEngine
  // starts another engine ({ onLine, args, mode }, as the package's createEngine).
  window.tavrik = { host, startEngine, get game() { return game; }, get play() { return play; } };
}
