// The page: the board, the analysis, the game and its moves, a game against the engine,
// the review of a game, loading and saving FEN and PGN.
import { Chessground } from '@lichess-org/chessground';
import { Game, gameFromText } from './game/game.js';
import { GameClock, formatClock } from './play/clock.js';
import { levelsFor, TIME_CONTROLS } from './play/levels.js';
import { formatScore, formatCount, whiteScore } from './ui/format.js';
import { renderMoveList } from './ui/movelist.js';
import { confirmAction } from './ui/confirm.js';
import { playSound, isMuted, setMuted } from './ui/sound.js';
import { REVIEW_GO, markMoves, whitePercent } from './analysis/review.js';

const $ = id => document.getElementById(id);
const other = color => (color === 'white' ? 'black' : 'white');
const colorName = color => (color === 'white' ? 'White' : 'Black');
// Without a clock the engine takes this long for a move.
const UNTIMED_GO = 'go movetime 2000';

let game = new Game();
let analysing = false; // the user wants the position analysed
let analysis = null; // what the last analysis showed: { node, lines, depth, nodes, nps }
let play = null; // a game against the engine
let review = null; // { scores: Map node id -> White's score, marks: Map, running, total, done }
let orientation = 'white';
let generation = 0; // changes whenever what the engine is for changes
let pendingPromotion = null;
let host = null; // the EngineHost main.js started
let levels = levelsFor(null);

const board = Chessground($('cg'), {
  movable: { free: false, showDests: true, events: { after: onBoardMove } },
  premovable: { enabled: true },
  animation: { duration: 150 },
  drawable: { enabled: true },
});

// --- the engine

function onReady(name) {
  $('engine-name').textContent = name;
  const fallback = host.mode !== 'shared';
  $('engine-mode').textContent = fallback ? 'fallback build (no shared memory here: slower)' : '';
  $('engine-mode').hidden = !fallback;
  levels = levelsFor(host.option('UCI_Elo'));
  fillLevels();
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
  if (review) review.running = false;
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
  else if (review?.running) reviewNext();
  else if (analysing && !play) startAnalysis();
}

// Full strength and the chosen number of lines for analysis and review.
function analysisOptions(lines) {
  host.setOption('UCI_LimitStrength', 'false');
  host.setOption('MultiPV', String(lines));
}

// --- analysis

function startAnalysis() {
  const node = game.node;
  const lines = Number($('multipv').value);
  analysis = { node, lines: [], depth: 0, nodes: 0, nps: 0, multipv: lines };
  if (game.outcome()) {
    host.cancel();
    render();
    return;
  }
  analysisOptions(lines);
  const asked = generation;
  host.go(game.positionCommand(), 'go infinite', {
    onInfo: info => { if (asked === generation) showInfo(analysis, info); },
  });
  render();
}

function stopAnalysis() {
  analysing = false;
  host.cancel();
  render();
}

// Info lines into what the analysis shows: a line with a pv is that line's latest word;
// every line with nodes and nps (the periodic ones too) gives the live counts.
function showInfo(a, info) {
  if (info.nodes !== undefined && info.nps !== undefined) {
    a.nodes = info.nodes;
    a.nps = info.nps;
  }
  if (info.depth !== undefined && info.currmove === undefined) a.depth = Math.max(a.depth, info.depth);
  if (info.pv && info.score) {
    const index = (info.multipv ?? 1) - 1;
    if (index < a.multipv) {
      a.lines[index] = { depth: info.depth, score: info.score, moves: game.lineMoves(info.pv, a.node.pos), pv: info.pv };
    }
  }
  renderAnalysis();
}

// A click on a move of a line: the line up to it goes into the game and the board there.
function playLine(index, upTo) {
  const line = analysis?.lines[index];
  if (!line || play) return;
  game.goTo(analysis.node);
  for (const move of line.moves.slice(0, upTo + 1)) game.play(move.uci);
  positionChanged();
}

// The engine's move now (space): the best line's first move when the analysis has one.
function engineMoveNow() {
  if (play) return;
  const best = analysis?.node === game.node ? analysis.lines[0]?.moves[0] : null;
  if (best) {
    const move = game.play(best.uci);
    sound(move);
    positionChanged();
    return;
  }
  if (game.outcome()) return;
  const asked = generation;
  analysisOptions(1);
  host.go(game.positionCommand(), 'go movetime 1000', {
    onBest: uci => {
      if (asked !== generation || play) return;
      const move = game.play(uci);
      if (move) sound(move);
      positionChanged();
    },
  });
}

