// The engine in a Worker (browser) or a worker thread (Node), spoken to in UCI lines, with
// promises for the answers. See README.md for the API and tavrik.d.ts for its types.
import { parseInfo, parseOption } from './uci.js';

export { parseInfo, parseOption };

// Ring layout, shared with engine/worker.js: four 32-bit words, then the bytes.
const WRITTEN = 0, READ = 1, CLOSED = 2, CHANGES = 3, HEADER_BYTES = 16;
const RING_BYTES = 1 << 16;

const inNode = typeof process === 'object' && typeof process.versions === 'object' &&
  !!process.versions.node && typeof window === 'undefined';

/** 'shared' where SharedArrayBuffer and Atomics may be used, else 'asyncify'. */
export function defaultMode() {
  const shared = typeof SharedArrayBuffer === 'function' && typeof Atomics === 'object' &&
    globalThis.crossOriginIsolated !== false;
  return shared ? 'shared' : 'asyncify';
}

// The host's end of the ring: bytes that do not fit yet wait here and go in as the engine
// reads. Only this side writes WRITTEN and CLOSED, only the engine writes READ.
function makeRing() {
  const buffer = new SharedArrayBuffer(HEADER_BYTES + RING_BYTES);
  const head = new Int32Array(buffer, 0, 4);
  const data = new Uint8Array(buffer, HEADER_BYTES);
  const pending = [];
  let closing = false, timer = null;
  const changed = () => {
    Atomics.add(head, CHANGES, 1);
    Atomics.notify(head, CHANGES);
  };
  function flush() {
    timer = null;
    let moved = false;
    while (pending.length) {
      const written = Atomics.load(head, WRITTEN);
      const room = RING_BYTES - ((written - Atomics.load(head, READ)) >>> 0);
      if (room === 0) break;
      const chunk = pending[0], count = Math.min(room, chunk.length);
      for (let i = 0; i < count; ++i) data[(written + i) % RING_BYTES] = chunk[i];
      Atomics.store(head, WRITTEN, (written + count) | 0);
      moved = true;
      if (count === chunk.length) pending.shift();
      else pending[0] = chunk.subarray(count);
    }
    if (!pending.length && closing && !Atomics.load(head, CLOSED)) {
      Atomics.store(head, CLOSED, 1);
      moved = true;
    }
    if (moved) changed();
    if (pending.length) timer = setTimeout(flush, 1);
  }
  return {
    buffer,
    write(bytes) {
      pending.push(bytes);
      if (!timer) flush();
    },
    close() {
      closing = true;
      if (!timer) flush();
    },
    dispose() {
      if (timer) clearTimeout(timer);
      timer = null;
      pending.length = 0;
    },
  };
}

/**
 * The most threads an engine can search with here: the processors the browser reports on a
 * cross-origin isolated page, the processors Node may use, and 1 in the fallback build.
 */
export async function maxThreads(mode = defaultMode()) {
  if (mode !== 'shared') return 1;
  if (inNode) {
    const name = 'node:os';
    const os = await import(name);
    return Math.max(1, os.availableParallelism ? os.availableParallelism() : os.cpus().length);
  }
  return Math.max(1, globalThis.navigator?.hardwareConcurrency || 1);
}

// A browser Worker and a Node worker thread behind one face.
async function startWorker(url, handlers) {
  if (inNode) {
    const threads = 'node:worker_threads', urls = 'node:url';
    const [{ Worker }, { fileURLToPath }] = await Promise.all([import(threads), import(urls)]);
    const worker = new Worker(fileURLToPath(url));
    worker.on('message', handlers.message);
    worker.on('error', (error) => handlers.death(String(error && error.message || error)));
    worker.on('exit', (code) => handlers.death('the engine thread ended (exit code ' + code + ')'));
    return { post: (message) => worker.postMessage(message), terminate: () => worker.terminate() };
  }
  const worker = new Worker(url);
  worker.onmessage = (event) => handlers.message(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    handlers.death(event.message || 'the engine worker failed');
  };
  worker.onmessageerror = () => handlers.death('a message from the engine could not be read');
  return { post: (message) => worker.postMessage(message), terminate: () => worker.terminate() };
}

// The `go` command of a search's parameters, in the order UCI lists them.
export function goCommand(params = {}) {
  const words = ['go'];
  for (const key of ['wtime', 'btime', 'winc', 'binc', 'movestogo', 'depth', 'nodes', 'mate', 'movetime']) {
    const value = params[key];
    if (value === undefined || value === null) continue;
    if (!Number.isFinite(value) || value < 0) throw new TypeError(`tavrik: go ${key} must be a number of 0 or more`);
    words.push(key, String(Math.round(value)));
  }
  if (params.ponder) words.push('ponder');
  if (params.infinite) words.push('infinite');
  if (params.searchmoves?.length) words.push('searchmoves', ...params.searchmoves);
  return words.join(' ');
}

