// The engine first: its Worker loads and compiles while the rest of the page's code loads
// and the board is drawn.
import { EngineHost } from './engine/host.js';
import { openEngine, startEngine } from './engine/api.js';

const host = new EngineHost(openEngine);
host.setOption('Hash', document.getElementById('hash').value);
host.start();
import('./page.js').then(page => page.run(host, startEngine));