// --- the game and the board

function positionChanged() {
  generation++;
  pendingPromotion = null;
  $('promotion-choice').hidden = true;
  if (play) {
    // the game against the engine moves on only by moves
  } else if (review?.running) {
    // the review goes on; the board just shows another position
  } else if (analysing) {
    startAnalysis();
  } else {
    host.cancel();
  }
  render();
}

function onBoardMove(from, to) {
  if (play && (play.over || game.pos.turn !== play.human)) return render();
  if (game.isPromotion(from, to)) {
    // A premove promotes to a queen; a move on the board asks.
    if (play?.premoved) return humanMove(from + to + 'q');
    return askPromotion(from, to);
  }
  humanMove(from + to);
}

function askPromotion(from, to) {
  const choice = $('promotion-choice');
  const color = game.pos.turn;
  const file = to.charCodeAt(0) - 97;
  const column = orientation === 'white' ? file : 7 - file;
  const top = (orientation === color);
  choice.style.left = `${column * 12.5}%`;
  choice.style.top = top ? '0' : 'auto';
  choice.style.bottom = top ? 'auto' : '0';
  choice.replaceChildren();
  const pieces = color === 'white' ? { q: '♕', n: '♘', r: '♖', b: '♗' } : { q: '♛', n: '♞', r: '♜', b: '♝' };
  const names = { q: 'queen', n: 'knight', r: 'rook', b: 'bishop' };
  for (const [letter, glyph] of Object.entries(pieces)) {
    const button = document.createElement('button');
    button.textContent = glyph;
    button.dataset.piece = letter;
    button.setAttribute('aria-label', `promote to a ${names[letter]}`);
    button.onclick = () => {
      choice.hidden = true;
      pendingPromotion = null;
      humanMove(from + to + letter);
    };
    choice.append(button);
  }
  pendingPromotion = { from, to };
  choice.hidden = false;
}

function humanMove(uci) {
  const move = game.play(uci);
  if (!move) return render();
  sound(move);
  if (play) {
    afterGameMove();
    render();
  } else {
    positionChanged();
  }
}

function sound(move) {
  playSound(move.capture ? 'capture' : 'move');
}

// --- a game against the engine

function fillLevels() {
  const select = $('level');
  const chosen = select.value;
  select.replaceChildren(...levels.map(level => new Option(level.label, String(level.index))));
  const wanted = levels.find(level => String(level.index) === (chosen || localStorage.getItem('tavrik-level')));
  select.value = String((wanted ?? levels[Math.min(2, levels.length - 1)]).index);
}

function chosenLevel() {
  return levels.find(level => String(level.index) === $('level').value) ?? levels.at(-1);
}

function chosenTimeControl() {
  const id = $('time-control').value;
  if (id === 'none') return null;
  if (id === 'custom') {
    const minutes = Math.max(0.25, Number($('tc-minutes').value) || 1);
    const increment = Math.max(0, Math.round(Number($('tc-increment').value) || 0));
    return { base: Math.round(minutes * 60), increment };
  }
  const [base, increment] = id.split('+').map(Number);
  return { base, increment };
}

function gameInProgress() {
  return Boolean(play && !play.over && game.mainline.length > play.startPly);
}

// Asks before a game in progress is thrown away; true when it may go.
async function mayDiscardGame() {
  if (!gameInProgress()) return true;
  return confirmAction('A game is in progress. Throw it away?', 'Throw the game away', 'Keep playing');
}

