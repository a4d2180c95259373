#!/usr/bin/env node
// tavrik-wasm: the web build speaking UCI on standard input and output, for the GUIs and
// match runners that start an engine as a process. The arguments are the engine's own
// (bench, --strict-uci, --help): it starts in the engine's original form, as the native
// program does. TAVRIK_WASM_MODE=asyncify runs the fallback build. TAVRIK_WASM_THREADS=N makes
// room for `setoption name Threads value N` (at most the processors): the helpers' Workers are
// made at start, so only those asked for are made (each costs start-up time).
import { createEngine } from '../src/tavrik.js';

const args = process.argv.slice(2);
const threads = Number(process.env.TAVRIK_WASM_THREADS || 1);
let engine;
try {
  engine = await createEngine({
    mode: process.env.TAVRIK_WASM_MODE || undefined,
    threads,
    output: 'original',
    args,
    // The engine's thread writes its output itself: a stop is answered without waiting for
    // this thread, and nothing here makes the descriptor non-blocking.
    outputFd: 1,
    onStderr: (text) => process.stderr.write(text + '\n'),
    onExit: ({ status, error }) => {
      if (error) process.stderr.write('tavrik-wasm: ' + error + '\n');
      process.exitCode = error ? 2 : status;
      process.stdin.destroy();
    },
  });
} catch (error) {
  process.stderr.write('tavrik-wasm: ' + error.message + '\n');
  process.exit(2);
}
// The bench reads no input: standard input is left alone, as the native program leaves it.
if (!args.includes('bench')) {
  process.stdin.on('data', (chunk) => engine.sendBytes(new Uint8Array(chunk)));
  process.stdin.on('end', () => engine.end());
}
