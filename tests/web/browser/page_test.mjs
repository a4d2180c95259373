#!/usr/bin/env node
// The page in headless Chromium, used as a person would: the engine's name, analysis that
// shows lines and stops, a game with legal replies and running clocks, bad FEN and PGN,
// an illegal move on the board, a dead engine restarted, a take-back while the engine
// thinks, the page without the isolation headers (the fallback build) and the page again
// with the server gone (offline, from the service worker).
//
// usage: page_test.mjs [PAGE_DIR [ARTIFACT_DIR]]   (default build-web/app, build/artifacts)
// Saves ARTIFACT_DIR/web-analysis.png. Exits 77 (skipped) when chromium, puppeteer-core or
// the built page is missing.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { ROOT, SKIPPED, missing, launch, servePage } from './chromium.mjs';

const pageDir = path.resolve(process.argv[2] ?? path.join(ROOT, 'build-web', 'app'));
const artifacts = path.resolve(process.argv[3] ?? path.join(ROOT, 'build', 'artifacts'));
const NAME = 'Tavrik_j3_8_Beta_28_11_2010 ZV';

const why = missing(pageDir);
if (why) {
  console.log(`skipped: ${why}`);
  process.exit(SKIPPED);
}
// A copy, so that a build of build-web/ running beside this test cannot pull files away.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrik-page-'));
fs.cpSync(pageDir, served, { recursive: true });
// The rules library checks the engine's moves independently of the page.
const { Chess, fen: { parseFen }, parseUci } = await import(
  pathToFileURL(path.join(ROOT, 'web', 'app', 'node_modules', 'chessops', 'dist', 'esm', 'index.js')));

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${!ok && detail ? `: ${detail}` : ''}`);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const text = (page, selector) => page.$eval(selector, e => e.textContent);
const state = page => page.evaluate(() => ({
  fen: window.tavrik.game.fen,
  moves: window.tavrik.game.moves.map(m => m.uci),
  startFen: window.tavrik.game.startFen,
  turn: window.tavrik.game.pos.turn,
}));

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

async function openPage(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(url);
  await page.waitForFunction(name => document.getElementById('engine-name').textContent === name,
    { timeout: 20000 }, NAME);
  return { page, errors };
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

async function analysis(page) {
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li').length >= 4, { timeout: 20000 });
  const thinking = await page.$eval('#thinking', e => !e.hidden);
  check('analysis shows lines in SAN with depth and score while the engine thinks', thinking
    && /^d\d+ [+\u22120-9.]+.* 1\. [NBRQK]?[a-h]/.test(await page.$eval('#lines li:not(.running)', e => e.textContent.replace(/\s+/g, ' ')))
    && Number(await text(page, '#depth')) >= 4 && /\d/.test(await text(page, '#nps')), await text(page, '#lines'));
  fs.mkdirSync(artifacts, { recursive: true });
  await page.screenshot({ path: path.join(artifacts, 'web-analysis.png') });

  // The Hash option while the engine analyses: stopped, set, the analysis taken up again.
  await page.evaluate(() => {
    const engine = window.tavrik.host.engine;
    const send = engine.send.bind(engine);
    window.sentLines = [];
    engine.send = line => { window.sentLines.push(line); send(line); };
  });
  await page.select('#hash', '64');
  await page.waitForFunction(() => document.querySelectorAll('#lines li').length >= 2
    && window.sentLines.join('|').includes('setoption name Hash value 64|position fen'), { timeout: 20000 });
  const sent = await page.evaluate(() => window.sentLines);
  check('the Hash option reaches the engine between two searches', sent[0] === 'stop'
    && sent[1] === 'setoption name Hash value 64' && sent[3] === 'go infinite', sent.join(' | '));

  await page.click('#analyse');
  await page.waitForFunction(() => document.getElementById('thinking').hidden, { timeout: 5000 });
  const lines = await text(page, '#lines');
  await sleep(500);
  check('Stop ends the analysis and the lines stay as they were', lines === await text(page, '#lines')
    && await text(page, '#analyse') === 'Analyse');

  // A move while the engine analyses: it is stopped and the new position analysed.
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li').length >= 2, { timeout: 20000 });
  await playOnBoard(page, 'e2e4');
  await page.waitForFunction(() => /^d\d+ \S+ 1\.\.\. /.test(document.querySelector('#lines li')?.textContent.replace(/\s+/g, ' ') ?? ''),
    { timeout: 20000 });
  const after = await state(page);
  check('a move on the board during analysis: the new position is analysed', after.moves.join() === 'e2e4');
  await page.click('#takeback');
  await page.waitForFunction(() => /^d\d+ \S+ 1\. /.test(document.querySelector('#lines li')?.textContent.replace(/\s+/g, ' ') ?? ''),
    { timeout: 20000 });
  check('a take-back during analysis: the position before is analysed', (await state(page)).moves.length === 0);
  await page.click('#flip');
  const flipped = await page.$eval('#cg', e => e.classList.contains('orientation-black'));
  await page.click('#flip');
  check('flip turns the board round and back', flipped && await page.$eval('#cg', e => e.classList.contains('orientation-white')));
  await playOnBoard(page, 'e2e4');
  await page.click('#analyse');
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
  await page.$eval('#load-text', e => { e.value = ''; });
  await page.type('#load-text', '[Event "t"]\n\n1. d4 d5 2. c4 *');
  await page.click('#load-button');
  check('a good PGN loads', (await state(page)).moves.join() === 'd2d4,d7d5,c2c4');
}

// A game as `side` at 1 minute: `count` moves of ours on the board, each answered legally.
async function game(page, side, count) {
  await page.click('#new-game');
  await page.select('#side', side);
  await page.select('#time-control', '60+0');
  await page.click('#start-game');
  const start = await state(page);
  let clocksRan = true;
  for (let i = 0; i < count; i++) {
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Your move'), { timeout: 20000 });
    const { moves } = await state(page);
    // Our move: the first legal one of a pawn or a knight, as the page lists them.
    const uci = await page.evaluate(() => {
      const pos = window.tavrik.game.pos;
      for (const [from, tos] of window.tavrik.game.dests()) {
        const role = pos.board.get(from.charCodeAt(0) - 97 + 8 * (Number(from[1]) - 1))?.role;
        if ((role === 'knight' || role === 'pawn') && tos.length) return from + tos[0];
      }
      const [from, tos] = [...window.tavrik.game.dests()][0];
      return from + tos[0];
    });
    const ours = side === 'white' ? 'white' : 'black';
    const before = await text(page, `#clock-${ours} .time`);
    await sleep(1100);
    clocksRan &&= before !== await text(page, `#clock-${ours} .time`);
    await playOnBoard(page, uci);
    await page.waitForFunction(n => window.tavrik.game.moves.length >= n, { timeout: 20000 }, moves.length + 2);
  }
  const end = await state(page);
  const problem = legalGame(start.startFen, end.moves);
  check(`a game as ${side}: ${count} moves of ours on the board, each answered with a legal move`,
    !problem && end.moves.length === start.moves.length + 2 * count + (side === 'black' ? 1 : 0),
    problem ?? end.moves.join(' '));
  const engineClock = await text(page, `#clock-${side === 'white' ? 'black' : 'white'} .time`);
  check(`both clocks shown and running (${await text(page, '#clock-white .time')} / ${await text(page, '#clock-black .time')})`,
    clocksRan && engineClock !== '1:00' && /^\d:\d\d/.test(engineClock));
}