/**
 * Starts an engine; resolves once it runs (before its first output), rejects if it cannot.
 * options: onLine(text), onInfo(info), onStderr(text), onOutput(bytes), onExit({status, error}),
 * output ('standard' | 'original', default 'standard'), mode ('shared' | 'asyncify', default
 * defaultMode()), threads (default 1), args (command line), workerUrl, outputFd (Node:
 * standard output straight into this descriptor instead of onLine/onOutput).
 */
export async function createEngine(options = {}) {
  const output = options.output || 'standard';
  if (output !== 'standard' && output !== 'original') throw new Error('tavrik: unknown output ' + output);
  const args = [...(options.args || [])];
  if (output === 'standard' && !args.includes('--strict-uci')) args.unshift('--strict-uci');
  const mode = options.mode || defaultMode();
  if (mode !== 'shared' && mode !== 'asyncify') throw new Error('tavrik: unknown mode ' + mode);
  if (mode === 'shared' && typeof SharedArrayBuffer !== 'function')
    throw new Error('tavrik: the shared mode needs SharedArrayBuffer');
  const asked = options.threads ?? 1;
  if (!Number.isInteger(asked) || asked < 1) throw new TypeError('tavrik: threads must be a whole number of 1 or more');
  // The helpers' Workers are made as the engine starts: no more can be added while it runs.
  const threads = Math.min(asked, await maxThreads(mode), 256);
  const url = options.workerUrl || new URL('../engine/worker.js', import.meta.url);
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const ring = mode === 'shared' ? makeRing() : null;
  let worker = null, running = true, started = false;
  let resolveReady, rejectReady;
  const ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });

  const lineOf = (bytes) => {
    const end = bytes.length && bytes[bytes.length - 1] === 10 ? bytes.length - 1 : bytes.length;
    return decoder.decode(bytes.subarray(0, end));
  };
  // Who waits for a line: the answers to uci() and isReady(), and the running search.
  let waiters = [];
  let search = null;
  function heard(line) {
    if (options.onLine) options.onLine(line);
    const info = line.startsWith('info') ? parseInfo(line) : null;
    if (info && options.onInfo) options.onInfo(info);
    if (search) {
      if (info) search.info(info);
      else if (line.startsWith('bestmove')) {
        const done = search;
        search = null;
        done.best(line);
      }
    }
    waiters = waiters.filter((waiter) => !waiter.line(line));
  }
  function failAll(why) {
    const error = new Error('tavrik: the engine ended' + (why ? ': ' + why : ''));
    for (const waiter of waiters) waiter.fail(error);
    waiters = [];
    if (search) {
      const failed = search;
      search = null;
      failed.fail(error);
    }
  }
  function finish(result) {
    if (!running) return;
    running = false;
    failAll(result.error || (result.status !== null && result.status !== undefined ? 'exit status ' + result.status : ''));
    if (ring) ring.dispose();
    if (worker) worker.terminate();
    if (!started) rejectReady(new Error('tavrik: ' + (result.error || 'the engine ended at start')));
    else if (options.onExit) options.onExit(result);
  }
  const handlers = {
    message(message) {
      if (!running) return;
      switch (message.type) {
        case 'ready':
          started = true;
          resolveReady();
          break;
        case 'stdout':
          if (options.onOutput) options.onOutput(message.bytes);
          heard(lineOf(message.bytes));
          break;
        case 'stderr':
          if (options.onStderr) options.onStderr(lineOf(message.bytes));
          break;
        case 'exit':
          finish({ status: message.status, error: null });
          break;
        case 'error':
          finish({ status: null, error: message.message });
          break;
      }
    },
    death(error) {
      finish({ status: null, error });
    },
  };

  worker = await startWorker(url, handlers);
  const outputFd = inNode && Number.isInteger(options.outputFd) ? options.outputFd : undefined;
  worker.post({ type: 'start', mode, ring: ring && ring.buffer, args, outputFd, threads });
  await ready;

  const sendBytes = (bytes) => {
    if (!running) return false;
    if (ring) ring.write(bytes);
    else worker.post({ type: 'input', bytes });
    return true;
  };
  const expect = (send, line) => new Promise((resolve, reject) => {
    if (!running) return reject(new Error('tavrik: the engine has ended'));
    const waiter = { line: (text) => line(text, resolve), fail: reject };
    waiters.push(waiter);
    send();
  });

  // A search from `go` to `bestmove`: its info lines, the latest line of each multipv.
  function startSearch(params, onInfo) {
    if (search) return Promise.reject(new Error('tavrik: a search is running; stop it first'));
    if (!running) return Promise.reject(new Error('tavrik: the engine has ended'));
    const command = goCommand(params);
    return new Promise((resolve, reject) => {
      const lines = [];
      let last = null;
      search = {
        info(info) {
          if (info.pv && info.score) {
            lines[(info.multipv || 1) - 1] = info;
            if ((info.multipv || 1) === 1) last = info;
          }
          if (onInfo) onInfo(info);
        },
        best(line) {
          const words = line.split(' ').filter((word) => word);
          const move = words[1] && words[1] !== '(none)' ? words[1] : null;
          const ponder = words[2] === 'ponder' && words[3] ? words[3] : null;
          resolve({ bestmove: move, ponder, info: last, lines: lines.filter(Boolean) });
        },
        fail: reject,
      };
      sendBytes(encoder.encode(command + '\n'));
    });
  }

  const engine = {
    mode,
    output,
    threads,
    /** Sends one UCI line; false once the engine has ended. */
    send(line) {
      if (typeof line !== 'string') throw new TypeError('tavrik: a line must be a string');
      if (line.includes('\n')) throw new Error('tavrik: a line may not hold a line feed');
      return sendBytes(encoder.encode(line + '\n'));
    },
    /** Raw input bytes, line feeds included, for hosts that pass a stream on. */
    sendBytes,
    /** `uci`; resolves at `uciok` with the engine's name, author and options. */
    uci() {
      const found = { name: '', author: '', options: [] };
      return expect(() => engine.send('uci'), (line, resolve) => {
        if (line.startsWith('id name ')) found.name = line.slice(8).trim();
        else if (line.startsWith('id author ')) found.author = line.slice(10).trim();
        else if (line.startsWith('option ')) {
          const option = parseOption(line);
          if (option) found.options.push(option);
        } else if (line.trim() === 'uciok') {
          resolve(found);
          return true;
        }
        return false;
      });
    },
    /** `isready`; resolves at `readyok`. */
    isReady() {
      return expect(() => engine.send('isready'), (line, resolve) => {
        if (line.trim() !== 'readyok') return false;
        resolve();
        return true;
      });
    },
    /** `setoption name NAME [value VALUE]`. */
    setOption(name, value) {
      return engine.send(`setoption name ${name}` + (value === undefined || value === null ? '' : ` value ${value}`));
    },
    /** `ucinewgame`. */
    newGame() {
      return engine.send('ucinewgame');
    },
    /** `position startpos|fen FEN [moves ...]`. */
    position(fen = 'startpos', moves = []) {
      const where = fen === 'startpos' ? 'startpos' : `fen ${fen}`;
      return engine.send(`position ${where}` + (moves.length ? ` moves ${moves.join(' ')}` : ''));
    },
    /** Searches; resolves at `bestmove` with { bestmove, ponder, info, lines }. */
    go(params = {}, onInfo) {
      return startSearch(params, onInfo);
    },
    /**
     * Searches (by default until stopped) and yields each info line as it comes; leaving
     * the loop stops the search. `result` resolves as go()'s promise does.
     */
    analyse(params = { infinite: true }) {
      const queue = [];
      let wake = null, ended = false, failure = null;
      const push = () => {
        if (wake) {
          const w = wake;
          wake = null;
          w();
        }
      };
      const result = startSearch(params, (info) => {
        queue.push(info);
        push();
      });
      result.then(() => { ended = true; push(); }, (error) => { failure = error; ended = true; push(); });
      const iterator = {
        result,
        stop() {
          engine.stop();
          return result;
        },
        async next() {
          while (!queue.length && !ended) await new Promise((resolve) => (wake = resolve));
          if (queue.length) return { value: queue.shift(), done: false };
          if (failure) throw failure;
          return { value: undefined, done: true };
        },
        async return() {
          if (!ended) {
            engine.stop();
            await result.catch(() => {});
          }
          queue.length = 0;
          return { value: undefined, done: true };
        },
        [Symbol.asyncIterator]() {
          return iterator;
        },
      };
      return iterator;
    },
    /** Whether a search started by go() or analyse() runs. */
    get searching() {
      return search !== null;
    },
    /** Ends the input, as a closed standard input does: the engine finishes and exits. */
    end() {
      if (!running) return;
      if (ring) ring.close();
      else worker.post({ type: 'close' });
    },
    /** Stops a running search (it answers bestmove); harmless when idle. */
    stop() {
      if (running) engine.send('stop');
    },
    /** Ends the engine at once; onExit is not called. Harmless when already ended. */
    terminate() {
      if (!running) return;
      running = false;
      if (ring) ring.dispose();
      worker.terminate();
      failAll('terminated');
    },
    /** Whether the engine still runs. */
    get running() {
      return running;
    },
  };
  // The standard form searches with them from the start; the original form has no Threads.
  if (threads > 1 && output === 'standard') engine.setOption('Threads', threads);
  return engine;
}
