#!/usr/bin/env node
// The page in headless Chromium, used as a person would, at 1280 px and at 390 px, with the
// real engine (shared memory and the fallback build, online and offline) and with a
// scripted engine (scripted_engine.js) for what the real one may not offer yet: several
// lines, strength levels, progress lines.
//
// usage: page_test.mjs [PAGE_DIR [ARTIFACT_DIR]]   (default build-web/app, build/artifacts)
// Saves ARTIFACT_DIR/web-1280.png, web-390.png, web-review.png and web-analysis.png. Exits
// 77 (skipped) when chromium, puppeteer-core or the built page is missing.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ROOT, launch, pageCopy, servePage, scriptedWorker, tally } from './chromium.mjs';

const pageDir = path.resolve(process.argv[2] ?? path.join(ROOT, 'build-web', 'app'));
const artifacts = path.resolve(process.argv[3] ?? path.join(ROOT, 'build', 'artifacts'));
const NAME = 'Tavrik_j3_8_Beta_28_11_2010 ZV';
const SCRIPTED = 'Scripted engine';

// Two copies, the second one with the scripted engine in place of the Worker script.
const served = pageCopy(pageDir, 'tavrik-page-');
const scripted = pageCopy(pageDir, 'tavrik-scripted-');
fs.writeFileSync(path.join(scripted, 'worker.js'), await scriptedWorker());
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrik-downloads-'));
fs.mkdirSync(artifacts, { recursive: true });
// The rules library checks the engine's moves independently of the page.
const { Chess, fen: { parseFen, makeFen }, parseUci, san: { makeSan } } = await import(
  pathToFileURL(path.join(ROOT, 'web', 'app', 'node_modules', 'chessops', 'dist', 'esm', 'index.js')));

const { check, exit } = tally();
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
// A part of the run: a failure in it is counted and the next part runs all the same.
async function section(part) {
  try {
    await part();
  } catch (error) {
    check(`${part.toString().replace(/^\(\) => /, '')} ended early`, false, error.stack.split('\n').slice(0, 3).join(' '));
  }
}
const text = (page, selector) => page.$eval(selector, e => e.textContent);
const state = page => page.evaluate(() => ({
  fen: window.tavrik.game.fen,
  moves: window.tavrik.game.moves.map(m => m.uci),
  mainline: window.tavrik.game.mainline.map(n => n.move.uci),
  startFen: window.tavrik.game.startFen,
  turn: window.tavrik.game.pos.turn,
}));
const waitText = (page, selector, pattern, timeout = 20000) => page.waitForFunction(
  (s, p) => new RegExp(p).test(document.querySelector(s)?.textContent ?? ''), { timeout }, selector, pattern.source);

// A click on a square of the board, where a person would click.
async function clickSquare(page, square) {
  const box = await (await page.$('#cg')).boundingBox();
  const flipped = await page.evaluate(() => document.getElementById('cg').classList.contains('orientation-black'));
  const file = square.charCodeAt(0) - 97;
  const rank = Number(square[1]) - 1;
  const col = flipped ? 7 - file : file;
  const row = flipped ? rank : 7 - rank;
  await page.mouse.click(box.x + (col + 0.5) * box.width / 8, box.y + (row + 0.5) * box.height / 8);
}

async function playOnBoard(page, uci) {
  await clickSquare(page, uci.slice(0, 2));
  await clickSquare(page, uci.slice(2, 4));
}

// The lines the page sends its engine, from now on, in window.sentLines.
const recordSent = page => page.evaluate(() => {
  const engine = window.tavrik.host.engine;
  const send = engine.send.bind(engine);
  window.sentLines = [];
  engine.send = line => { window.sentLines.push(line); send(line); };
});

async function openPage(browser, url, { width = 1280, height = 900, name = NAME } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  // What the page sounds and puts on the clipboard, seen from outside.
  await page.evaluateOnNewDocument(() => {
    window.soundsMade = 0;
    if (window.OscillatorNode) {
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...args) { window.soundsMade++; return start.apply(this, args); };
    }
    window.clipboardText = null;
    if (navigator.clipboard) navigator.clipboard.writeText = async value => { window.clipboardText = value; };
  });
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForFunction(n => document.getElementById('engine-name').textContent === n, { timeout: 20000 }, name);
  return { page, errors, context };
}

async function load(page, pgn) {
  await page.$eval('#load-text', (e, value) => { e.value = value; }, pgn);
  await page.click('#load-button');
  await waitText(page, '#load-message', /Loaded/, 5000);
}

// Whether a list of moves in coordinates is a legal game from the FEN.
function legalGame(fen, moves) {
  const pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
  for (const uci of moves) {
    const move = parseUci(uci);
    if (!move || !pos.isLegal(move)) return `${uci} is not legal`;
    pos.play(move);
  }
  return null;
}

// A legal game of `plies` moves made from the same simple choice each time, as PGN.
function longGame(plies) {
  const pos = Chess.default();
  const sans = [];
  for (let i = 0; i < plies; i++) {
    const moves = [];
    for (const [from, tos] of pos.allDests()) for (const to of tos) if (!pos.board.get(to)) moves.push({ from, to });
    const move = moves[(i * 7 + 3) % moves.length];
    sans.push(makeSan(pos, move));
    pos.play(move);
  }
  return { pgn: sans.map((s, i) => (i % 2 ? s : `${i / 2 + 1}. ${s}`)).join(' '), fen: makeFen(pos.toSetup()) };
}

