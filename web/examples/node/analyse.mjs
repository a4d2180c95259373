#!/usr/bin/env node
// Analyses a position with two lines until depth 10, printing each line as it comes, then
// asks for a move at a fixed depth. Run it from a project that installed tavrik-wasm:
//   node node_modules/tavrik-wasm/examples/node/analyse.mjs ["FEN"]
import { createEngine, maxThreads } from 'tavrik-wasm';

const fen = process.argv[2] ?? 'startpos';
// Two threads where the machine has them: each helper is a worker thread made now.
const engine = await createEngine({ threads: Math.min(2, await maxThreads()) });
const { name, options } = await engine.uci();
console.log(`${name}, ${engine.threads} thread(s); options: ${options.map((o) => o.name).join(', ')}`);
if (options.some((o) => o.name === 'MultiPV')) engine.setOption('MultiPV', 2);
engine.position(fen);

const score = (s) => (s.mate !== undefined ? `mate ${s.mate}` : `${(s.cp / 100).toFixed(2)}`);
for await (const info of engine.analyse()) {
  if (!info.pv || !info.score) continue; // progress lines: nodes and speed only
  console.log(`depth ${info.depth} line ${info.multipv ?? 1}: ${score(info.score)} ${info.pv.join(' ')}`);
  if (info.depth >= 10) break; // leaving the loop stops the search
}

const { bestmove, ponder } = await engine.go({ depth: 8 });
console.log(`bestmove ${bestmove}${ponder ? ` (expects ${ponder})` : ''}`);
engine.terminate();
