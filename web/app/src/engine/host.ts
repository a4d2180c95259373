// The page's side of the UCI dialogue. While it searches the engine acts on nothing but
// `stop` and `quit`, so every other line waits here until the search's `bestmove`; a
// search the page no longer wants is stopped and its late bestmove is dropped, never played.
import { parseInfo, parseOption, type Info, type UciOption } from '../../../src/tavrik.js';

// An engine as the host drives it: lines in, lines out through the handlers it was opened with.
export interface EngineLink {
  mode: string;
  // The most threads it can search with (its helpers' Workers are made as it starts).
  threads?: number;
  send(line: string): void;
  terminate(): void;
}

export interface LinkHandlers {
  onLine(line: string): void;
  onDeath(reason: string): void;
}

export type Opener = (handlers: LinkHandlers) => EngineLink;

export interface HostEvents {
  onReady?(name: string): void;
  onDeath?(reason: string): void;
  onSearch?(busy: boolean): void;
  onRawLine?(line: string): void;
}

export interface SearchHandlers {
  onInfo?(info: Info): void;
  onBest?(move: string): void;
}

interface Search extends SearchHandlers {
  positionLine: string;
  goLine: string;
  cancelled: boolean;
}

export class EngineHost {
  engine: EngineLink | null = null;
  state: 'off' | 'starting' | 'ready' | 'dead' = 'off';
  name = '';
  mode = '';
  deathReason = '';
  // The options the engine's uci answer lists, by lower-case name.
  advertised = new Map<string, UciOption>();
  // Kept across restarts.
  readonly options = new Map<string, string>();
  // Lines waiting for the engine to be idle.
  private queue: string[] = [];
  // The search running, and the one asked for while it ran.
  private search: Search | null = null;
  private next: Search | null = null;

  constructor(readonly open: Opener, public events: HostEvents = {}) {}

  start(): void {
    this.engine?.terminate();
    this.state = 'starting';
    this.search = null;
    this.queue = [];
    const engine: EngineLink = this.open({
      onLine: line => { if (this.engine === engine) this.onLine(line); },
      onDeath: reason => { if (this.engine === engine) this.onDeath(reason); },
    });
    this.engine = engine;
    this.advertised = new Map();
    engine.send('uci');
  }

  get busy(): boolean {
    return this.search !== null;
  }

  // A search is wanted: `position` then `go`. Whatever runs is stopped first.
  // onInfo(info) gets its info lines, onBest(move) its bestmove unless it was cancelled.
  go(positionLine: string, goLine: string, { onInfo, onBest }: SearchHandlers = {}): void {
    this.cancel();
    this.next = { positionLine, goLine, onInfo, onBest, cancelled: false };
    this.flush();
  }

  // Stops the running search (if any) and forgets one that waits; its bestmove is dropped.
  cancel(): void {
    this.next = null;
    if (this.search && !this.search.cancelled) {
      this.search.cancelled = true;
      this.engine?.send('stop');
    }
  }

  // The option as the engine lists it, or undefined.
  option(name: string): UciOption | undefined {
    return this.advertised.get(name.toLowerCase());
  }

  // Kept and sent again to every new engine, at its uciok (unless it lists no such option).
  setOption(name: string, value: string): void {
    if (this.options.get(name) === value && this.state === 'ready') return;
    this.options.set(name, value);
    if (this.state === 'ready' && this.option(name)) this.command(`setoption name ${name} value ${value}`);
  }

  // A line for the engine once it is idle.
  command(line: string): void {
    this.queue.push(line);
    this.flush();
  }

  private flush(): void {
    const engine = this.engine;
    if (this.state !== 'ready' || this.search || !engine) return;
    for (const line of this.queue.splice(0)) engine.send(line);
    if (this.next) {
      this.search = this.next;
      this.next = null;
      engine.send(this.search.positionLine);
      engine.send(this.search.goLine);
      this.events.onSearch?.(true);
    }
  }

  private onLine(line: string): void {
    this.events.onRawLine?.(line);
    if (this.state === 'starting') {
      if (line.startsWith('id name ')) this.name = line.slice(8).trim();
      const option = line.startsWith('option ') ? parseOption(line) : null;
      if (option) this.advertised.set(option.name.toLowerCase(), option);
      if (line.trim() === 'uciok') {
        this.state = 'ready';
        this.mode = this.engine!.mode;
        for (const [name, value] of this.options)
          if (this.option(name)) this.engine!.send(`setoption name ${name} value ${value}`);
        this.events.onReady?.(this.name);
        this.flush();
      }
      return;
    }
    const search = this.search;
    if (!search) return;
    if (line.startsWith('bestmove')) {
      this.search = null;
      if (!search.cancelled) search.onBest?.(line.split(' ')[1]);
      this.flush();
      this.events.onSearch?.(this.busy);
      return;
    }
    if (!search.cancelled && line.startsWith('info')) {
      const info = parseInfo(line);
      if (info) search.onInfo?.(info);
    }
  }

  private onDeath(reason: string): void {
    this.state = 'dead';
    this.deathReason = reason;
    this.search = null;
    this.next = null;
    this.queue = [];
    this.engine = null;
    this.events.onSearch?.(false);
    this.events.onDeath?.(reason);
  }
}
