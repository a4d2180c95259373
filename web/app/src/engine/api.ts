// The engine package's API behind the small face EngineHost wants: a handle at once, lines
// sent before the engine runs held until it does, and one death report however it ends.
import { createEngine, defaultMode, type Engine, type EngineOptions } from '../../../src/tavrik.js';
import type { EngineLink, LinkHandlers } from './host.ts';
import { chosenThreads } from './threads.ts';

// The package's createEngine with its Worker script beside the page's script.
export function startEngine(options: EngineOptions = {}): Promise<Engine> {
  return createEngine({ workerUrl: new URL('worker.js', import.meta.url), ...options });
}

export function openEngine({ onLine, onDeath }: LinkHandlers): EngineLink {
  let engine: Engine | null = null;
  let ended = false;
  const early: string[] = [];
  const die = (reason: string) => {
    if (ended) return;
    ended = true;
    onDeath(reason);
  };
  const handle: EngineLink = {
    mode: defaultMode(),
    threads: 1,
    send(line) {
      if (engine) engine.send(line);
      else early.push(line);
    },
    terminate() {
      ended = true;
      engine?.terminate();
    },
  };
  // The standard form of the protocol: every line as UCI has it, mates in moves.
  startEngine({
    output: 'standard',
    threads: chosenThreads(),
    onLine,
    onExit: ({ status, error }) => die(error ?? `it ended with exit status ${status}`),
  }).then(started => {
    if (ended) return started.terminate();
    engine = started;
    handle.mode = started.mode;
    handle.threads = started.threads;
    for (const line of early.splice(0)) started.send(line);
  }, error => die(error.message));
  return handle;
}