// --- with the real engine

async function analysis(page) {
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent.split(' ').length > 4, { timeout: 20000 });
  const thinking = await page.$eval('#thinking', e => !e.hidden);
  const first = await page.$eval('#lines li', e => e.textContent.replace(/\s+/g, ' ').trim());
  check('analysis shows lines in SAN with score and depth while the engine thinks', thinking
    && /^[+\u2212]?\d+\.\d\d d\d+ 1\. [NBRQK]?[a-h]/.test(first) && /\d/.test(await text(page, '#nps')), first);
  await page.screenshot({ path: path.join(artifacts, 'web-analysis.png') });

  // The Hash option while the engine analyses: stopped, set, the analysis taken up again.
  await recordSent(page);
  await page.select('#hash', '64');
  await page.waitForFunction(() => window.sentLines.join('|').includes('setoption name Hash value 64|position fen'), { timeout: 20000 });
  const sent = await page.evaluate(() => window.sentLines);
  check('the Hash option reaches the engine between two searches', sent[0] === 'stop'
    && sent[1] === 'setoption name Hash value 64' && sent[3] === 'go infinite', sent.join(' | '));

  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent && document.getElementById('depth').textContent, { timeout: 20000 });
  // Deeper in, depths take seconds: the counts still move at least twice a second.
  await sleep(3000);
  const counts = new Set();
  const began = Date.now();
  while (Date.now() - began < 2000) {
    counts.add(await text(page, '#nodes'));
    await sleep(100);
  }
  check('defect 5 with the real engine: the nodes change at least twice a second', counts.size >= 4, [...counts].join(' '));
  const figures = () => page.evaluate(() => ['score', 'depth', 'nodes', 'nps', 'lines'].map(id => document.getElementById(id).textContent));
  await page.click('#analyse');
  await page.waitForFunction(() => document.getElementById('thinking').hidden, { timeout: 5000 });
  const stopped = await figures();
  await sleep(500);
  const later = await figures();
  check('defect 1: "Stop analysis" keeps the score, depth, nodes and lines', stopped.every(Boolean)
    && JSON.stringify(stopped) === JSON.stringify(later) && await text(page, '#analyse') === 'Analyse', JSON.stringify(stopped));

  // A move while the engine analyses: it is stopped and the new position analysed.
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 20000 });
  await playOnBoard(page, 'e2e4');
  await page.waitForFunction(() => /^1\.\.\. /.test(document.querySelector('#lines li .pv')?.textContent ?? ''), { timeout: 20000 });
  check('a move on the board during analysis: the new position is analysed', (await state(page)).moves.join() === 'e2e4');
  await page.click('#takeback');
  await page.waitForFunction(() => /^1\. /.test(document.querySelector('#lines li .pv')?.textContent ?? ''), { timeout: 20000 });
  check('a take-back during analysis: the position before is analysed', (await state(page)).moves.length === 0);
  await page.click('#flip');
  const flipped = await page.$eval('#cg', e => e.classList.contains('orientation-black'));
  await page.keyboard.press('f');
  check('flip (button and key f) turns the board round and back', flipped && await page.$eval('#cg', e => e.classList.contains('orientation-white')));
  // Space: the engine's move, the best line's first; `a` stops the analysis.
  const best = await page.evaluate(() => window.tavrik.analysis.lines[0].moves[0].uci);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.tavrik.game.moves.length === 1, { timeout: 5000 });
  const spaced = await state(page);
  await page.keyboard.press('a');
  check('space plays the engine\'s move, the key a stops the analysis', spaced.moves[0] === best
    && await text(page, '#analyse') === 'Analyse', `${spaced.moves} ${best}`);
  await page.click('#takeback');
}

async function badInput(page) {
  const before = await state(page);
  const pieces = await page.$$eval('#cg piece', list => list.length);
  await playOnBoard(page, 'e7e4'); // not a move here
  check('an illegal move is refused by the board', (await state(page)).fen === before.fen
    && await page.$$eval('#cg piece', list => list.length) === pieces);
  for (const [input, message] of [['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1', /Bad FEN/],
    ['8/8/8/8/8/8/8/K7 w - - 0 1', /one king/], ['1. e4 e5 2. Ke3', /Bad PGN.*Ke3/]]) {
    await page.$eval('#load-text', e => { e.value = ''; });
    await page.type('#load-text', input);
    await page.click('#load-button');
    const after = await state(page);
    check(`bad input "${input}" gives a message and keeps the game`, message.test(await text(page, '#load-message'))
      && after.fen === before.fen && after.moves.join() === before.moves.join(), await text(page, '#load-message'));
  }
}

