// The engine in a Worker (browser) or a worker thread (Node), spoken to in UCI lines.
// See README.md for the API.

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

/**
 * Starts an engine; resolves once it runs (before its first output), rejects if it cannot.
 * options: onLine(text), onStderr(text), onOutput(bytes), onExit({status, error}),
 * mode ('shared' | 'asyncify', default defaultMode()), args (command line), workerUrl,
 * outputFd (Node: standard output straight into this descriptor instead of onLine/onOutput).
 */
export async function createEngine(options = {}) {
  const mode = options.mode || defaultMode();
  if (mode !== 'shared' && mode !== 'asyncify') throw new Error('tavrik: unknown mode ' + mode);
  if (mode === 'shared' && typeof SharedArrayBuffer !== 'function')
    throw new Error('tavrik: the shared mode needs SharedArrayBuffer');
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
  function finish(result) {
    if (!running) return;
    running = false;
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
          if (options.onLine) options.onLine(lineOf(message.bytes));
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
  worker.post({ type: 'start', mode, ring: ring && ring.buffer, args: options.args || [], outputFd });
  await ready;

  const sendBytes = (bytes) => {
    if (!running) return false;
    if (ring) ring.write(bytes);
    else worker.post({ type: 'input', bytes });
    return true;
  };
  return {
    mode,
    /** Sends one UCI line; false once the engine has ended. */
    send(line) {
      if (typeof line !== 'string') throw new TypeError('tavrik: a line must be a string');
      if (line.includes('\n')) throw new Error('tavrik: a line may not hold a line feed');
      return sendBytes(encoder.encode(line + '\n'));
    },
    /** Raw input bytes, line feeds included, for hosts that pass a stream on. */
    sendBytes,
    /** Ends the input, as a closed standard input does: the engine finishes and exits. */
    end() {
      if (!running) return;
      if (ring) ring.close();
      else worker.post({ type: 'close' });
    },
    /** Stops a running search (it answers bestmove); harmless when idle. */
    stop() {
      if (running) this.send('stop');
    },
    /** Ends the engine at once; onExit is not called. Harmless when already ended. */
    terminate() {
      if (!running) return;
      running = false;
      if (ring) ring.dispose();
      worker.terminate();
    },
    /** Whether the engine still runs. */
    get running() {
      return running;
    },
  };
}
