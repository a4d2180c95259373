// Debian's chromium, headless, driven through puppeteer-core (which downloads no browser),
// and the page's local server: what the browser tests and the browser bench share.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const SKIPPED = 77;

function which(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
  } catch {
    return null;
  }
}

// What is missing for a browser run, as a message, or null when all is there.
export function missing(pageDir) {
  if (!which('chromium')) return 'chromium is not installed (scripts/deps.sh test installs it)';
  if (!fs.existsSync(path.join(pageDir, 'index.html')))
    return `no page in ${pageDir} (scripts/build-web.sh builds it)`;
  try {
    createRequire(path.join(ROOT, 'web', 'app', 'package.json')).resolve('puppeteer-core');
  } catch {
    return 'puppeteer-core is not installed (web/app/build.sh installs it with npm ci)';
  }
  return null;
}

// A copy of the built page in a folder of its own, so that a build of build-web/ running
// beside a test cannot pull files away; or, when something is missing, exit 77 saying what.
export function pageCopy(pageDir, prefix) {
  const why = missing(pageDir);
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(SKIPPED);
  }
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  fs.cpSync(pageDir, copy, { recursive: true });
  return copy;
}

// A line for each check, then the count; exit() ends with status 1 when any failed.
export function tally() {
  let passed = 0, failed = 0;
  return {
    check(name, ok, detail = '') {
      if (ok) passed++;
      else failed++;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${!ok && detail ? `: ${detail}` : ''}`);
    },
    exit() {
      console.log(`${passed} passed, ${failed} failed`);
      process.exit(failed ? 1 : 0);
    },
  };
}

export async function launch() {
  const puppeteer = createRequire(path.join(ROOT, 'web', 'app', 'package.json'))('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrik-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // A small /dev/shm (containers) would make the renderer crash.
    '--disable-dev-shm-usage',
    `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: which('chromium'), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The page's server on a free port; { url, close() }.
export async function servePage(pageDir, isolation = true) {
  const { serve } = await import(pathToFileURL(path.join(ROOT, 'web', 'app', 'serve.mjs')));
  const server = await serve({ root: pageDir, port: 0, isolation });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise(resolve => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

// The scripted engine (scripted_engine.js) bundled with the rules library into a classic
// Worker script, to stand in for the page's worker.js.
export async function scriptedWorker() {
  const require = createRequire(path.join(ROOT, 'web', 'app', 'package.json'));
  const esbuild = require('esbuild');
  const result = await esbuild.build({
    entryPoints: [path.join(path.dirname(fileURLToPath(import.meta.url)), 'scripted_engine.js')],
    bundle: true, format: 'iife', write: false, logLevel: 'warning',
    nodePaths: [path.join(ROOT, 'web', 'app', 'node_modules')],
  });
  return result.outputFiles[0].text;
}