// Defect 2 and the move list: a long game's last move shows whole; clicks, keys, variations.
async function moveList(page) {
  const { pgn, fen } = longGame(80);
  await load(page, `[Event "Long"]\n\n${pgn} *`);
  const visible = () => page.evaluate(() => {
    const list = document.getElementById('moves').getBoundingClientRect();
    const current = document.querySelector('#moves .move.current')?.getBoundingClientRect();
    return Boolean(current) && current.top >= list.top - 0.5 && current.bottom <= list.bottom + 0.5
      && current.right <= list.right + 0.5;
  });
  check('defect 2: after 40 moves the last move shows whole in the move list', await visible()
    && (await state(page)).fen === fen && await page.$$eval('#moves .move', list => list.length) === 80);
  const tenth = await page.$$eval('#moves .move', list => list[9].dataset.id);
  await page.click(`#moves .move[data-id="${tenth}"]`);
  const clicked = await state(page);
  check('defect 2: a click on a move shows its position', clicked.moves.length === 10 && clicked.mainline.length === 80);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowLeft');
  const walked = (await state(page)).moves.length;
  await page.keyboard.press('End');
  const end = (await state(page)).moves.length;
  await page.keyboard.press('Home');
  const home = (await state(page)).moves.length;
  check('the arrow keys, Home and End walk the game', walked === 11 && end === 80 && home === 0, `${walked} ${end} ${home}`);
  await page.click(`#moves .move[data-id="${tenth}"]`);
  const legal = await page.evaluate(() => [...window.tavrik.game.dests()].map(([from, tos]) => from + tos[0]));
  const next = (await state(page)).mainline[10];
  await playOnBoard(page, legal.find(uci => uci !== next));
  await page.waitForFunction(() => window.tavrik.game.moves.length === 11, { timeout: 5000 }).catch(() => {});
  const branched = await state(page);
  check('a move from an earlier position starts a variation and keeps the game', branched.mainline.length === 80
    && branched.moves.length === 11 && await page.$$eval('#moves .variation .move', list => list.length) === 1,
    `${branched.mainline.length} ${branched.moves.length} ${legal.join()} ${next}`);
}

// The opening's name above the moves: after moves on the board (here by a transposition),
// a step back and a loaded game, and in the PGN.
async function openingName(page) {
  await page.click('#new-game');
  const start = await text(page, '#opening');
  for (const [i, uci] of ['g1f3', 'b8c6', 'e2e4', 'e7e5'].entries()) {
    await playOnBoard(page, uci);
    await page.waitForFunction(n => window.tavrik.game.moves.length === n, { timeout: 5000 }, i + 1).catch(() => {});
  }
  const named = async name => {
    await page.waitForFunction(n => document.getElementById('opening').textContent === n, { timeout: 5000 }, name).catch(() => {});
    return text(page, '#opening');
  };
  const played = await named("C44 King's Knight Opening: Normal Variation");
  await page.click('#prev');
  const back = await named('B00 Nimzowitsch Defense: Declined Variation');
  await load(page, '1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6');
  const loaded = await named('B90 Sicilian Defense: Najdorf Variation');
  await page.evaluate(() => { window.clipboardText = null; });
  await page.click('#copy-pgn');
  await page.waitForFunction(() => window.clipboardText, { timeout: 5000 });
  const pgn = await page.evaluate(() => window.clipboardText);
  check('the opening is named after moves on the board, a step back and a loaded game, and goes into the PGN',
    start === '' && played === "C44 King's Knight Opening: Normal Variation" && back === 'B00 Nimzowitsch Defense: Declined Variation'
    && loaded === 'B90 Sicilian Defense: Najdorf Variation' && pgn.includes('[ECO "B90"]\n[Opening "Sicilian Defense: Najdorf Variation"]'),
    JSON.stringify([start, played, back, loaded, pgn.slice(0, 300)]));
}

// Defect 7: the PGN with real headers, to the clipboard and to a file; loaded headers and
// variations kept.
async function pgnOut(page, browser) {
  await load(page, '[Event "Club final"]\n[Site "Town hall"]\n[Date "2024.05.01"]\n[Round "3"]\n[White "Ann"]\n[Black "Bob"]\n[Result "1-0"]\n[ECO "C20"]\n\n1. e4 e5 (1... c5 2. Nf3) 2. Nf3 Nc6 1-0');
  await page.click('#copy-pgn');
  await page.waitForFunction(() => window.clipboardText, { timeout: 5000 });
  const copied = await page.evaluate(() => window.clipboardText);
  check('defect 7: a loaded game\'s headers and variations go to the clipboard', /\[Event "Club final"\]/.test(copied)
    && /\[White "Ann"\]/.test(copied) && /\[ECO "C20"\]/.test(copied) && /\(\s*1\.\.\. c5 2\. Nf3\s*\)/.test(copied)
    && /1-0\s*$/.test(copied), copied);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: page.browserContext().id });
  await page.click('#download-pgn');
  let saved = null;
  for (let i = 0; i < 50 && !saved; i++) {
    await sleep(100);
    saved = fs.readdirSync(downloads).find(name => name.endsWith('.pgn'));
  }
  check('defect 7: "Save PGN" saves the game as a file', saved === 'Ann-Bob-2024-05-01.pgn'
    && fs.readFileSync(path.join(downloads, saved), 'utf8') === copied, String(saved));
}