// Take-back while the engine thinks: its late bestmove must never be played.
async function takeBackWhileThinking(page) {
  await page.click('#new-game');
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

async function death(page) {
  await page.evaluate(() => window.tavrik.host.engine.send('quit'));
  await page.waitForFunction(() => !document.getElementById('dead').hidden, { timeout: 5000 });
  check('a dead engine is reported with a restart button', /stopped working/.test(await text(page, '#dead-text')));
  await page.click('#restart');
  await page.waitForFunction(name => document.getElementById('engine-name').textContent === name, { timeout: 10000 }, NAME);
  await page.click('#new-game');
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li').length >= 2, { timeout: 20000 });
  check('the restarted engine analyses', await page.$eval('#dead', e => e.hidden));
  await page.click('#analyse');
}

const browser = await launch();
try {
  const isolated = await servePage(served, true);
  const { page, errors } = await openPage(browser, isolated.url);
  const ready = await page.evaluate(() => window.tavrikReadyAt);
  check(`the engine's name appears (engine ready ${Math.round(ready)} ms after the page began to load)`, true);
  check('with the two headers the engine runs on shared memory', await page.evaluate(() => window.tavrik.host.mode) === 'shared'
    && await page.$eval('#engine-mode', e => e.hidden));
  await analysis(page);
  await badInput(page);
  await game(page, 'white', 3);
  await takeBackWhileThinking(page);
  await death(page);
  check('no script errors on the page', errors.length === 0, errors.join('; '));

  // Offline: the service worker has every file; the server goes away and the page still runs.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await isolated.close();
  await page.reload();
  await page.waitForFunction(name => document.getElementById('engine-name').textContent === name, { timeout: 20000 }, NAME);
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelectorAll('#lines li').length >= 2, { timeout: 20000 });
  check('with the server gone the page loads from its cache and analyses', true);
  await page.close();

  const plain = await servePage(served, false);
  const fallback = await openPage(browser, plain.url);
  check('without the two headers the fallback build runs, shown as such',
    await fallback.page.evaluate(() => window.tavrik.host.mode) === 'asyncify'
    && /fallback/.test(await text(fallback.page, '#engine-mode')));
  await game(fallback.page, 'black', 2);
  check('no script errors on the fallback page', fallback.errors.length === 0, fallback.errors.join('; '));
  await plain.close();
} catch (error) {
  check('the browser run ended early', false, error.stack);
} finally {
  await browser.close();
  fs.rmSync(served, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
