#!/usr/bin/env node
// The standard mode driven by node-uci, a UCI client library from the npm registry written
// elsewhere, with every move judged by chess.js: the options as the library reads them,
// several lines, the node, mate and time limits, the strength limit, bad input sent through
// the library's calls, and a whole game of two engines that ponder.
//
// usage: node_uci_test.mjs ENGINE   (ENGINE takes no arguments: node-uci passes none)
//
// node-uci waits for the answer it expects only when that answer ends a chunk of output, so
// an acknowledgement that the engine sends while it searches (the readyok after ponderhit)
// may never reach the library's promise; the transcript recorded here is what is checked.
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { Engine } = require('node-uci');
const { Chess } = require('chess.js');

const ENGINE = path.resolve(process.argv[2] ?? '');
const STEP = 30000;  // ms: generous for any one exchange on a loaded machine

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${!ok && detail ? `: ${detail}` : ''}`);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
function within(promise, what, ms = STEP) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer to ${what} within ${ms / 1000} s`)), ms);
  })]).finally(() => clearTimeout(timer));
}

// An engine through the library, with every line it prints and every command it is sent kept
// in order.
async function start() {
  const engine = new Engine(ENGINE);
  await within(engine.init(), 'uci');
  engine.sent = [];
  const write = engine.write.bind(engine);
  engine.write = command => {
    engine.sent.push(command);
    write(command);
  };
  engine.lines = [];
  let rest = '';
  engine.proc.stdout.on('data', chunk => {
    rest += chunk;
    const parts = rest.split('\n');
    rest = parts.pop();
    engine.lines.push(...parts.map(l => l.trim()));
  });
  await within(engine.isready(), 'isready');
  return engine;
}

const since = (engine, mark) => engine.lines.slice(mark);

// After the engine has gone: every isready had its readyok and every go its one bestmove.
function nothingLost(engine, what) {
  const count = (list, test) => list.filter(test).length;
  const isready = count(engine.sent, c => c === 'isready');
  const readyok = count(engine.lines, l => l === 'readyok');
  const go = count(engine.sent, c => c.startsWith('go'));
  const bestmove = count(engine.lines, l => l.startsWith('bestmove'));
  check(`${what}: every isready answered (${isready}) and every go with one bestmove (${go})`,
    isready === readyok && go === bestmove, `readyok ${readyok}, bestmove ${bestmove}`);
}
const pvLines = result => result.info.filter(i => i.pv !== undefined);

function legalFrom(fen, moves) {
  const game = new Chess(fen);
  for (const m of moves) {
    try {
      game.move(m);
    } catch {
      return false;
    }
  }
  return true;
}

// Whether the side to move mates in at most n moves with `first`, by brute force.
function matesIn(game, n, first = null) {
  for (const move of first ? [first] : game.moves()) {
    game.move(move);
    let mates;
    if (game.isCheckmate()) mates = true;
    else if (n === 1 || game.isGameOver()) mates = false;
    else mates = game.moves().every(reply => {
      game.move(reply);
      const ok = matesIn(game, n - 1);
      game.undo();
      return ok;
    });
    game.undo();
    if (mates) return true;
  }
  return false;
}

const MIDDLEGAME = 'r1bq1rk1/pp2bppp/2n2n2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 9';
const MATE_IN_2 = 'k7/8/2K5/8/8/8/8/7R w - - 0 1';

function handshake(engine) {
  const o = engine.options;
  const want = [['Hash', 'spin', 16], ['MultiPV', 'spin', 1], ['Ponder', 'check', false],
    ['UCI_LimitStrength', 'check', false], ['UCI_Elo', 'spin', undefined], ['Move Overhead', 'spin', 0]];
  const wrong = want.filter(([name, type, def]) => !o.has(name) || o.get(name).type !== type ||
    (def !== undefined && o.get(name).default !== def));
  check('handshake: the library reads every option with its type and default',
    engine.id.name && wrong.length === 0 && o.get('MultiPV').max === 256 && o.get('Clear Hash')?.type === 'button',
    `wrong ${JSON.stringify(wrong)}, options ${JSON.stringify([...o])}`);
}