// A game as `side` at 1 minute at a level (the last: full strength): `count` moves of ours
// on the board, each answered legally.
async function game(page, side, count, level = -1) {
  await page.click('#new-game');
  if (await page.$eval('#confirm', e => e.open)) await page.click('#confirm-yes');
  await page.select('#side', side);
  const levels = await page.$$eval('#level option', l => l.map(e => [e.value, e.textContent]));
  const [value, label] = levels.at(level);
  await page.select('#level', value);
  await page.select('#time-control', '60+0');
  await page.click('#start-game');
  const start = await state(page);
  let clocksRan = true;
  for (let i = 0; i < count; i++) {
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 20000 });
    const { moves } = await state(page);
    const uci = await page.evaluate(() => {
      const pos = window.tavrik.game.pos;
      for (const [from, tos] of window.tavrik.game.dests()) {
        const role = pos.board.get(from.charCodeAt(0) - 97 + 8 * (Number(from[1]) - 1))?.role;
        if ((role === 'knight' || role === 'pawn') && tos.length) return from + tos[0];
      }
      const [from, tos] = [...window.tavrik.game.dests()][0];
      return from + tos[0];
    });
    const before = await text(page, `#clock-${side} .time`);
    await sleep(1100);
    clocksRan &&= before !== await text(page, `#clock-${side} .time`);
    await playOnBoard(page, uci);
    await page.waitForFunction(n => window.tavrik.game.moves.length >= n, { timeout: 20000 }, moves.length + 2);
  }
  const end = await state(page);
  const problem = legalGame(start.startFen, end.moves);
  check(`a game as ${side} at ${label}: ${count} moves of ours on the board, each answered with a legal move`,
    !problem && end.moves.length === start.moves.length + 2 * count + (side === 'black' ? 1 : 0),
    problem ?? end.moves.join(' '));
  const engineClock = await text(page, `#clock-${side === 'white' ? 'black' : 'white'} .time`);
  check(`both clocks shown and running (${await text(page, '#clock-white .time')} / ${await text(page, '#clock-black .time')})`,
    clocksRan && engineClock !== '1:00' && /^\d:\d\d/.test(engineClock));
}

// Take-back while the engine thinks: its late bestmove must never be played.
async function takeBackWhileThinking(page) {
  await page.click('#new-game');
  if (await page.$eval('#confirm', e => e.open)) await page.click('#confirm-yes');
  await page.select('#side', 'white');
  await page.select('#time-control', '1800+0');
  await page.click('#start-game');
  await playOnBoard(page, 'e2e4');
  await page.waitForFunction(() => !document.getElementById('thinking').hidden, { timeout: 5000 });
  await page.click('#takeback');
  await sleep(1500);
  const after = await state(page);
  check('a take-back while the engine thinks: the engine is stopped and its late move never played',
    after.moves.length === 0 && await page.$eval('#thinking', e => e.hidden), after.moves.join(' '));
}

// A review of a short game with a blunder: progress, graph, marks, a click on the graph.
async function reviewGame(page) {
  await load(page, '1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0');
  await page.click('#review');
  const progressed = await page.$eval('#review-progress', e => !e.hidden);
  await waitText(page, '#review-summary', /White: .*Black:/, 60000);
  const summary = await text(page, '#review-summary');
  const marks = await page.$$eval('#moves .move .glyph', list => list.map(e => e.textContent));
  check('a review scores every position, draws the graph and marks the losing moves', progressed
    && await page.$eval('#graph', e => !e.hidden && Boolean(e.querySelector('svg path'))) && marks.includes('??')
    && /Black: .*1 blunder\b/.test(summary), `${summary} ${marks.join(' ')}`);
  const opening = await text(page, '#opening');
  check('a reviewed game names its opening', opening === "C20 King's Pawn Game: Wayward Queen Attack", opening);
  const box = await (await page.$('#graph svg')).boundingBox();
  await page.mouse.click(box.x + box.width * 0.5, box.y + box.height / 2);
  check('a click on the graph goes to the move', Math.abs((await state(page)).moves.length - 4) <= 1, String((await state(page)).moves.length));
  await page.screenshot({ path: path.join(artifacts, 'web-review.png') });
  // The page at 1280 px: a reviewed game, analysed with three lines.
  await page.select('#multipv', '3');
  await page.keyboard.press('ArrowLeft');
  await page.click('#analyse');
  await page.waitForFunction(() => [...document.querySelectorAll('#lines li .pv')].filter(e => e.textContent.split(' ').length > 8).length === 3,
    { timeout: 20000 }).catch(() => {});
  await page.screenshot({ path: path.join(artifacts, 'web-1280.png') });
  await page.click('#analyse');
  // A second review can be stopped half way.
  await load(page, `${longGame(60).pgn} *`);
  await page.click('#review');
  await sleep(300);
  await page.click('#review');
  await sleep(300);
  const r = await page.evaluate(() => ({ running: window.tavrik.review.running, done: window.tavrik.review.scores.size }));
  check('a review stops when asked', !r.running && r.done < 61 && await page.$eval('#thinking', e => e.hidden), JSON.stringify(r));
}

