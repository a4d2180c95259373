// Both players' clocks: the side to move's runs; a move adds the increment to the mover.
import type { Color } from '../game/game.ts';

export class GameClock {
  readonly left: Record<Color, number>;
  running: Color | null = null;
  since = 0;

  constructor(baseMs: number, readonly increment: number, readonly now: () => number = () => performance.now()) {
    this.left = { white: baseMs, black: baseMs };
  }

  start(color: Color): void {
    this.running = color;
    this.since = this.now();
  }

  // The mover's time is charged, the increment added, and the other clock starts.
  moved(color: Color): void {
    this.charge();
    this.left[color] += this.increment;
    this.start(color === 'white' ? 'black' : 'white');
  }

  stop(): void {
    this.charge();
    this.running = null;
  }

  // Milliseconds left, never below 0.
  remaining(color: Color): number {
    const spent = this.running === color ? this.now() - this.since : 0;
    return Math.max(0, this.left[color] - spent);
  }

  charge(): void {
    if (!this.running) return;
    const t = this.now();
    this.left[this.running] -= t - this.since;
    this.since = t;
  }

  // Back to the side to move after a take-back: the time spent stays spent.
  switchTo(color: Color): void {
    this.charge();
    this.start(color);
  }
}

export function formatClock(ms: number): string {
  const tenths = Math.floor(ms / 100);
  const seconds = Math.floor(tenths / 10);
  const m = Math.floor(seconds / 60);
  const s = String(seconds % 60).padStart(2, '0');
  return seconds < 10 ? `${m}:${s}.${tenths % 10}` : `${m}:${s}`;
}
