#!/usr/bin/env node
// The page's Threads control in headless Chromium with the real engine: offered up to the
// processors on a cross-origin isolated page, where analysis runs with the helpers and the
// count is remembered; absent without isolation, where the fallback build has one thread.
//
// usage: threads_test.mjs [PAGE_DIR [ARTIFACT_DIR]]   (default build-web/app, build/artifacts).
// Saves ARTIFACT_DIR/web-threads.png, the engine's settings. Exits 77 (skipped) when chromium,
// puppeteer-core or the built page is missing.
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, launch, pageCopy, servePage, tally } from './chromium.mjs';

const pageDir = path.resolve(process.argv[2] ?? path.join(ROOT, 'build-web', 'app'));
const artifacts = path.resolve(process.argv[3] ?? path.join(ROOT, 'build', 'artifacts'));
const NAME = 'Tavrik_j3_8_Beta_28_11_2010 ZV';

const served = pageCopy(pageDir, 'tavrik-threads-');
const { check, exit } = tally();
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

const engineReady = page => page.waitForFunction(n => document.getElementById('engine-name').textContent === n,
  { timeout: 30000 }, NAME);

// What the page sends its engine and hears from it, from now on (again after each start).
const record = page => page.evaluate(() => {
  const host = window.tavrik.host;
  window.sentLines = window.sentLines ?? [];
  window.heardLines = window.heardLines ?? [];
  const hook = () => {
    const engine = host.engine;
    if (!engine || engine.recorded) return;
    const send = engine.send.bind(engine);
    engine.send = line => { window.sentLines.push(line); send(line); };
    engine.recorded = true;
  };
  if (!host.recording) {
    const start = host.start.bind(host), onLine = host.onLine.bind(host);
    host.start = () => { start(); hook(); };
    host.onLine = line => { window.heardLines.push(line); onLine(line); };
    host.recording = true;
  }
  hook();
});

// The engine's nodes per second while the page analyses for a while: the last figure it gave.
async function analysedNps(page, ms) {
  await page.evaluate(() => { window.heardLines = []; });
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 30000 });
  await sleep(ms);
  const shown = await page.$eval('#nps', e => e.textContent);
  await page.click('#analyse');
  await page.waitForFunction(() => document.getElementById('thinking').hidden, { timeout: 10000 });
  const nps = await page.evaluate(() => window.heardLines.map(l => / nps (\d+)/.exec(l)?.[1]).filter(Boolean).map(Number).pop());
  return { nps, shown };
}

async function isolatedPage(browser) {
  const server = await servePage(served, true);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(server.url);
  await engineReady(page);
  await record(page);
  const cores = await page.evaluate(() => navigator.hardwareConcurrency);
  const offered = await page.$$eval('#threads option', list => list.map(o => Number(o.value)));
  const shown = await page.$eval('#threads', e => !e.closest('label').hidden);
  check(`isolated: Threads offered from 1 to the ${cores} processors, 1 chosen`, shown && offered.length === cores
    && offered.every((n, i) => n === i + 1) && await page.$eval('#threads', e => e.value) === '1', `${shown} ${offered}`);
  if (cores < 2) return check('this machine reports one processor: nothing more to try', true);

  const one = await analysedNps(page, 3000);
  // More threads than the engine was started with: it starts again with their Workers.
  await page.select('#threads', '2');
  await engineReady(page);
  await page.waitForFunction(() => window.tavrik.host.state === 'ready' && window.tavrik.host.engine?.threads === 2,
    { timeout: 30000 });
  await record(page);
  const two = await analysedNps(page, 3000);
  const sent = await page.evaluate(() => window.sentLines);
  const heard = await page.evaluate(() => window.heardLines);
  check('Threads 2: the engine started again with room for two and told to use them',
    sent.includes('setoption name Threads value 2') && !heard.some(l => /searches with/.test(l)), sent.join(' | '));
  check(`Threads 2: the analysis shows the nodes per second of both threads (${one.nps} at 1, ${two.nps} at 2: `
    + `${(two.nps / one.nps).toFixed(2)} times)`, two.nps > 0 && /\d/.test(two.shown), JSON.stringify(two));

  // Remembered: a reload starts the engine with two threads.
  await page.reload();
  await engineReady(page);
  fs.mkdirSync(artifacts, { recursive: true });
  await (await page.$('#settings')).screenshot({ path: path.join(artifacts, 'web-threads.png') });
  check('Threads 2 remembered across a reload', await page.$eval('#threads', e => e.value) === '2'
    && await page.evaluate(() => window.tavrik.host.engine.threads) === 2);
  // Fewer than the engine has: set between searches, no new start.
  await record(page);
  await page.click('#analyse');
  await page.waitForFunction(() => document.querySelector('#lines li .pv')?.textContent, { timeout: 30000 });
  const engine = await page.evaluateHandle(() => window.tavrik.host.engine);
  await page.evaluate(() => { window.sentLines = []; });
  await page.select('#threads', '1');
  await page.waitForFunction(() => window.sentLines.join('|').includes('setoption name Threads value 1|position'), { timeout: 20000 });
  const again = await page.evaluate(e => e === window.tavrik.host.engine && window.sentLines, engine);
  check('Threads 1 during an analysis: stopped, set, taken up again by the same engine', again && again[0] === 'stop'
    && again.at(-1) === 'go infinite', String(again && again.join(' | ')));
  await page.click('#analyse');
  check('no script errors on the isolated page', errors.length === 0, errors.join('; '));
  await context.close();
  await server.close();
}

async function plainPage(browser) {
  const server = await servePage(served, false);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // A count remembered from before makes no difference without isolation.
  await page.evaluateOnNewDocument(() => localStorage.setItem('tavrik-threads', '4'));
  await page.goto(server.url);
  await engineReady(page);
  check('not isolated: no Threads choice, the fallback build with one thread',
    await page.$eval('#threads', e => e.closest('label').hidden)
    && await page.evaluate(() => window.tavrik.host.mode === 'asyncify' && window.tavrik.host.engine.threads === 1));
  await context.close();
  await server.close();
}

const browser = await launch();
try {
  await isolatedPage(browser);
  await plainPage(browser);
} catch (error) {
  check('the browser run ended early', false, error.stack);
} finally {
  await browser.close();
  fs.rmSync(served, { recursive: true, force: true });
}
exit();