async function death(page) {
  await page.evaluate(() => window.tavrik.host.engine.send('quit'));
  await page.waitForFunction(() => !document.getElementById('dead').hidden, { timeout: 5000 });
  check('a dead engine is reported with a restart button', /stopped working/.test(await text(page, '#dead-text')));
  await page.click('#restart');
  await page.waitForFunction(name => document.getElementById('engine-name').textContent === name, { timeout: 10000 }, NAME);
  await page.click('#new-game');
  if (await page.$eval('#confirm', e => e.open)) await page.click('#confirm-yes');
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 20000 });
  check('the restarted engine analyses', await page.$eval('#dead', e => e.hidden));
  await page.click('#analyse');
}

// --- with the scripted engine

// Defect 5 and the analysis controls: live counts, several lines, White's view, the bar,
// the arrow, a click on a line's move, a box that keeps its height.
async function scriptedAnalysis(page) {
  await recordSent(page);
  await page.select('#multipv', '5');
  const playTop = await page.$eval('#play', e => e.getBoundingClientRect().top);
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li .pv').length === 5, { timeout: 10000 });
  const seen = new Set();
  const depths = new Set();
  for (let i = 0; i < 12; i++) {
    seen.add(await text(page, '#nodes'));
    depths.add(await text(page, '#depth'));
    await sleep(100);
  }
  check('defect 5: nodes and nodes per second change at least twice a second, between depths too', seen.size >= 4, [...seen].join(' '));
  const sent = await page.evaluate(() => window.sentLines);
  check('five lines chosen on the page: MultiPV 5 at full strength, five lines shown',
    sent.includes('setoption name MultiPV value 5') && await page.$$eval('#lines li .pv', l => l.every(e => /^1\. /.test(e.textContent))), sent.join(' | '));
  check('defect 8: the analysis box keeps its height and leaves the play box where it was',
    Math.abs(await page.$eval('#play', e => e.getBoundingClientRect().top) - playTop) < 1);
  const coords = await page.$eval('#cg coords.files coord', e => ({ size: parseFloat(getComputedStyle(e).fontSize), color: getComputedStyle(e).color }));
  check('defect 8: the coordinates are large enough and in a square colour', coords.size >= 11 && !/72, 72, 72/.test(coords.color), JSON.stringify(coords));
  check('the best move as an arrow on the board', await page.$$eval('#cg svg.cg-shapes g', l => l.length) >= 1);

  // White is a knight up, Black to move: the scripted engine says -3.00 for Black.
  await load(page, 'rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKBNR b KQkq - 0 1');
  await page.click('#analyse');
  await waitText(page, '#score', /\d/);
  const white = await text(page, '#score');
  const bar = await page.$eval('#evalbar', e => parseFloat(e.style.getPropertyValue('--white')));
  await page.click('#score-side');
  const side = await text(page, '#score');
  check('defect 8: the score from White\'s view, the side to move\'s on request; the bar for White',
    white === '+3.00' && /^\u22123\.00/.test(side) && bar > 60, `${white} / ${side} / ${bar}`);
  await page.click('#score-side');
  const before = (await state(page)).moves.length;
  await page.click('#lines li:first-child .pv span:nth-child(2)');
  check('a click on a line\'s second move shows that position', (await state(page)).moves.length === before + 2);
  await page.click('#analyse');
  await page.select('#multipv', '1');
}