async function severalLines(engine) {
  await engine.setoption('MultiPV', '3');
  await engine.position(MIDDLEGAME);
  const result = await within(engine.go({ depth: 6 }), 'go depth 6');
  const lines = pvLines(result);
  const bad = [];
  for (let depth = 1; depth <= 6; depth++) {
    const at = lines.filter(l => l.depth === depth);
    const firsts = new Set(at.map(l => l.pv.split(' ')[0]));
    const ordered = at.every((l, i) => l.multipv === i + 1 && (i === 0 || l.score.value <= at[i - 1].score.value));
    if (at.length !== 3 || firsts.size !== 3 || !ordered || !at.every(l => legalFrom(MIDDLEGAME, l.pv.split(' '))))
      bad.push({ depth, at });
  }
  check('MultiPV 3: three legal lines a depth, best first, each with its own first move',
    bad.length === 0, JSON.stringify(bad).slice(0, 600));
  const best = lines.filter(l => l.depth === 6 && l.multipv === 1)[0];
  check('MultiPV 3: the bestmove is the first move of the best line',
    best && result.bestmove === best.pv.split(' ')[0], `bestmove ${result.bestmove}, line ${best?.pv}`);
  await engine.position('7k/8/8/8/8/8/8/K6r w - - 0 1');
  const two = pvLines(await within(engine.go({ depth: 3 }), 'go depth 3'));
  check('MultiPV 3 with two legal moves: two lines a depth',
    two.length === 6 && [1, 2, 3].every(d => new Set(two.filter(l => l.depth === d).map(l => l.pv.split(' ')[0])).size === 2),
    JSON.stringify(two));
  await engine.setoption('MultiPV', '1');
  const one = pvLines(await within(engine.go({ depth: 4 }), 'go depth 4'));
  check('MultiPV 1 again: one line a depth', one.length === 4 && one.every(l => l.multipv === 1),
    JSON.stringify(one));
}

async function limits(engine) {
  await engine.position(MIDDLEGAME);
  let result = await within(engine.go({ nodes: 20000 }), 'go nodes');
  const last = pvLines(result).at(-1);
  // The engine looks at its node count every 64 horizon nodes: a few hundred over at most.
  check('go nodes 20000: a legal move from a search of about 20000 nodes',
    legalFrom(MIDDLEGAME, [result.bestmove]) && last && last.nodes <= 21000 && last.depth >= 2,
    `bestmove ${result.bestmove}, last line ${JSON.stringify(last)}`);

  await engine.position(MATE_IN_2);
  result = await within(engine.go({ mate: 2 }), 'go mate 2');
  const score = pvLines(result).at(-1)?.score;
  check('go mate 2: the mate in two, found and played',
    score?.unit === 'mate' && score.value === 2 && matesIn(new Chess(MATE_IN_2), 2, result.bestmove),
    `bestmove ${result.bestmove}, score ${JSON.stringify(score)}`);

  await engine.position(MIDDLEGAME);
  const begun = Date.now();
  result = await within(engine.go({ movetime: 400 }), 'go movetime');
  const took = Date.now() - begun;
  // Wide bounds: the engine keeps a reserve below the move time, and the machine may be busy.
  check('go movetime 400: a legal move after about the move time',
    legalFrom(MIDDLEGAME, [result.bestmove]) && took >= 150 && took <= 400 + 5000,
    `bestmove ${result.bestmove} after ${took} ms`);
}

