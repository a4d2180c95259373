// Runs one engine in a browser Worker (classic, loaded by URL) or a Node worker thread.
// The host (src/tavrik.js) starts it with {type: 'start', mode, ring, args, outputFd, threads}; in
// the shared mode the input comes through the ring, in the asyncify mode as {type: 'input'} and
// {type: 'close'} messages. It answers {type: 'ready'}, {type: 'stdout' | 'stderr', bytes}
// per line, and {type: 'exit', status} or {type: 'error', message} at the end.
'use strict';

(function () {
  const inNode = typeof importScripts !== 'function';
  let post, yieldToEvents;
  if (inNode) {
    const { parentPort } = require('worker_threads');
    post = (message) => parentPort.postMessage(message);
    parentPort.on('message', receive);
    yieldToEvents = () => new Promise((resolve) => setImmediate(resolve));
  } else {
    post = (message) => self.postMessage(message);
    self.onmessage = (event) => receive(event.data);
    // A message to itself is a task of its own without the clamp a chain of timeouts gets.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    yieldToEvents = () => new Promise((resolve) => {
      waiting.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  // Ring layout, shared with src/tavrik.js: four 32-bit words, then the bytes.
  const WRITTEN = 0, READ = 1, CLOSED = 2, CHANGES = 3, HEADER_BYTES = 16;

  function ringInput(buffer) {
    const head = new Int32Array(buffer, 0, 4);
    const data = new Uint8Array(buffer, HEADER_BYTES);
    return {
      read(capacity) {
        for (;;) {
          const changes = Atomics.load(head, CHANGES);
          const written = Atomics.load(head, WRITTEN), read = Atomics.load(head, READ);
          const available = (written - read) >>> 0;
          if (available > 0) {
            const count = Math.min(available, capacity);
            const bytes = new Uint8Array(count);
            for (let i = 0; i < count; ++i) bytes[i] = data[(read + i) % data.length];
            Atomics.store(head, READ, (read + count) | 0);
            return bytes;
          }
          if (Atomics.load(head, CLOSED)) return bytes0;
          Atomics.wait(head, CHANGES, changes);
        }
      },
      waiting() {
        return Atomics.load(head, WRITTEN) !== Atomics.load(head, READ) || Atomics.load(head, CLOSED) ? 1 : 0;
      },
    };
  }

  const bytes0 = new Uint8Array(0);

  function queueInput() {
    const chunks = [];
    let closed = false, wake = null;
    function take(capacity) {
      let count = 0;
      for (const chunk of chunks) count += chunk.length;
      const bytes = new Uint8Array(Math.min(count, capacity));
      let filled = 0;
      while (filled < bytes.length) {
        const chunk = chunks[0], part = Math.min(chunk.length, bytes.length - filled);
        bytes.set(chunk.subarray(0, part), filled);
        filled += part;
        if (part === chunk.length) chunks.shift();
        else chunks[0] = chunk.subarray(part);
      }
      return bytes;
    }
    function changed() {
      if (wake) {
        const w = wake;
        wake = null;
        w();
      }
    }
    return {
      push(bytes) {
        if (bytes.length) chunks.push(bytes);
        changed();
      },
      close() {
        closed = true;
        changed();
      },
      async readAsync(capacity) {
        while (!chunks.length && !closed) await new Promise((resolve) => (wake = resolve));
        return take(capacity);
      },
      async waitingAsync() {
        await yieldToEvents();
        return chunks.length || closed ? 1 : 0;
      },
    };
  }

  // Output by byte from the C library, sent on at each line feed: to the host, or under Node
  // straight into a file descriptor the host named, which spares a hop through its thread.
  // Only Node waits on it: a page without cross-origin isolation has no SharedArrayBuffer.
  const pause = inNode ? new Int32Array(new SharedArrayBuffer(4)) : null;

  function lineSender(type, fd) {
    const fs = inNode && fd !== undefined && fd !== null ? require('fs') : null;
    let pending = [];
    return {
      put(byte) {
        if (byte === null || byte === undefined) return;
        pending.push(byte & 255);
        if (byte === 10) this.flush();
      },
      flush() {
        if (!pending.length) return;
        const bytes = Uint8Array.from(pending);
        pending = [];
        if (!fs) return post({ type, bytes });
        for (let done = 0; done < bytes.length;) {
          try {
            done += fs.writeSync(fd, bytes, done);
          } catch (error) {
            if (error.code === 'EPIPE') return;  // the reader went away, as a native write fails
            if (error.code !== 'EAGAIN') throw error;
            Atomics.wait(pause, 0, 0, 1);  // a full pipe the host's side made non-blocking
          }
        }
      },
    };
  }

  let input = null;
  const encoder = new TextEncoder();

  function say(sender, text) {
    for (const byte of encoder.encode(text + '\n')) sender.put(byte);
  }

  function receive(message) {
    if (message.type === 'start') start(message);
    else if (message.type === 'input' && input && input.push) input.push(message.bytes);
    else if (message.type === 'close' && input && input.close) input.close();
  }

  // main(argc, argv) as the loader would call it, then exit with its status; an exit inside
  // main (quit during a search) ends it sooner.
  async function runMain(engine, mode, args) {
    const strings = ['tavrik-wasm', ...args].map((text) => {
      const bytes = encoder.encode(text + '\0');
      const at = engine._malloc(bytes.length);
      engine.HEAPU8.set(bytes, at);
      return at;
    });
    const argv = engine._malloc(4 * (strings.length + 1));
    strings.forEach((at, i) => (engine.HEAP32[(argv >> 2) + i] = at));
    engine.HEAP32[(argv >> 2) + strings.length] = 0;
    const types = ['number', 'number'];
    const status = await engine.ccall('main', 'number', types, [strings.length, argv], { async: mode !== 'shared' });
    engine._Web_Exit(status);
  }

  // The bench reads no input, as the native program's does not: a line sent to it (`quit`
  // piped in) must not end it.
  const noInput = {
    read: () => bytes0,
    waiting: () => 0,
    readAsync: async () => bytes0,
    waitingAsync: async () => {
      await yieldToEvents();
      return 0;
    },
  };

  function start({ mode, ring, args, outputFd, threads }) {
    input = (args || []).includes('bench') ? noInput : mode === 'shared' ? ringInput(ring) : queueInput();
    const stdout = lineSender('stdout', outputFd), stderr = lineSender('stderr');
    const flush = () => {
      stdout.flush();
      stderr.flush();
    };
    const file = 'tavrik-' + mode + '.js';
    let factory, script;
    if (inNode) {
      script = require.resolve('./' + file);
      factory = require(script);
    } else {
      script = new URL(file, self.location.href).href;
      importScripts(file);
      factory = self[mode === 'shared' ? 'Tavrik_Shared' : 'Tavrik_Asyncify'];
    }
    let ended = false;
    const end = (message) => {
      if (ended) return;
      ended = true;
      flush();
      post(message);
    };
    factory({
      noInitialRun: true,
      // The shared build's helper threads: their Workers are made now, before the engine's
      // thread blocks (a Worker made later would not start), and load the engine's script.
      tavrikPool: mode === 'shared' && threads > 1 ? threads - 1 : 0,
      mainScriptUrlOrBlob: script,
      tavrikInput: input,
      stdin: () => null,
      stdout: (byte) => stdout.put(byte),
      stderr: (byte) => stderr.put(byte),
      // The loader's own messages.
      print: (text) => say(stderr, text),
      printErr: (text) => say(stderr, text),
      // Called when the engine really ends, after the C library flushed its output.
      onExit: (status) => end({ type: 'exit', status }),
      // The default would end Node's whole thread at once.
      quit: (status, toThrow) => {
        throw toThrow;
      },
      onAbort: (what) => end({ type: 'error', message: 'engine aborted: ' + what }),
    }).then((engine) => {
      post({ type: 'ready' });
      return runMain(engine, mode, args || []);
    }).catch((error) => {
      // An exit inside main while the Asyncify build has waited ends up here, not in onExit.
      if (error && error.name === 'ExitStatus') end({ type: 'exit', status: error.status });
      else end({ type: 'error', message: String((error && error.message) || error) });
    });
  }
})();