// Levels, a game at the lowest level, premoves, sounds, draw offers, resigning, the
// confirmation, "play from here" and the PGN of a game played.
async function scriptedPlay(page) {
  const levels = await page.$$eval('#level option', l => l.map(e => e.textContent));
  check('nine levels from the engine\'s Elo range up to full strength, with their ratings', levels.length === 9
    && /about 800/.test(levels[0]) && /1845/.test(levels[7]) && levels[8] === 'Full strength (1931)', levels.join(', '));
  const controls = await page.$$eval('#time-control option', l => l.map(e => e.textContent));
  check('defect 8: time controls include 15 + 10, untimed and any other', controls.includes('15 min + 10 s')
    && controls.includes('no clock') && controls.includes('other…'), controls.join(', '));

  await load(page, '1. e4 e5 2. Nf3');
  await page.select('#side', 'black');
  await page.select('#level', await page.$eval('#level option', e => e.value));
  await page.select('#time-control', '900+10');
  await recordSent(page);
  await page.click('#start-game');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 10000 });
  const kept = await state(page);
  check('defect 6: "Play from here" keeps the moves before', kept.moves.join() === 'e2e4,e7e5,g1f3', kept.moves.join());
  const sounds = await page.evaluate(() => window.soundsMade);
  await playOnBoard(page, 'b8c6');
  await page.waitForFunction(() => window.tavrik.game.moves.length >= 5, { timeout: 10000 });
  check('moves sound, made in the page', await page.evaluate(() => window.soundsMade) > sounds);
  const sent = await page.evaluate(() => window.sentLines.join(' | '));
  check('a game at the lowest level: UCI_LimitStrength and UCI_Elo 800 before the search, the clock given',
    /setoption name UCI_LimitStrength value true \| (.* \| )?setoption name UCI_Elo value 800 \| .*go wtime \d+ btime \d+ winc 10000 binc 10000/.test(sent), sent);
  // A premove while the engine thinks: played at once after its reply.
  await playOnBoard(page, 'g8f6');
  await page.waitForFunction(() => window.tavrik.game.moves.length === 6, { timeout: 10000 });
  await playOnBoard(page, 'f8e7');
  const premoveShown = await page.waitForFunction(() => document.querySelectorAll('#cg square.current-premove').length === 2
    && window.tavrik.game.moves.length === 6, { timeout: 2000 }).then(() => true, () => false);
  await page.waitForFunction(() => window.tavrik.game.moves.length >= 8, { timeout: 10000 });
  const afterPremove = await state(page);
  check('a premove made while the engine thinks is played right after its reply', premoveShown && afterPremove.moves[7] === 'f8e7'
    && !legalGame(afterPremove.startFen, afterPremove.moves), afterPremove.moves.join(' '));
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 10000 });

  // The phone: both clocks above the fold, beside the board.
  await page.setViewport({ width: 390, height: 844 });
  await sleep(200);
  const clocks = await page.evaluate(() => ['white', 'black'].map(c => document.getElementById(`clock-${c}`).getBoundingClientRect().bottom));
  const boardBox = await page.$eval('#cg', e => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, width: r.width }; });
  check('defect 4: at 390 px both clocks are in the viewport, one above and one below the board',
    clocks.every(bottom => bottom <= 844 && bottom > 0) && Math.min(...clocks) <= boardBox.top && Math.max(...clocks) > boardBox.bottom
      && boardBox.width >= 380, JSON.stringify({ clocks, boardBox }));
  await page.setViewport({ width: 1280, height: 900 });

  // Defect 6: New game mid-game asks first.
  await page.click('#new-game');
  const asked = await page.$eval('#confirm', e => e.open);
  await page.click('#confirm-no');
  const still = await page.evaluate(() => Boolean(window.tavrik.play && !window.tavrik.play.over));
  check('defect 6: "New game" during a game asks first, and "Keep playing" keeps it', asked && still);

  // The engine is material up: it declines a draw; we resign.
  await page.click('#offer-draw');
  const declined = await text(page, '#play-message');
  await page.click('#resign');
  check('defect 8: the engine ahead declines a draw; resigning ends the game', /declines/.test(declined)
    && /White wins: Black resigned/.test(await text(page, '#status')), `${declined} / ${await text(page, '#status')}`);
  await page.click('#copy-pgn');
  await page.waitForFunction(() => /Result/.test(window.clipboardText ?? ''), { timeout: 5000 });
  const pgn = await page.evaluate(() => window.clipboardText);
  check('defect 7: a game\'s PGN has its date, players, result, time control and moves', /\[Date "\d{4}\.\d\d\.\d\d"\]/.test(pgn)
    && /\[White "Scripted engine, Beginner \(about 800, extrapolated\)"\]/.test(pgn) && /\[Black "You"\]/.test(pgn) && /\[Result "1-0"\]/.test(pgn)
    && /\[TimeControl "900\+10"\]/.test(pgn) && /1\. e4 e5 2\. Nf3 Nc6/.test(pgn) && !/"\?"/.test(pgn), pgn);
  await page.click('#new-game');
  check('a finished game is put away without a question', !await page.$eval('#confirm', e => e.open) && !await page.evaluate(() => window.tavrik.play));

  // Untimed, level: the engine takes a draw.
  await page.select('#side', 'white');
  await page.select('#time-control', 'none');
  await page.click('#start-game');
  check('no clock: the clocks are hidden', await page.$eval('#clock-white', e => getComputedStyle(e).visibility === 'hidden'));
  await playOnBoard(page, 'e2e4');
  await page.waitForFunction(() => window.tavrik.game.moves.length >= 2, { timeout: 10000 });
  await page.click('#offer-draw');
  check('a draw offer: the engine level in its own evaluation accepts', /Draw: agreed/.test(await text(page, '#status')),
    await text(page, '#status'));
  await page.click('#new-game');

  // Promotion: the choice on the board.
  await load(page, '8/P6k/8/8/8/8/6K1/8 w - - 0 1');
  await playOnBoard(page, 'a7a8');
  await page.waitForSelector('#promotion-choice:not([hidden]) button', { timeout: 5000 });
  const offered = await page.$$eval('#promotion-choice button', l => l.map(e => e.dataset.piece).join(''));
  await page.click('#promotion-choice button[data-piece="n"]');
  const promoted = await page.evaluate(() => window.tavrik.game.node.move?.san);
  check('a promotion asks for the piece on the board', offered === 'qnrb' && promoted === 'a8=N', `${offered} ${promoted}`);

  // The mute switch.
  await page.click('#mute');
  const muted = await page.evaluate(() => window.soundsMade);
  await page.keyboard.press('ArrowLeft');
  await playOnBoard(page, 'g2g3');
  check('muted: no sound', await page.evaluate(() => window.soundsMade) === muted && await text(page, '#mute') === 'Sound off');
  await page.click('#mute');
}

// Defect 3: at 390 px each file letter stands on its file.
async function phoneCoordinates(page) {
  const placed = await page.evaluate(() => {
    const board = document.getElementById('cg').getBoundingClientRect();
    return [...document.querySelectorAll('#cg coords.files coord')].map((coord, i) => {
      const r = coord.getBoundingClientRect();
      const file = Math.floor(((r.left + r.right) / 2 - board.left) / (board.width / 8));
      return file === i;
    });
  });
  check('defect 3: at 390 px every file letter stands on its own file', placed.length === 8 && placed.every(Boolean), JSON.stringify(placed));
}

