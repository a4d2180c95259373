#!/usr/bin/env node
// The web build's figures in headless Chromium, beside the native program on the same
// machine in the same run:
//   - bench nodes per second: the bench inside the page's Worker and the native bench,
//     run in turn (native, browser, native, ...), with the ratio pair by pair;
//   - stop -> bestmove: `stop` sent during `go infinite`, timed in the page until the
//     bestmove line arrives, for the shared build and the fallback;
//   - page ready: from the start of the page's load to the engine's `uciok`, on a first
//     visit (nothing cached) and on a visit again (from the service worker's cache).
//
// usage: bench/web_browser.mjs [--runs N] [--depth D] [--native PATH] [--page DIR]
//   defaults: 3 runs, depth 9, build/tavrik64, build-web/app
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const helpers = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'tests', 'web', 'browser', 'chromium.mjs');
const { ROOT, missing, launch, servePage } = await import(pathToFileURL(helpers));
const runs = Number(option('--runs', 3));
const depth = option('--depth', '9');
const native = path.resolve(option('--native', path.join(ROOT, 'build', 'tavrik64')));
const pageDir = path.resolve(option('--page', path.join(ROOT, 'build-web', 'app')));

const why = fs.existsSync(native) ? missing(pageDir) : `no native program ${native} (cmake --build build makes it)`;
if (why) {
  console.error(`web_browser: ${why}`);
  process.exit(2);
}

const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const figure = (output, name) => Number(new RegExp(`^${name}: (\\d+)`, 'm').exec(output)?.[1]);

// The native bench's own figure counts processor time; the web build has only the wall
// clock, so the native run is also timed on the wall clock, as a whole process.
function nativeBench() {
  const start = performance.now();
  const output = execFileSync(native, ['bench', depth], { encoding: 'utf8' });
  const seconds = (performance.now() - start) / 1000;
  const nodes = figure(output, 'Nodes searched');
  return { nodes, nps: figure(output, 'Nodes/second'), wallNps: Math.round(nodes / seconds) };
}

// The bench program's own run inside the page, in a Worker of its own.
function browserBench(page) {
  return page.evaluate(depth => new Promise((resolve, reject) => {
    const lines = [];
    window.tavrik.startEngine({
      args: ['bench', depth],
      onLine: line => lines.push(line),
      onExit: () => resolve(lines.join('\n')),
    }).catch(reject);
  }), depth).then(output => ({ nodes: figure(output, 'Nodes searched'), nps: figure(output, 'Nodes/second') }));
}

// Milliseconds from `stop` to `bestmove`, tries times, each after a search of 300 ms or more.
function stopLatency(page, tries) {
  return page.evaluate(tries => new Promise((resolve, reject) => {
    const times = [];
    let asked = 0;
    let engine;
    const next = () => {
      engine.send(`position startpos${times.length % 2 ? ' moves e2e4' : ''}`);
      engine.send('go infinite');
      setTimeout(() => {
        asked = performance.now();
        engine.send('stop');
      }, 300 + 100 * (times.length % 4));
    };
    window.tavrik.startEngine({
      onLine: line => {
        if (line.startsWith('uciok')) next();
        if (!line.startsWith('bestmove')) return;
        times.push(performance.now() - asked);
        if (times.length < tries) next();
        else {
          engine.terminate();
          resolve({ times, mode: engine.mode });
        }
      },
    }).then(started => {
      engine = started;
      engine.send('uci');
    }, reject);
  }), tries);
}

async function readyTime(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const times = [];
  for (let visit = 0; visit < 2; visit++) {
    if (visit === 0) await page.goto(url);
    else await page.reload();
    await page.waitForFunction(() => window.tavrikReadyAt, { timeout: 20000 });
    times.push(await page.evaluate(() => window.tavrikReadyAt));
    await page.evaluate(() => navigator.serviceWorker.ready);
  }
  await context.close();
  return times;
}

const browser = await launch();
const isolated = await servePage(pageDir, true);
const plain = await servePage(pageDir, false);
try {
  const page = await browser.newPage();
  await page.goto(isolated.url);
  await page.waitForFunction(() => window.tavrikReadyAt, { timeout: 20000 });

  console.log(`bench ${depth}, ${runs} runs in turn (native ${path.relative(process.cwd(), native) || native}, then Chromium):`);
  nativeBench();
  await browserBench(page); // warm-up of both
  const ratios = [];
  const wallRatios = [];
  for (let i = 0; i < runs; i++) {
    const n = nativeBench();
    const b = await browserBench(page);
    ratios.push(b.nps / n.nps);
    wallRatios.push(b.nps / n.wallNps);
    console.log(`  native ${n.nps} nodes/s (processor time), ${n.wallNps} (wall clock), ${n.nodes} nodes;`
      + ` Chromium ${b.nps} nodes/s (wall clock), ${b.nodes} nodes`);
  }
  const summary = list => `median ${median(list).toFixed(3)}, smallest ${Math.min(...list).toFixed(3)}, largest ${Math.max(...list).toFixed(3)}`;
  console.log(`  Chromium / native on the wall clock: ${summary(wallRatios)}`);
  console.log(`  Chromium / native's own figure:      ${summary(ratios)}`);

  for (const [label, url] of [['shared build', isolated.url], ['fallback build (no isolation headers)', plain.url]]) {
    const p = await browser.newPage();
    await p.goto(url);
    await p.waitForFunction(() => window.tavrikReadyAt, { timeout: 20000 });
    const { times, mode } = await stopLatency(p, 10);
    console.log(`stop -> bestmove, ${label} (${mode}), 10 tries: median ${median(times).toFixed(1)} ms, worst ${Math.max(...times).toFixed(1)} ms`);
    await p.close();
  }

  const visits = [];
  for (let i = 0; i < 5; i++) visits.push(await readyTime(browser, isolated.url));
  const first = visits.map(v => v[0]);
  const again = visits.map(v => v[1]);
  console.log(`page ready (uciok), 5 fresh browser contexts: first visit median ${median(first).toFixed(0)} ms, worst ${Math.max(...first).toFixed(0)} ms;`
    + ` visit again median ${median(again).toFixed(0)} ms, worst ${Math.max(...again).toFixed(0)} ms`);
} finally {
  await browser.close();
  await isolated.close();
  await plain.close();
}
