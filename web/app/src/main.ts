// The engine first: its Worker loads and compiles while the rest of the page's code loads
// and the board is drawn.
import { EngineHost } from './engine/host.ts';
import { openEngine, startEngine } from './engine/api.ts';
import { chosenThreads } from './engine/threads.ts';

const host = new EngineHost(openEngine);
host.setOption('Hash', (document.getElementById('hash') as HTMLSelectElement).value);
host.setOption('Threads', String(chosenThreads()));
host.start();
import('./page.ts').then(page => page.run(host, startEngine));