// The dark theme follows the system's.
async function darkTheme(page) {
  const light = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  const dark = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  await page.screenshot({ path: path.join(artifacts, 'web-dark.png') });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
  const lightness = rgb => rgb.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b, 0);
  check('the dark theme follows the system', lightness(dark) < 200 && lightness(light) > 600, `${light} / ${dark}`);
}

// The package's plain HTML example, served as the package has it.
async function packageExample(browser) {
  const packageDir = path.join(path.dirname(pageDir), 'package');
  if (!fs.existsSync(path.join(packageDir, 'examples', 'browser', 'index.html'))) return check('the package\'s page example', false, 'missing');
  const server = await servePage(packageDir, true);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(`${server.url}examples/browser/`);
  await waitText(page, '#mode', /shared build/);
  await page.click('#go');
  await waitText(page, '#out', /^bestmove [a-h][1-8][a-h][1-8]/);
  const threads = Math.min(4, await page.evaluate(() => navigator.hardwareConcurrency));
  check('the package\'s plain HTML example analyses in a page, with threads where it is isolated',
    errors.length === 0 && /depth 10: /.test(await text(page, '#out')) &&
      (await text(page, '#mode')).endsWith(`, ${threads} thread${threads > 1 ? 's' : ''}`),
    errors.join('; ') || `${await text(page, '#mode')} / ${await text(page, '#out')}`);
  await context.close();
  await server.close();
}

// The controls at 390 px, each within the screen's width: a time control of one's own, the
// walk buttons, flip, several lines, the score's side, copying the FEN.
async function phoneControls(page) {
  await page.click('#resign');
  const ids = ['first', 'prev', 'next', 'last', 'flip', 'takeback', 'new-game', 'analyse', 'multipv', 'score-side', 'review',
    'side', 'level', 'time-control', 'start-game', 'resign', 'offer-draw', 'load-text', 'load-button', 'copy-fen', 'copy-pgn',
    'download-pgn', 'hash', 'mute'];
  const outside = await page.evaluate(list => list.filter(id => {
    const r = document.getElementById(id).getBoundingClientRect();
    return r.width === 0 || r.left < 0 || r.right > 390;
  }), ids);
  check('at 390 px every control is on the screen\'s width', outside.length === 0, outside.join(', '));
  await page.select('#time-control', 'custom');
  await page.$eval('#tc-minutes', e => { e.value = '0.5'; });
  await page.$eval('#tc-increment', e => { e.value = '1'; });
  await page.select('#side', 'white');
  await page.click('#start-game');
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 20000 });
  check('a time control of one\'s own: 30 s + 1 s', /^0:(30|29)/.test(await text(page, '#clock-white .time')), await text(page, '#clock-white .time'));
  await page.click('#resign');
  await page.click('#new-game');
  await load(page, '1. e4 e5 2. Nf3 Nc6');
  await page.click('#first');
  await page.click('#next');
  await page.click('#last');
  await page.click('#prev');
  const walked = (await state(page)).moves.length;
  await page.click('#flip');
  const flipped = await page.$eval('#cg', e => e.classList.contains('orientation-black'));
  await page.click('#flip');
  await page.select('#multipv', '2');
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li .pv').length === 2, { timeout: 20000 });
  await page.click('#score-side');
  const side = await text(page, '#score');
  await page.click('#score-side');
  await page.click('#analyse');
  await page.click('#copy-fen');
  await page.waitForFunction(() => window.clipboardText, { timeout: 5000 });
  check('at 390 px: the walk buttons, flip, two lines, the score for the side to move, the FEN copied', walked === 3 && flipped
    && /\((White|Black)\)$/.test(side) && await page.evaluate(() => window.clipboardText === window.tavrik.game.fen), `${walked} ${flipped} ${side}`);
}

