// Both players' clocks: the side to move's runs; a move adds the increment to the mover.
export class GameClock {
  constructor(baseMs, incrementMs, now = () => performance.now()) {
    this.now = now;
    this.increment = incrementMs;
    this.left = { white: baseMs, black: baseMs };
    this.running = null;
    this.since = 0;
  }

  start(color) {
    this.running = color;
    this.since = this.now();
  }

  // The mover's time is charged, the increment added, and the other clock starts.
  moved(color) {
    this.charge();
    this.left[color] += this.increment;
    this.start(color === 'white' ? 'black' : 'white');
  }

  stop() {
    this.charge();
    this.running = null;
  }

  // Milliseconds left, never below 0.
  remaining(color) {
    const spent = this.running === color ? this.now() - this.since : 0;
    return Math.max(0, this.left[color] - spent);
  }

  charge() {
    if (!this.running) return;
    const t = this.now();
    this.left[this.running] -= t - this.since;
    this.since = t;
  }

  // Back to the side to move after a take-back: the time spent stays spent.
  switchTo(color) {
    this.charge();
    this.start(color);
  }
}

export function formatClock(ms) {
  const tenths = Math.floor(ms / 100);
  const seconds = Math.floor(tenths / 10);
  const m = Math.floor(seconds / 60);
  const s = String(seconds % 60).padStart(2, '0');
  return seconds < 10 ? `${m}:${s}.${tenths % 10}` : `${m}:${s}`;
}
