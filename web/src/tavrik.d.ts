// Types of the tavrik-wasm API (src/tavrik.js).

/** 'shared': input through a SharedArrayBuffer (cross-origin isolated pages, Node);
 * 'asyncify': the fallback build for pages without shared memory. */
export type Mode = 'shared' | 'asyncify';

/** 'standard': every line as the UCI protocol has it (mates in moves, a time field);
 * 'original': the engine's own form of the lines. */
export type Output = 'standard' | 'original';

/** A score from the side to move's point of view: centipawns, or a mate in moves (in the
 * original output: in plies), negative when the side to move is mated. */
export type Score =
  | { cp: number; mate?: undefined; bound?: 'lower' | 'upper' }
  | { mate: number; cp?: undefined; bound?: 'lower' | 'upper' };

/** An `info` line, parsed. Only the fields the line has are set. */
export interface Info {
  depth?: number;
  seldepth?: number;
  /** Which line (1 is the best) when the engine gives several (MultiPV). */
  multipv?: number;
  score?: Score;
  nodes?: number;
  nps?: number;
  /** How full the hash table is, in permille. */
  hashfull?: number;
  /** Milliseconds since `go`. */
  time?: number;
  /** The line's moves in UCI notation ("e2e4", "e7e8q"). */
  pv?: string[];
  currmove?: string;
  currmovenumber?: number;
  tbhits?: number;
  /** The text of an `info string` line. */
  string?: string;
}

/** An option as the engine's `uci` answer lists it. */
export interface UciOption {
  name: string;
  type: 'spin' | 'check' | 'combo' | 'button' | 'string' | string;
  default?: string;
  min?: number;
  max?: number;
}

/** What `go` may say; times in milliseconds. */
export interface GoParams {
  wtime?: number;
  btime?: number;
  winc?: number;
  binc?: number;
  movestogo?: number;
  depth?: number;
  nodes?: number;
  /** Search for a mate in this many moves. */
  mate?: number;
  movetime?: number;
  infinite?: boolean;
  ponder?: boolean;
  /** Only these root moves, in UCI notation. */
  searchmoves?: string[];
}

export interface SearchResult {
  /** The move, or null when the position has none (`bestmove (none)`). */
  bestmove: string | null;
  ponder: string | null;
  /** The last info line with a score and a line of the best line (multipv 1). */
  info: Info | null;
  /** The last info line with a score of each line, the best first. */
  lines: Info[];
}

export interface Analysis extends AsyncIterableIterator<Info> {
  /** Resolves at `bestmove`, as go()'s promise. */
  readonly result: Promise<SearchResult>;
  /** Sends `stop`; resolves with the result. */
  stop(): Promise<SearchResult>;
}

export interface ExitResult {
  /** The exit status (1 after `quit`, 0 after the end of input), or null when it died. */
  status: number | null;
  /** Why it died, or null. */
  error: string | null;
}

export interface EngineOptions {
  /** Default 'standard'. */
  output?: Output;
  /** Default defaultMode(). */
  mode?: Mode;
  /** The threads to search with (default 1): the Workers of the helpers are made as the
   * engine starts, at most maxThreads() less one, and in the standard output the Threads
   * option is set to the count. Later `setOption('Threads', n)` may choose up to that count. */
  threads?: number;
  /** More command-line arguments, e.g. ['bench', '5']. */
  args?: string[];
  /** Where engine/worker.js is, when it is not at ../engine/worker.js from src/tavrik.js. */
  workerUrl?: string | URL;
  /** Node only: the engine writes its standard output straight into this file descriptor
   * and onLine, onOutput and onInfo get nothing. */
  outputFd?: number;
  /** Each line of standard output, without its line feed. */
  onLine?(line: string): void;
  /** Each info line, parsed. */
  onInfo?(info: Info): void;
  /** Each line of standard output as raw bytes, line feed included. */
  onOutput?(bytes: Uint8Array): void;
  /** Each line of standard error. */
  onStderr?(line: string): void;
  /** Once, when the engine ends on its own or dies; not after terminate(). */
  onExit?(result: ExitResult): void;
}

export interface Engine {
  readonly mode: Mode;
  readonly output: Output;
  /** The most threads it can search with: createEngine's threads, within maxThreads(). */
  readonly threads: number;
  /** Whether the engine still runs. */
  readonly running: boolean;
  /** Whether a search started by go() or analyse() runs. */
  readonly searching: boolean;
  /** Sends one line (no line feed in it); false once the engine has ended. */
  send(line: string): boolean;
  /** Raw input, line feeds included. */
  sendBytes(bytes: Uint8Array): boolean;
  /** `uci`; resolves at `uciok`. */
  uci(): Promise<{ name: string; author: string; options: UciOption[] }>;
  /** `isready`; resolves at `readyok`. */
  isReady(): Promise<void>;
  setOption(name: string, value?: string | number | boolean): boolean;
  /** `ucinewgame`. */
  newGame(): boolean;
  /** `position startpos` or `position fen FEN`, with moves in UCI notation. */
  position(fen?: 'startpos' | string, moves?: string[]): boolean;
  /** Searches; resolves at `bestmove`. Rejects when a search already runs or the engine ends. */
  go(params?: GoParams, onInfo?: (info: Info) => void): Promise<SearchResult>;
  /** Searches (default: until stopped), yielding each info line; leaving the loop stops it. */
  analyse(params?: GoParams): Analysis;
  /** Sends `stop`; harmless when idle or ended. */
  stop(): void;
  /** Closes the input, as the end of standard input: the engine finishes and exits. */
  end(): void;
  /** Ends the engine at once, without onExit; pending promises reject. */
  terminate(): void;
}

/** Starts an engine; resolves once it runs, rejects if it cannot start. */
export function createEngine(options?: EngineOptions): Promise<Engine>;

/** The mode createEngine picks: 'shared' where shared memory may be used, else 'asyncify'. */
export function defaultMode(): Mode;

/** The most threads an engine can search with here: navigator.hardwareConcurrency on a
 * cross-origin isolated page, the processors Node may use, 1 in the asyncify mode. */
export function maxThreads(mode?: Mode): Promise<number>;

/** An info line parsed, or null for another line. */
export function parseInfo(line: string): Info | null;

/** An `option name ... type ...` line parsed, or null. */
export function parseOption(line: string): UciOption | null;

/** The `go` line of the parameters. */
export function goCommand(params?: GoParams): string;