async function strengthLimit(engine) {
  const mark = engine.lines.length;
  await engine.setoption('UCI_LimitStrength', 'true');
  await engine.setoption('UCI_Elo', '1000');
  await engine.position('startpos', ['e2e4', 'e7e5']);
  const result = await within(engine.go({ movetime: 300 }), 'go at UCI_Elo 1000');
  const complaints = since(engine, mark).filter(l => l.startsWith('info string'));
  check('UCI_LimitStrength true, UCI_Elo 1000: accepted, and a legal move comes back',
    complaints.length === 0 && legalFrom(undefined, ['e2e4', 'e7e5', result.bestmove]),
    `bestmove ${result.bestmove}, ${complaints.join(' | ')}`);
  await engine.setoption('UCI_LimitStrength', 'false');
}

// Each bad value is refused with an info string naming the option; the value kept is the old one.
const BAD_OPTIONS = [
  ['Hash', 'abc'], ['Hash', '0'], ['Hash', '1025'], ['Hash', '-1'], ['Hash', '16abc'],
  ['MultiPV', '0'], ['MultiPV', '257'], ['MultiPV', 'two'], ['MultiPV', undefined],
  ['Ponder', 'maybe'], ['UCI_LimitStrength', 'yes'], ['UCI_Elo', '799'], ['UCI_Elo', '1901'],
  ['UCI_Elo', 'high'], ['Move Overhead', '-1'], ['Move Overhead', '5001'], ['No Such Option', '3'],
];

async function badInput(engine) {
  const silent = [];
  for (const [name, value] of BAD_OPTIONS) {
    const mark = engine.lines.length;
    await within(engine.setoption(name, value), `setoption ${name} ${value}`);
    const said = since(engine, mark).filter(l => l.startsWith('info string') && l.includes(name));
    if (said.length !== 1) silent.push([name, value, since(engine, mark)]);
  }
  check('bad option values: each refused with one info string naming the option, then readyok',
    silent.length === 0, JSON.stringify(silent));
  await engine.position('startpos');
  const kept = pvLines(await within(engine.go({ depth: 3 }), 'go depth 3'));
  check('bad option values: MultiPV stays 1 and the engine searches on', kept.length === 3, JSON.stringify(kept));

  let mark = engine.lines.length;
  await within(engine.ponderhit(), 'ponderhit');
  check('ponderhit with no ponder search: an info string, then readyok',
    since(engine, mark).some(l => /^info string .*ponderhit/.test(l)), JSON.stringify(since(engine, mark)));

  mark = engine.lines.length;
  const search = engine.goInfinite({});
  search.on('data', () => {});
  await sleep(300);
  const stopped = await within(engine.stop(), 'stop');
  engine.write('stop');
  await within(engine.isready(), 'isready after a second stop');
  await sleep(200);
  const bestmoves = since(engine, mark).filter(l => l.startsWith('bestmove'));
  check('stop twice: one bestmove, a legal one, and the engine answers the next command',
    bestmoves.length === 1 && legalFrom(undefined, [stopped.bestmove]), JSON.stringify(bestmoves));

  const SEARCHMOVES = [  // [moves sent, the only moves allowed as the answer]
    [['e2e5'], null], [['zz'], null], [['e2e5', 'g1f3'], ['g1f3']], [['g1f3', 'e1e8', 'd2d4'], ['g1f3', 'd2d4']],
  ];
  for (const [moves, allowed] of SEARCHMOVES) {
    mark = engine.lines.length;
    const result = await within(engine.go({ depth: 3, searchmoves: moves }), `go searchmoves ${moves}`);
    const bad = moves.filter(m => !legalFrom(undefined, [m]));
    const said = since(engine, mark).filter(l => l.startsWith('info string'));
    check(`searchmoves ${moves.join(' ')}: an info string for ${bad.join(' ')}, a legal move${allowed ? ` among ${allowed.join(' ')}` : ''}`,
      bad.every(m => said.some(l => l.includes(m))) && legalFrom(undefined, [result.bestmove]) &&
      (!allowed || allowed.includes(result.bestmove)), `bestmove ${result.bestmove}, ${JSON.stringify(said)}`);
  }
}

