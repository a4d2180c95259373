// The page's side of the UCI dialogue. The engine reads nothing but `stop` and `quit` while
// it searches (any other line is dropped), so every other line waits here until the
// search's `bestmove`; a search the page no longer wants is stopped and its late bestmove
// is dropped, never played.
import { parseInfo, parseOption } from '../../../src/uci.js';

export class EngineHost {
  // open({ onLine, onDeath }) starts an engine and gives { send(line), terminate(), mode }.
  constructor(open, events = {}) {
    this.open = open;
    this.events = events;
    this.engine = null;
    this.state = 'off'; // off, starting, ready, dead
    this.name = '';
    this.advertised = new Map(); // the options the engine's uci answer lists, by lower-case name
    this.options = new Map(); // kept across restarts
    this.queue = []; // lines waiting for the engine to be idle
    this.search = null; // the search running: { onInfo, onBest, cancelled }
    this.next = null; // the search asked for while another one ran
  }

  start() {
    this.engine?.terminate();
    this.state = 'starting';
    this.search = null;
    this.queue = [];
    const engine = this.open({
      onLine: line => { if (this.engine === engine) this.onLine(line); },
      onDeath: reason => { if (this.engine === engine) this.onDeath(reason); },
    });
    this.engine = engine;
    this.advertised = new Map();
    engine.send('uci');
  }

  get busy() {
    return this.search !== null;
  }

  // A search is wanted: `position` then `go`. Whatever runs is stopped first.
  // onInfo(info) gets its info lines, onBest(move) its bestmove unless it was cancelled.
  go(positionLine, goLine, { onInfo, onBest } = {}) {
    this.cancel();
    this.next = { positionLine, goLine, onInfo, onBest, cancelled: false };
    this.flush();
  }

  // Stops the running search (if any) and forgets one that waits; its bestmove is dropped.
  cancel() {
    this.next = null;
    if (this.search && !this.search.cancelled) {
      this.search.cancelled = true;
      this.engine.send('stop');
    }
  }

  // The option as the engine lists it, or undefined.
  option(name) {
    return this.advertised.get(name.toLowerCase());
  }

  // Kept and sent again to every new engine, at its uciok (unless it lists no such option).
  setOption(name, value) {
    if (this.options.get(name) === value && this.state === 'ready') return;
    this.options.set(name, value);
    if (this.state === 'ready' && this.option(name)) this.command(`setoption name ${name} value ${value}`);
  }

  // A line for the engine once it is idle.
  command(line) {
    this.queue.push(line);
    this.flush();
  }

  flush() {
    if (this.state !== 'ready' || this.search) return;
    for (const line of this.queue.splice(0)) this.engine.send(line);
    if (this.next) {
      this.search = this.next;
      this.next = null;
      this.engine.send(this.search.positionLine);
      this.engine.send(this.search.goLine);
      this.events.onSearch?.(true);
    }
  }

  onLine(line) {
    this.events.onRawLine?.(line);
    if (this.state === 'starting') {
      if (line.startsWith('id name ')) this.name = line.slice(8).trim();
      const option = line.startsWith('option ') && parseOption(line);
      if (option) this.advertised.set(option.name.toLowerCase(), option);
      if (line.trim() === 'uciok') {
        this.state = 'ready';
        this.mode = this.engine.mode;
        for (const [name, value] of this.options)
          if (this.option(name)) this.engine.send(`setoption name ${name} value ${value}`);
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

  onDeath(reason) {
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