async function startGame() {
  if (!await mayDiscardGame()) return;
  stopReview();
  host.cancel();
  // The moves up to the board's position stay; later ones and variations go.
  game = game.lineToHere();
  const tc = chosenTimeControl();
  const level = chosenLevel();
  localStorage.setItem('tavrik-level', String(level.index));
  const side = $('side').value;
  const human = side === 'random' ? (Math.random() < 0.5 ? 'white' : 'black') : side;
  const engineName = `${host.name || 'Tavrik'}${level.elo ? `, ${level.label}` : ''}`;
  play = {
    human, level, tc, over: null, engineScore: null, startPly: game.node.ply, premoved: false,
    clock: tc ? new GameClock(tc.base * 1000, tc.increment * 1000) : null,
    names: { [human]: 'You', [other(human)]: engineName },
  };
  const today = new Date();
  const date = `${today.getFullYear()}.${String(today.getMonth() + 1).padStart(2, '0')}.${String(today.getDate()).padStart(2, '0')}`;
  game.headers = new Map([['Event', `Game against ${host.name || 'Tavrik'}`], ['Site', siteName()], ['Date', date],
    ['Round', '-'], ['White', play.names.white], ['Black', play.names.black],
    ['TimeControl', tc ? `${tc.base}+${tc.increment}` : '-']]);
  if (level.elo) game.headers.set(human === 'white' ? 'BlackElo' : 'WhiteElo', String(level.elo));
  analysing = false;
  analysis = null;
  review = null;
  $('play-message').textContent = '';
  play.clock?.start(game.pos.turn);
  if (orientation !== human) setOrientation(human);
  // On a phone the buttons are below the board: the board and both clocks come into view.
  const top = $('board-side').getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight / 2) $('board-side').scrollIntoView({ block: 'start' });
  generation++;
  const outcome = game.outcome();
  if (outcome) endGame(outcome);
  else if (game.pos.turn !== human) engineMove();
  render();
}

function siteName() {
  return location.protocol === 'file:' ? 'Tavrik page' : `${location.origin}${location.pathname}`;
}

function engineMove() {
  const asked = generation;
  const { clock, tc, level } = play;
  host.setOption('MultiPV', '1');
  host.setOption('UCI_LimitStrength', level.elo ? 'true' : 'false');
  if (level.elo) host.setOption('UCI_Elo', String(level.elo));
  const go = tc ? `go wtime ${Math.round(clock.remaining('white'))} btime ${Math.round(clock.remaining('black'))}`
    + ` winc ${tc.increment * 1000} binc ${tc.increment * 1000}` : UNTIMED_GO;
  host.go(game.positionCommand(), go, {
    onInfo: info => {
      if (asked === generation && info.score && info.pv && (info.multipv ?? 1) === 1) play.engineScore = info.score;
    },
    onBest: uci => {
      if (asked !== generation || !play || play.over) return;
      const move = game.play(uci);
      if (!move) {
        endGame({ winner: play.human, reason: `the engine sent an illegal move, ${uci}` });
        return;
      }
      sound(move);
      afterGameMove();
      render();
      // A move the player made while the engine thought.
      play.premoved = true;
      board.playPremove();
      if (play) play.premoved = false;
    },
  });
}

function afterGameMove() {
  generation++;
  const mover = other(game.pos.turn);
  play.clock?.moved(mover);
  const outcome = game.outcome();
  if (outcome) endGame(outcome);
  else if (game.pos.turn !== play.human) engineMove();
}

function endGame(outcome) {
  play.over = outcome;
  play.clock?.stop();
  generation++;
  host.cancel();
  game.headers.set('Result', outcome.winner ? (outcome.winner === 'white' ? '1-0' : '0-1') : '1/2-1/2');
  game.headers.set('Termination', outcome.reason);
  board.cancelPremove();
  render();
}

function resign() {
  if (!play || play.over) return;
  endGame({ winner: other(play.human), reason: `${colorName(play.human)} resigned` });
}

// The engine takes a draw when its own last evaluation says a draw or worse for it.
function offerDraw() {
  if (!play || play.over) return;
  const score = play.engineScore;
  const accepts = score && (score.mate !== undefined ? score.mate < 0 : score.cp <= 0);
  if (accepts) endGame({ winner: null, reason: 'agreed' });
  else $('play-message').textContent = 'The engine declines the draw.';
}

function takeBack() {
  if (play) {
    // Back to the player's own move: one move if the engine is thinking, two otherwise.
    game.goTo(game.mainline.at(-1) ?? game.root);
    const count = Math.min(game.pos.turn === play.human ? 2 : 1, game.node.ply - play.startPly);
    if (count <= 0) return;
    host.cancel();
    generation++;
    for (let i = 0; i < count; i++) game.takeBack();
    if (play.over) {
      play.over = null;
      game.headers.delete('Result');
      game.headers.delete('Termination');
    }
    play.clock?.switchTo(game.pos.turn);
    if (game.pos.turn !== play.human) engineMove();
    render();
  } else {
    if (!game.takeBack()) return;
    positionChanged();
  }
}

// A fresh board; a game in progress only after the player agrees.
async function newGame() {
  if (!await mayDiscardGame()) return;
  leaveGame();
  game = new Game();
  positionChanged();
}