// Two engines, both pondering, on a clock: after a bestmove with a ponder move the engine
// ponders on it; the opponent's move is that move (ponderhit) or another (stop, the ponder
// result dropped, a new go). Once in the game the mover is kept off the predicted move with
// searchmoves, so that a miss happens too. Each side's clock runs from go or from ponderhit.
async function ponderGame() {
  const sides = [await start(), await start()];
  for (const e of sides) {
    await e.setoption('Ponder', 'true');
    await e.ucinewgame();
  }
  const game = new Chess();
  const moves = [];
  const clock = { w: 4000, b: 4000 };
  const INC = 50;
  const pondering = [null, null];
  const faults = [];
  let hits = 0;
  let misses = 0;
  let forced = false;
  const times = () => ({ wtime: Math.max(1, Math.round(clock.w)), btime: Math.max(1, Math.round(clock.b)), winc: INC, binc: INC });
  while (!game.isGameOver() && moves.length < 30) {
    const s = moves.length % 2;
    const e = sides[s];
    const turn = game.turn();
    const ponder = pondering[s];
    pondering[s] = null;
    let result;
    let took;
    if (ponder && ponder.move === moves.at(-1)) {
      hits++;
      const begun = Date.now();
      e.ponderhit().catch(() => {});  // its readyok is counted at the end
      result = await within(ponder.search, 'ponderhit');
      took = Date.now() - begun;
    } else {
      if (ponder) {
        misses++;
        e.write('stop');
        const dropped = await within(ponder.search, 'stop of a ponder search');
        if (!dropped.bestmove) faults.push(`ply ${moves.length}: no bestmove after stop`);
      }
      await e.position('startpos', moves);
      const options = times();
      const other = pondering[1 - s];
      if (!forced && moves.length >= 6 && other && game.moves().length > 1) {
        // Kept off the opponent's predicted move: the next ponder search misses.
        options.searchmoves = game.moves({ verbose: true }).map(m => m.lan).filter(m => m !== other.move);
        forced = true;
      }
      const begun = Date.now();
      result = await within(e.go(options), 'go');
      took = Date.now() - begun;
    }
    clock[turn] -= took;
    if (clock[turn] < 0) faults.push(`ply ${moves.length}: ${turn} over the clock by ${-clock[turn]} ms`);
    clock[turn] += INC;
    try {
      game.move(result.bestmove);
    } catch {
      faults.push(`ply ${moves.length}: illegal bestmove ${result.bestmove}`);
      break;
    }
    moves.push(result.bestmove);
    if (result.ponder && !game.isGameOver()) {
      if (!game.moves({ verbose: true }).some(m => m.lan === result.ponder)) {
        faults.push(`ply ${moves.length}: illegal ponder move ${result.ponder}`);
        continue;
      }
      await e.position('startpos', [...moves, result.ponder]);
      const search = e.go({ ponder: true, ...times() });
      search.catch(() => {});
      pondering[s] = { move: result.ponder, search };
    }
  }
  for (const [s, p] of pondering.entries()) {
    if (!p) continue;
    sides[s].write('stop');
    await within(p.search, 'stop at the end of the game');
  }
  for (const [s, e] of sides.entries()) {
    await within(e.quit(), 'quit');
    nothingLost(e, `the game, ${s ? 'Black' : 'White'}`);
  }
  check(`a game with pondering on both sides: ${moves.length} legal plies, no fault`, faults.length === 0 && moves.length >= 10,
    faults.join('; '));
  check(`the game had ponder hits (${hits}) and misses (${misses})`, hits > 0 && misses > 0);
}

async function main() {
  const engine = await start();
  handshake(engine);
  await severalLines(engine);
  await limits(engine);
  await strengthLimit(engine);
  await badInput(engine);
  const code = await within(new Promise(resolve => {
    engine.proc.once('close', resolve);
    engine.write('quit');
  }), 'quit');
  check('quit: the engine exits with status 0', code === 0, `status ${code}`);
  nothingLost(engine, 'the session');
  await ponderGame();
}

try {
  await main();
} catch (error) {
  check('the session ran to its end', false, error.stack);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
