// Balanced openings for matches between versions of one engine: random legal moves from the
// start position (chess.js), kept when the engine scores the position within a margin.
//
//   node make_openings.mjs ENGINE [COUNT 200] [PLIES 8] [MARGIN_CP 50] [SEED 12345] > FILE
//
// ENGINE is a standard UCI program (build/tavrik); each position is searched to depth 9.
import { Chess } from 'chess.js';
import { spawn } from 'child_process';
import readline from 'readline';

const [engine, count = '200', plies = '8', margin = '50', seedText = '12345'] = process.argv.slice(2);
if (!engine) {
  console.error('usage: node make_openings.mjs ENGINE [COUNT] [PLIES] [MARGIN_CP] [SEED]');
  process.exit(2);
}
let seed = Number(seedText);
const random = (n) => {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  return seed % n;
};

const child = spawn(engine, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = readline.createInterface({ input: child.stdout });
let waiting = null;
let lastScore = null;
lines.on('line', (line) => {
  const m = / score cp (-?\d+)/.exec(line);
  if (line.startsWith('info') && m) lastScore = Number(m[1]);
  if (line.startsWith('bestmove') && waiting) waiting(lastScore);
});
const score = (moves) =>
  new Promise((resolve) => {
    lastScore = null;
    waiting = resolve;
    child.stdin.write(`position startpos moves ${moves}\ngo depth 9\n`);
  });

child.stdin.write('uci\n');
const kept = new Set();
while (kept.size < Number(count)) {
  const game = new Chess();
  for (let i = 0; i < Number(plies) && !game.isGameOver(); i++) {
    const moves = game.moves({ verbose: true });
    game.move(moves[random(moves.length)]);
  }
  if (game.isGameOver()) continue;
  const line = game.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion ?? '')).join(' ');
  if (kept.has(line)) continue;
  const cp = await score(line);
  if (cp !== null && Math.abs(cp) <= Number(margin)) kept.add(line);
}
child.stdin.write('quit\n');
console.log(`# ${count} openings: ${plies} random plies, within ${margin} cp at depth 9 (make_openings.mjs, seed ${seedText})`);
for (const line of kept) console.log(line);
