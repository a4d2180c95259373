// The JavaScript API under Node: node api_test.mjs PACKAGE_DIR (build-web/package).
// Prints one line per check and "N passed, M failed"; exits 1 when any failed.
import { pathToFileURL } from 'node:url';
import path from 'node:path';
import os from 'node:os';

const packageDir = path.resolve(process.argv[2]);
const { createEngine, defaultMode, goCommand, maxThreads } = await import(pathToFileURL(path.join(packageDir, 'src/tavrik.js')).href);
const fixtures = path.join(path.dirname(new URL(import.meta.url).pathname), 'fixtures');

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// An engine whose lines are kept, with a wait for the next line matching a pattern.
async function start(options = {}) {
  const lines = [], waiters = [];
  let exit = null;
  const engine = await createEngine({
    output: 'original',
    ...options,
    onLine(line) {
      lines.push(line);
      for (const w of [...waiters]) if (w.test(line)) w.done(line);
    },
    onExit(result) {
      exit = result;
      for (const w of [...waiters]) w.fail(`the engine ended: ${JSON.stringify(result)}`);
    },
  });
  const waitFor = (pattern, ms = 20000) => new Promise((resolve, reject) => {
    if (exit) return reject(new Error(`no line like ${pattern}: the engine ended: ${JSON.stringify(exit)}`));
    const w = { test: (line) => pattern.test(line) };
    const timer = setTimeout(() => w.fail(`within ${ms} ms`), ms);
    const settle = () => {
      clearTimeout(timer);
      waiters.splice(waiters.indexOf(w), 1);
    };
    w.done = (line) => {
      settle();
      resolve(line);
    };
    w.fail = (why) => {
      settle();
      reject(new Error(`no line like ${pattern}: ${why}`));
    };
    waiters.push(w);
  });
  const ended = (ms = 20000) => new Promise((resolve, reject) => {
    const began = Date.now();
    const look = () => (exit ? resolve(exit) : Date.now() - began > ms ? reject(new Error('no exit')) : setTimeout(look, 5));
    look();
  });
  return { engine, lines, waitFor, ended, get exit() { return exit; } };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const modes = ['shared', 'asyncify'];
const checks = [];
const check = (name, body) => checks.push({ name, body });

check('Node picks the shared mode', async () => {
  expect(defaultMode() === 'shared', `defaultMode() is ${defaultMode()}`);
  const e = await start();
  expect(e.engine.mode === 'shared', `mode ${e.engine.mode}`);
  e.engine.terminate();
});

check('lines with a line feed and other values are refused', async () => {
  const e = await start();
  for (const bad of ['uci\n', 'isready\nquit', '\n']) {
    let thrown = null;
    try {
      e.engine.send(bad);
    } catch (error) {
      thrown = error;
    }
    expect(thrown instanceof Error && !(thrown instanceof TypeError), `${JSON.stringify(bad)} was not refused`);
  }
  let typeError = false;
  try {
    e.engine.send(42);
  } catch (error) {
    typeError = error instanceof TypeError;
  }
  expect(typeError, 'a number was not refused with a TypeError');
  e.engine.send('isready');
  await e.waitFor(/^readyok/);
  const seen = e.lines.filter((line) => line !== '');
  expect(seen.join('|') === 'readyok ', `output ${JSON.stringify(seen)}: a refused line reached the engine`);
  e.engine.terminate();
});

for (const mode of modes) {
  check(`${mode}: stop reaches a running search, idle stop does nothing`, async () => {
    const e = await start({ mode });
    expect(e.engine.mode === mode, `mode ${e.engine.mode}`);
    e.engine.stop();
    e.engine.send('uci');
    await e.waitFor(/^uciok/);
    // Deep lines fast: the fallback must keep a whole deep search stack at each poll.
    e.engine.send('position fen 8/8/8/4k3/8/8/8/KQ6 w - - 0 1');
    e.engine.send('go infinite');
    await e.waitFor(/^info {2}nps \d+ depth 13 /);
    await sleep(1500);
    const sent = Date.now();
    e.engine.stop();
    await e.waitFor(/^bestmove [a-h][1-8][a-h][1-8]$/);
    const took = Date.now() - sent;
    expect(took < 1000, `bestmove ${took} ms after stop`);
    const before = e.lines.length;
    e.engine.stop();
    e.engine.send('isready');
    await e.waitFor(/^readyok/);
    const after = e.lines.slice(before).filter((line) => line !== '');
    expect(after.join('|') === 'readyok ', `after an idle stop: ${JSON.stringify(after)}`);
    e.engine.terminate();
  });

  check(`${mode}: end of input during go infinite gives bestmove, then the exit`, async () => {
    const e = await start({ mode });
    e.engine.send('position startpos');
    e.engine.send('go infinite');
    await e.waitFor(/^info {2}nps \d+ depth 3 /);
    e.engine.end();
    const result = await e.ended();
    expect(result.status === 0 && result.error === null, `exit ${JSON.stringify(result)}`);
    expect(/^bestmove /.test(e.lines[e.lines.length - 1]), `last line ${e.lines[e.lines.length - 1]}`);
    expect(!e.engine.running && e.engine.send('isready') === false, 'an ended engine still takes lines');
  });

  check(`${mode}: quit gives the exit status, terminate ends without onExit`, async () => {
    const e = await start({ mode });
    e.engine.send('quit');
    const result = await e.ended();
    expect(result.status === 1 && result.error === null, `exit ${JSON.stringify(result)}`);
    e.engine.stop();
    e.engine.terminate();
    const t = await start({ mode });
    t.engine.terminate();
    t.engine.terminate();
    t.engine.stop();
    expect(t.engine.send('uci') === false && !t.engine.running, 'a terminated engine still takes lines');
    await sleep(200);
    expect(t.exit === null, `onExit after terminate: ${JSON.stringify(t.exit)}`);
  });
}

check('the standard output by default: uci() and isReady() resolve with the handshake', async () => {
  const lines = [];
  const engine = await createEngine({ onLine: (line) => lines.push(line) });
  expect(engine.output === 'standard', `output ${engine.output}`);
  const { name, author, options } = await engine.uci();
  expect(name === 'Tavrik_j3_8_Beta_28_11_2010 ZV' && author.length > 0, `id ${name} / ${author}`);
  const hash = options.find((option) => option.name === 'Hash');
  expect(hash && hash.type === 'spin' && hash.min === 1 && hash.max === 1024, `options ${JSON.stringify(options)}`);
  await engine.isReady();
  expect(lines.includes('uciok') && lines.includes('readyok') && !lines.includes(''), `lines ${JSON.stringify(lines)}`);
  engine.terminate();
});

for (const mode of modes) {
  check(`${mode}: go() resolves with the move and parsed lines; analyse() yields them and stops when left`, async () => {
    const infos = [];
    const engine = await createEngine({ mode, onInfo: (info) => infos.push(info) });
    await engine.uci();
    engine.position('startpos', ['e2e4']);
    const seen = [];
    const result = await engine.go({ depth: 5 }, (info) => seen.push(info));
    expect(/^[a-h][1-8][a-h][1-8]$/.test(result.bestmove), `bestmove ${result.bestmove}`);
    expect(result.info && result.info.depth === 5 && Number.isInteger(result.info.score.cp) && result.info.pv[0] === result.bestmove
      && Number.isInteger(result.info.nodes) && Number.isInteger(result.info.time), `info ${JSON.stringify(result.info)}`);
    expect(result.lines.length >= 1 && seen.length > 0 && infos.length >= seen.length, `${result.lines.length} lines, ${seen.length} seen`);
    let rejected = null;
    const analysis = engine.analyse();
    await engine.go({ depth: 1 }).catch((error) => (rejected = error));
    expect(rejected && /search is running/.test(rejected.message), 'a second search did not reject');
    let deepest = 0;
    for await (const info of analysis) {
      if (info.depth) deepest = Math.max(deepest, info.depth);
      if (info.pv && info.depth >= 6) break;
    }
    const stopped = await analysis.result;
    expect(deepest >= 6 && stopped.bestmove && !engine.searching, `depth ${deepest}, ${JSON.stringify(stopped)}`);
    // No legal move: bestmove (none) gives null.
    engine.position('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3');
    const mated = await engine.go({ depth: 3 });
    expect(mated.bestmove === null && mated.ponder === null, `mated: ${JSON.stringify(mated)}`);
    // A search the engine never ends rejects when the engine goes.
    const pending = engine.go({ infinite: true });
    engine.terminate();
    const why = await pending.then(() => null, (error) => error.message);
    expect(/ended/.test(why ?? ''), `after terminate: ${why}`);
  });
}

check('threads: as many as asked within maxThreads(), set at start; one in the fallback; bad counts refused', async () => {
  const most = await maxThreads();
  expect(most === os.availableParallelism() && (await maxThreads('asyncify')) === 1, `maxThreads ${most}`);
  const cases = [[{ threads: 2 }, Math.min(2, most)], [{ threads: most + 5 }, most], [{ mode: 'asyncify', threads: 4 }, 1], [{}, 1]];
  for (const [options, threads] of cases) {
    const lines = [];
    const engine = await createEngine({ ...options, onLine: (line) => lines.push(line) });
    expect(engine.threads === threads, `${JSON.stringify(options)}: threads ${engine.threads}`);
    await engine.uci();
    engine.position('startpos');
    const result = await engine.go({ depth: 8 });
    // The Threads option was set to the count: the engine says nothing of having fewer.
    expect(result.bestmove && !lines.some((line) => line.startsWith('info string')), `${JSON.stringify(options)}: ${lines.slice(-3)}`);
    engine.terminate();
  }
  for (const threads of [0, 1.5, '2']) {
    const refused = await createEngine({ threads }).then((engine) => engine.terminate(), (error) => error);
    expect(refused instanceof TypeError, `threads ${JSON.stringify(threads)} was taken`);
  }
});

check('go() parameters as UCI writes them; bad ones refused', async () => {
  const cases = [[{}, 'go'], [{ depth: 9 }, 'go depth 9'], [{ infinite: true }, 'go infinite'],
    [{ wtime: 60000, btime: 59000.4, winc: 1000, binc: 1000, movestogo: 20 }, 'go wtime 60000 btime 59000 winc 1000 binc 1000 movestogo 20'],
    [{ nodes: 5000, searchmoves: ['e2e4', 'd2d4'] }, 'go nodes 5000 searchmoves e2e4 d2d4'], [{ mate: 3, ponder: true }, 'go mate 3 ponder']];
  for (const [params, line] of cases) expect(goCommand(params) === line, `${JSON.stringify(params)}: ${goCommand(params)}`);
  let refused = false;
  try {
    goCommand({ depth: -1 });
  } catch (error) {
    refused = error instanceof TypeError;
  }
  expect(refused, 'a negative depth was taken');
});

check('a Worker that dies is reported, one that cannot start rejects', async () => {
  const e = await start({ workerUrl: pathToFileURL(path.join(fixtures, 'dying_worker.cjs')) });
  const result = await e.ended();
  expect(result.status === null && /dies on purpose/.test(result.error), `exit ${JSON.stringify(result)}`);
  let rejected = null;
  try {
    await createEngine({ workerUrl: pathToFileURL(path.join(fixtures, 'no_such_worker.cjs')) });
  } catch (error) {
    rejected = error;
  }
  expect(rejected instanceof Error, 'a missing Worker script did not reject');
});

let failed = 0;
for (const { name, body } of checks) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
console.log(`${checks.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
