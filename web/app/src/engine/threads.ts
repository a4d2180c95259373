// The Threads choice: up to the processors the browser reports where the page is cross-origin
// isolated (the engine's shared build has threads there), else none to make: one thread. The
// engine's helper Workers are made as it starts, so a count above what it was started with
// starts it again. Weaker levels search with one thread whatever is chosen (the engine's rule).
import { defaultMode } from '../../../src/tavrik.js';
import { select } from '../dom.ts';
import type { EngineHost } from './host.ts';

const KEY = 'tavrik-threads';

export function threadsAvailable(): number {
  return defaultMode() === 'shared' ? Math.max(1, navigator.hardwareConcurrency || 1) : 1;
}

// The remembered count, within what this browser offers.
export function chosenThreads(): number {
  const n = Number(localStorage.getItem(KEY));
  return Number.isInteger(n) && n >= 1 ? Math.min(n, threadsAvailable()) : 1;
}

// The control, shown only where there is more than one thread to offer; resume() takes up
// what the engine was doing, once the count is set (or the engine started again).
export function wireThreads(host: EngineHost, resume: () => void, restarting: () => void): void {
  const most = threadsAvailable();
  const control = select('threads');
  (control.closest('label') ?? control).hidden = most < 2;
  control.replaceChildren(...Array.from({ length: most }, (_, i) => new Option(String(i + 1))));
  control.value = String(chosenThreads());
  control.onchange = () => {
    const n = Number(control.value);
    localStorage.setItem(KEY, String(n));
    host.cancel();
    host.setOption('Threads', String(n));
    if (n > (host.engine?.threads ?? 1)) {
      restarting();
      host.start();
    } else {
      resume();
    }
  };
}