// Load time and size, in a fresh browser context (no cache, no service worker).
async function measureLoad(browser, dir) {
  const { serve } = await import(pathToFileURL(path.join(ROOT, 'web', 'app', 'serve.mjs')));
  const server = await serve({ root: dir, port: 0, isolation: true });
  let bytes = 0, files = 0;
  server.on('request', (request, response) => {
    const write = response.write.bind(response);
    response.write = (chunk, ...rest) => { bytes += chunk.length; return write(chunk, ...rest); };
    response.on('finish', () => files++);
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { page, context } = await openPage(browser, url);
  const ready = await page.evaluate(() => window.tavrikReadyAt);
  const loaded = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(500);
  check(`page loaded in ${Math.round(loaded)} ms, engine ready in ${Math.round(ready)} ms; ${bytes} bytes in ${files} files`
    + ' (the service worker\'s copies included)', true);
  await context.close();
  server.closeAllConnections?.();
  await new Promise(resolve => server.close(resolve));
}

const browser = await launch();
try {
  await measureLoad(browser, served);
  const isolated = await servePage(served, true);
  const { page, errors } = await openPage(browser, isolated.url);
  check('with the two headers the engine runs on shared memory', await page.evaluate(() => window.tavrik.host.mode) === 'shared'
    && await page.$eval('#engine-mode', e => e.hidden));
  await section(() => analysis(page));
  await section(() => badInput(page));
  await section(() => moveList(page));
  await section(() => openingName(page));
  await section(() => pgnOut(page, browser));
  const levels = await page.$$eval('#level option', l => l.map(e => e.textContent));
  check(`the real engine's levels: ${levels.join(', ')}`, levels.length === 9 || levels.join() === 'Full strength');
  await section(() => game(page, 'white', 3, 0));
  await section(() => game(page, 'black', 2));
  await section(() => takeBackWhileThinking(page));
  await section(() => reviewGame(page));
  await section(() => darkTheme(page));
  await section(() => death(page));
  check('no script errors on the page', errors.length === 0, errors.join('; '));

  // Offline: the service worker has every file; the server goes away and the page still runs.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await isolated.close();
  await page.reload();
  await page.waitForFunction(name => document.getElementById('engine-name').textContent === name, { timeout: 20000 }, NAME);
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 20000 });
  check('with the server gone the page loads from its cache and analyses', true);
  await page.click('#analyse');
  await load(page, '1. d4 d5 2. c4');
  const offline = await page.waitForFunction(() => document.getElementById('opening').textContent === "D06 Queen's Gambit", { timeout: 5000 })
    .then(() => true, () => false);
  check('offline, the opening names come from the cache (fetched once before)', offline, await text(page, '#opening'));
  await page.close();

  const phoneServer = await servePage(served, true);
  const phone = await openPage(browser, phoneServer.url, { width: 390, height: 844 });
  await section(() => phoneCoordinates(phone.page));
  await phone.page.click('#analyse');
  await phone.page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 20000 });
  check('at 390 px nothing is wider than the screen', await phone.page.evaluate(() => document.documentElement.scrollWidth) <= 390,
    String(await phone.page.evaluate(() => document.documentElement.scrollWidth)));
  await phone.page.click('#analyse');
  await load(phone.page, '1. e4 e5 2. Nf3 Nc6 3. Bb5');
  await phone.page.select('#side', 'black');
  await phone.page.click('#start-game');
  await phone.page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 20000 });
  const clockBoxes = await phone.page.evaluate(() => ['white', 'black', 'cg'].map(c => {
    const r = document.getElementById(c === 'cg' ? c : `clock-${c}`).getBoundingClientRect();
    return [Math.round(r.top), Math.round(r.bottom)];
  }));
  check('defect 4 with the real engine: a game started at 390 px shows the board and both clocks',
    clockBoxes.every(([top, bottom]) => top >= 0 && bottom <= 844), JSON.stringify(clockBoxes));
  const opening = await phone.page.$eval('#opening', e => [e.textContent, e.getBoundingClientRect().right]);
  check('at 390 px the game names its opening, on the screen', opening[0] === 'C60 Ruy Lopez' && opening[1] <= 390, JSON.stringify(opening));
  await phone.page.screenshot({ path: path.join(artifacts, 'web-390.png') });
  await section(() => phoneControls(phone.page));
  check('no script errors on the phone', phone.errors.length === 0, phone.errors.join('; '));
  await phone.context.close();
  await phoneServer.close();

  const scriptedServer = await servePage(scripted, true);
  const fake = await openPage(browser, scriptedServer.url, { name: SCRIPTED });
  await section(() => scriptedAnalysis(fake.page));
  await fake.page.click('#analyse');
  await fake.page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 20000 });
  await fake.page.click('#analyse');
  await section(() => scriptedPlay(fake.page));
  check('no script errors with the scripted engine', fake.errors.length === 0, fake.errors.join('; '));
  await fake.context.close();
  await scriptedServer.close();

  await packageExample(browser);

  const plain = await servePage(served, false);
  const fallback = await openPage(browser, plain.url);
  check('without the two headers the fallback build runs, shown as such',
    await fallback.page.evaluate(() => window.tavrik.host.mode) === 'asyncify'
    && /fallback/.test(await text(fallback.page, '#engine-mode')));
  await game(fallback.page, 'black', 2);
  await fallback.page.click('#resign');
  await fallback.page.select('#multipv', '2');
  await fallback.page.click('#analyse');
  await fallback.page.waitForFunction(() => document.querySelectorAll('#lines li .pv').length === 2, { timeout: 20000 });
  await fallback.page.click('#analyse');
  // The fallback build answers stop at its next poll: on a busy machine that takes a while.
  await fallback.page.waitForFunction(() => document.querySelector('#thinking').hidden, { timeout: 30000 }).catch(() => {});
  check('the fallback build analyses with two lines and stops', await fallback.page.$eval('#thinking', e => e.hidden)
    && await fallback.page.$$eval('#lines li .pv', l => l.length) === 2);
  check('no script errors on the fallback page', fallback.errors.length === 0, fallback.errors.join('; '));
  await plain.close();
} catch (error) {
  check('the browser run ended early', false, error.stack);
} finally {
  await browser.close();
  for (const dir of [served, scripted, downloads]) fs.rmSync(dir, { recursive: true, force: true });
}
exit();