function leaveGame() {
  play = null;
  stopReview();
  review = null;
  generation++;
  host.cancel();
  $('play-message').textContent = '';
}

// --- review

function startReview() {
  if (play && !play.over) return;
  if (review?.running) return stopReview();
  analysing = false;
  const nodes = [game.root, ...game.mainline];
  review = { nodes, scores: review?.scores ?? new Map(), marks: new Map(), running: true, total: nodes.length };
  analysisOptions(1);
  reviewNext();
  render();
}

function stopReview() {
  if (!review?.running) return;
  review.running = false;
  host.cancel();
  render();
}

function reviewNext() {
  const r = review;
  const next = r.nodes.find(node => !r.scores.has(node.id));
  if (!next) {
    r.running = false;
    markReview();
    render();
    return;
  }
  const outcome = game.outcome(next);
  if (outcome) {
    r.scores.set(next.id, outcome.winner ? { mate: outcome.winner === 'white' ? 1 : -1 } : { cp: 0 });
    return reviewNext();
  }
  let score = null;
  host.go(game.positionCommand(next), REVIEW_GO, {
    onInfo: info => { if (info.score && info.pv && (info.multipv ?? 1) === 1) score = info.score; },
    onBest: () => {
      if (review !== r || !r.running) return;
      r.scores.set(next.id, whiteScore(score ?? { cp: 0 }, next.pos.turn));
      markReview();
      render();
      reviewNext();
    },
  });
}

function markReview() {
  const r = review;
  const scores = r.nodes.map(node => r.scores.get(node.id));
  const marks = markMoves(scores, r.nodes.slice(1).map(node => node.parent.pos.turn));
  r.marks = new Map();
  marks.forEach((mark, i) => { if (mark) r.marks.set(r.nodes[i + 1].id, mark); });
}

// --- loading and saving

function loadText() {
  const { game: loaded, error } = gameFromText($('load-text').value);
  const message = $('load-message');
  if (error) {
    message.textContent = error;
    message.className = 'error';
    return;
  }
  return mayDiscardGame().then(ok => {
    if (!ok) return;
    const count = loaded.mainline.length;
    message.textContent = count ? `Loaded a game of ${count} half-moves.` : 'Loaded the position.';
    message.className = 'ok';
    leaveGame();
    game = loaded;
    positionChanged();
  });
}

function pgnText() {
  const extra = {};
  if (!game.headers.has('Event')) extra.Event = 'Analysis';
  if (!game.headers.has('Site')) extra.Site = siteName();
  if (!game.headers.has('Date')) {
    const d = new Date();
    extra.Date = `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
  }
  return game.pgn(extra);
}

async function copyText(text, what) {
  const message = $('load-message');
  try {
    await navigator.clipboard.writeText(text);
    message.textContent = `The ${what} is on the clipboard.`;
    message.className = 'ok';
  } catch {
    // No clipboard (an insecure page, a refusal): the text goes into the box to copy by hand.
    $('load-text').value = text;
    message.textContent = `The clipboard is not available here: the ${what} is in the box.`;
    message.className = 'error';
  }
}

function downloadPgn() {
  const text = pgnText();
  const white = game.headers.get('White') ?? 'white', black = game.headers.get('Black') ?? 'black';
  const name = `${white}-${black}-${(game.headers.get('Date') ?? 'game').replaceAll('.', '-')}.pgn`
    .replace(/[^\w.-]+/g, '_');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  $('load-message').textContent = `Saved ${name}.`;
  $('load-message').className = 'ok';
}

function setOrientation(color) {
  orientation = color;
  board.set({ orientation });
  render();
}

function flip() {
  setOrientation(other(orientation));
}

// --- drawing

function render() {
  const pos = game.pos;
  const atGameEnd = !play || game.node === (game.mainline.at(-1) ?? game.root);
  const humanMoves = !play || (!play.over && pos.turn === play.human && atGameEnd);
  const last = game.node.move;
  board.set({
    fen: game.fen,
    turnColor: pos.turn,
    check: pos.isCheck() ? pos.turn : false,
    lastMove: last ? [last.from, last.to] : undefined,
    movable: {
      color: play && !play.over ? play.human : humanMoves ? pos.turn : undefined,
      dests: humanMoves ? game.dests() : new Map(),
    },
    premovable: { enabled: Boolean(play && !play.over) },
  });
  renderMoveList($('moves'), game, review?.marks);
  $('status').textContent = statusText();
  $('analyse').textContent = analysing ? 'Stop analysis' : 'Analyse';
  $('analyse').disabled = Boolean(play && !play.over);
  $('takeback').disabled = play ? game.node.ply <= play.startPly : !game.node.parent;
  $('resign').disabled = !play || Boolean(play.over);
  $('offer-draw').disabled = !play || Boolean(play.over);
  $('review').disabled = Boolean(play && !play.over) || !game.mainline.length;
  $('review').textContent = review?.running ? 'Stop the review' : 'Review the game';
  $('first').disabled = $('prev').disabled = !game.node.parent;
  $('next').disabled = $('last').disabled = !game.node.children.length;
  $('mute').textContent = isMuted() ? 'Sound off' : 'Sound on';
  $('mute').setAttribute('aria-pressed', String(isMuted()));
  $('play').classList.toggle('running', Boolean(play && !play.over));
  renderBars();
  renderAnalysis();
  renderReview();
}

function statusText() {
  const outcome = play?.over ?? game.outcome();
  if (outcome) {
    const result = outcome.winner ? `${colorName(outcome.winner)} wins` : 'Draw';
    return `${result}: ${outcome.reason}.`;
  }
  const turn = colorName(game.pos.turn);
  const check = game.pos.isCheck() ? ', in check' : '';
  if (play) return game.pos.turn === play.human ? `Your move (${turn}${check}).` : `The engine is thinking (${turn}${check}).`;
  return `${turn} to move${check}.`;
}

// The players' bars above and below the board, each with its player's clock.
function renderBars() {
  const sides = { top: other(orientation), bottom: orientation };
  for (const [where, color] of Object.entries(sides)) {
    const bar = $(`bar-${where}`);
    const clock = $(`clock-${color}`);
    if (clock.parentElement !== bar) bar.append(clock);
    bar.querySelector('.who').textContent = play ? `${play.names[color]} (${colorName(color)})` : colorName(color);
  }
  renderClocks();
}

function renderClocks() {
  for (const color of ['white', 'black']) {
    const element = $(`clock-${color}`);
    const clock = play?.clock;
    const left = clock ? clock.remaining(color) : 0;
    element.querySelector('.time').textContent = clock ? formatClock(left) : '–';
    element.classList.toggle('off', !clock);
    element.classList.toggle('running', Boolean(clock && clock.running === color));
    element.classList.toggle('low', Boolean(clock && clock.running === color && left < 10000));
  }
}

function shownScore(score, pos) {
  return $('score-side').checked ? score : whiteScore(score, pos.turn);
}

function renderAnalysis() {
  const a = !play && analysis && analysis.node === game.node ? analysis : null;
  const best = a?.lines[0];
  $('score').textContent = best ? formatScore(shownScore(best.score, a.node.pos))
    + ($('score-side').checked ? ` (${colorName(a.node.pos.turn)})` : '') : a && game.outcome() ? 'game over' : '';
  $('depth').textContent = a?.depth ? String(a.depth) : '';
  $('nodes').textContent = a?.nodes ? formatCount(a.nodes) : '';
  $('nps').textContent = a?.nps ? formatCount(a.nps) : '';
  const count = Number($('multipv').value);
  const list = $('lines');
  list.style.setProperty('--lines', String(count));
  const items = [];
  for (let i = 0; i < count; i++) {
    const line = a?.lines[i];
    const item = document.createElement('li');
    item.className = 'line';
    if (line) {
      const score = document.createElement('span');
      score.className = 's';
      score.textContent = formatScore(shownScore(line.score, a.node.pos));
      const depth = document.createElement('span');
      depth.className = 'd';
      depth.textContent = `d${line.depth}`;
      const pv = document.createElement('span');
      pv.className = 'pv';
      line.moves.forEach((move, j) => {
        const word = document.createElement('span');
        word.textContent = move.label;
        word.dataset.line = String(i);
        word.dataset.index = String(j);
        pv.append(word, ' ');
      });
      item.append(score, ' ', depth, ' ', pv);
    }
    items.push(item);
  }
  list.replaceChildren(...items);
  // The evaluation bar and the best move's arrow: the analysis, else the review's score.
  const reviewed = review?.scores.get(game.node.id);
  const barScore = best ? whiteScore(best.score, a.node.pos.turn) : !play ? reviewed : null;
  $('evalbar').classList.toggle('off', !barScore);
  if (barScore) {
    $('evalbar').style.setProperty('--white', `${whitePercent(barScore).toFixed(1)}%`);
    $('evalbar-text').textContent = formatScore(barScore).replace('+', '');
  }
  board.setAutoShapes(a ? a.lines.flatMap((line, i) => {
    const move = line?.moves[0];
    if (!move) return [];
    return [{ orig: move.uci.slice(0, 2), dest: move.uci.slice(2, 4), brush: i === 0 ? 'paleBlue' : 'paleGrey' }];
  }).reverse() : []);
}

function renderReview() {
  const r = review;
  const progress = $('review-progress');
  progress.hidden = !r?.running;
  if (r) {
    progress.max = r.total;
    progress.value = r.nodes.filter(node => r.scores.has(node.id)).length;
  }
  const counts = { white: {}, black: {} };
  if (r) for (const node of r.nodes.slice(1)) {
    const mark = r.marks.get(node.id);
    if (mark) counts[node.parent.pos.turn][mark] = (counts[node.parent.pos.turn][mark] ?? 0) + 1;
  }
  const plural = { inaccuracy: 'inaccuracies', mistake: 'mistakes', blunder: 'blunders' };
  const summary = color => Object.keys(plural).map(mark => {
    const n = counts[color][mark] ?? 0;
    return `${n} ${n === 1 ? mark : plural[mark]}`;
  }).join(', ');
  $('review-summary').textContent = r && !r.running && r.scores.size ? `White: ${summary('white')}. Black: ${summary('black')}.` : '';
  renderGraph();
}

// White's winning chances after every move of the main line; a click goes to the move.
function renderGraph() {
  const r = review;
  const holder = $('graph');
  holder.hidden = !r || r.scores.size < 2;
  if (holder.hidden) return;
  const width = 600, height = 90;
  const count = Math.max(1, r.nodes.length - 1);
  const x = i => (i / count) * width;
  const y = score => height - (whitePercent(score) / 100) * height;
  let path = '';
  r.nodes.forEach((node, i) => {
    const score = r.scores.get(node.id);
    if (score) path += `${path ? 'L' : 'M'}${x(i).toFixed(1)},${y(score).toFixed(1)}`;
  });
  const current = r.nodes.indexOf(game.node);
  const dots = r.nodes.map((node, i) => {
    const mark = r.marks.get(node.id), score = r.scores.get(node.id);
    if (!mark || !score) return '';
    return `<circle class="mark ${mark}" cx="${x(i).toFixed(1)}" cy="${y(score).toFixed(1)}" r="3.5"/>`;
  }).join('');
  holder.innerHTML = `<svg viewBox="0 0 ${width} ${height}" preserveAspectRatio="none" role="img" aria-label="evaluation graph">`
    + `<rect x="0" y="0" width="${width}" height="${height / 2}" fill="#403d39" opacity="0.25"/>`
    + `<line x1="0" x2="${width}" y1="${height / 2}" y2="${height / 2}" stroke="currentColor" opacity="0.3"/>`
    + `<path d="${path}" fill="none" stroke="var(--accent)" stroke-width="2" vector-effect="non-scaling-stroke"/>`
    + (current >= 0 ? `<line x1="${x(current)}" x2="${x(current)}" y1="0" y2="${height}" stroke="#c9822b" stroke-width="2" vector-effect="non-scaling-stroke"/>` : '')
    + dots.replaceAll('class="mark inaccuracy"', 'fill="#56b4e9" class="mark inaccuracy"')
      .replaceAll('class="mark mistake"', 'fill="#e69f00" class="mark mistake"')
      .replaceAll('class="mark blunder"', 'fill="#df5353" class="mark blunder"')
    + '</svg>';
}

function graphClick(event) {
  const r = review;
  const svg = $('graph').querySelector('svg');
  if (!r || !svg) return;
  const box = svg.getBoundingClientRect();
  const i = Math.round(((event.clientX - box.left) / box.width) * Math.max(1, r.nodes.length - 1));
  const node = r.nodes[Math.max(0, Math.min(r.nodes.length - 1, i))];
  game.goTo(node);
  positionChanged();
}

function tick() {
  if (!play || play.over || !play.clock) return;
  const turn = game.pos.turn;
  if (play.clock.remaining(turn) <= 0) {
    endGame({ winner: other(turn), reason: `${colorName(turn)} ran out of time` });
    return;
  }
  renderClocks();
}

// --- walking through the game

function walk(step) {
  if (pendingPromotion) return;
  const moved = step();
  if (moved === false) return;
  positionChanged();
}

const walks = {
  first: () => game.goTo(game.root),
  prev: () => game.back(),
  next: () => game.forward(),
  last: () => { while (game.forward()); },
};

function onKey(event) {
  if (event.target.closest?.('input, textarea, select') || event.ctrlKey || event.metaKey || event.altKey) return;
  const actions = {
    ArrowLeft: walks.prev, ArrowRight: walks.next, ArrowUp: walks.first, ArrowDown: walks.last,
    Home: walks.first, End: walks.last,
  };
  if (actions[event.key]) {
    event.preventDefault();
    walk(actions[event.key]);
  } else if (event.key === 'f') flip();
  else if (event.key === ' ' && !event.target.closest?.('button')) {
    event.preventDefault();
    engineMoveNow();
  } else if (event.key === 'a') $('analyse').click();
  else if (event.key === 'm') $('mute').click();
}

// --- wiring

// Takes over the engine main.js started, which may have answered already.
export function run(engineHost, startEngine) {
  host = engineHost;
  host.events = { onReady, onDeath, onSearch };
  $('time-control').replaceChildren(...TIME_CONTROLS.map(tc => new Option(tc.label, tc.id)));
  $('time-control').value = localStorage.getItem('tavrik-time') ?? '180+2';
  $('custom-time').hidden = $('time-control').value !== 'custom';
  $('multipv').value = localStorage.getItem('tavrik-lines') ?? '3';
  $('score-side').checked = localStorage.getItem('tavrik-score-side') === '1';
  $('version').textContent = typeof TAVRIK_VERSION === 'string' ? `Tavrik ${TAVRIK_VERSION}.` : '';
  fillLevels();
  render();
  if (host.state === 'ready') onReady(host.name);
  else if (host.state === 'dead') onDeath(host.deathReason);

  $('analyse').onclick = () => {
    if (analysing) return stopAnalysis();
    if (play && !play.over) return;
    if (play) leaveGame();
    stopReview();
    analysing = true;
    startAnalysis();
  };
  $('multipv').onchange = () => {
    localStorage.setItem('tavrik-lines', $('multipv').value);
    if (analysing && !play) startAnalysis();
    else render();
  };
  $('score-side').onchange = () => {
    localStorage.setItem('tavrik-score-side', $('score-side').checked ? '1' : '0');
    render();
  };
  $('lines').onclick = event => {
    const word = event.target.closest('[data-line]');
    if (word) playLine(Number(word.dataset.line), Number(word.dataset.index));
  };
  $('moves').onclick = event => {
    const move = event.target.closest('.move');
    const node = move && game.find(Number(move.dataset.id));
    if (node && !pendingPromotion) {
      game.goTo(node);
      positionChanged();
    }
  };
  for (const [id, step] of Object.entries(walks)) $(id).onclick = () => walk(step);
  $('flip').onclick = flip;
  $('takeback').onclick = takeBack;
  $('new-game').onclick = newGame;
  $('start-game').onclick = startGame;
  $('resign').onclick = resign;
  $('offer-draw').onclick = offerDraw;
  $('review').onclick = startReview;
  $('graph').onclick = graphClick;
  $('time-control').onchange = () => {
    localStorage.setItem('tavrik-time', $('time-control').value);
    $('custom-time').hidden = $('time-control').value !== 'custom';
  };
  $('load-button').onclick = loadText;
  $('copy-fen').onclick = () => copyText(game.fen, 'FEN');
  $('copy-pgn').onclick = () => copyText(pgnText(), 'PGN');
  $('download-pgn').onclick = downloadPgn;
  $('mute').onclick = () => {
    setMuted(!isMuted());
    render();
  };
  $('restart').onclick = restartEngine;
  $('hash').onchange = () => {
    host.cancel();
    host.setOption('Hash', $('hash').value);
    resumeEngine();
  };
  document.addEventListener('keydown', onKey);
  setInterval(tick, 100);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // For the page's own tests and benches, and for curious users in the console: startEngine
  // starts another engine ({ onLine, args, mode }, as the package's createEngine).
  window.tavrik = {
    host, startEngine,
    get game() { return game; },
    get play() { return play; },
    get analysis() { return analysis; },
    get review() { return review; },
  };
}

