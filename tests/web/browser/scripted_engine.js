// A scripted engine in place of engine/worker.js: it speaks the worker's messages and the
// standard form of UCI with every feature the page uses (several lines, strength options,
// periodic progress lines), so that the page can be tested on them whatever the real
// engine offers yet. Its moves are legal (the rules library), its choice is simple and
// deterministic: the move that wins the most material, the first such in the list. Its
// score is the material balance for the side to move; the lines after the first are 10
// centipawns worse each. Bundled into a classic Worker script by the browser test.
import { Chess } from 'chessops/chess';
import { parseFen, INITIAL_FEN } from 'chessops/fen';
import { parseUci, makeUci } from 'chessops/util';

const VALUES = { pawn: 100, knight: 300, bishop: 300, rook: 500, queen: 900, king: 0 };
const WRITTEN = 0, READ = 1, HEADER_BYTES = 16;
const encoder = new TextEncoder(), decoder = new TextDecoder();
const options = new Map();
let pos = Chess.default();
let search = null;
let pending = '';

const say = text => self.postMessage({ type: 'stdout', bytes: encoder.encode(text + '\n') });

function material(p, color) {
  let sum = 0;
  for (const square of p.board.occupied) {
    const piece = p.board.get(square);
    sum += (piece.color === color ? 1 : -1) * VALUES[piece.role];
  }
  return sum;
}

// The root moves, best first: by the material they win, then in the list's order.
function rootMoves(p) {
  const moves = [];
  for (const [from, tos] of p.allDests()) for (const to of tos) {
    const piece = p.board.get(from);
    const promotion = piece.role === 'pawn' && (to >> 3 === 7 || to >> 3 === 0) ? 'queen' : undefined;
    const gain = (p.board.get(to) ? VALUES[p.board.get(to).role] : 0) + (promotion ? 800 : 0);
    moves.push({ move: { from, to, promotion }, gain });
  }
  return moves.map((m, i) => ({ ...m, i })).sort((a, b) => b.gain - a.gain || a.i - b.i);
}

function line(p, first) {
  const after = p.clone();
  after.play(first.move);
  const reply = rootMoves(after)[0];
  return reply ? [uciOf(p, first.move), uciOf(after, reply.move)] : [uciOf(p, first.move)];
}

// Castling as UCI writes it: the king's two-square step.
function uciOf(p, move) {
  const piece = p.board.get(move.from), target = p.board.get(move.to);
  if (piece.role === 'king' && target?.role === 'rook' && target.color === piece.color)
    return makeUci({ from: move.from, to: move.from + (move.to > move.from ? 2 : -2) });
  return makeUci(move);
}

function go(words) {
  const arg = name => (words.includes(name) ? Number(words[words.indexOf(name) + 1]) : undefined);
  const moves = rootMoves(pos);
  const started = Date.now();
  if (!moves.length) {
    say(pos.isCheck() ? 'info depth 0 score mate 0' : 'info depth 0 score cp 0');
    say('bestmove (none)');
    return;
  }
  const multipv = Math.min(Number(options.get('multipv') ?? 1), moves.length);
  const base = material(pos, pos.turn);
  let nodes = 0, depth = 0, ticks = 0;
  const counts = () => {
    const time = Math.max(1, Date.now() - started);
    return `nodes ${nodes} nps ${Math.round((nodes * 1000) / time)} hashfull ${Math.min(1000, depth * 7)} time ${time}`;
  };
  const iteration = () => {
    depth++;
    for (let k = 0; k < multipv; k++)
      say(`info depth ${depth} seldepth ${depth + 2} multipv ${k + 1} score cp ${base - 10 * k} ${counts()} pv ${line(pos, moves[k]).join(' ')}`);
  };
  const finish = () => {
    clearInterval(search.timer);
    search = null;
    const [best, ponder] = line(pos, moves[0]);
    say(`bestmove ${best}${ponder ? ` ponder ${ponder}` : ''}`);
  };
  nodes = 1000;
  iteration();
  const limit = arg('depth') ?? (arg('nodes') !== undefined ? 1 : undefined);
  const deadline = words.includes('infinite') ? Infinity
    : arg('movetime') !== undefined ? Math.min(arg('movetime'), 400) : limit !== undefined ? 0 : 700;
  if (limit !== undefined && depth >= limit) {
    search = { timer: null };
    return finish();
  }
  search = {
    finish,
    timer: setInterval(() => {
      ticks++;
      nodes += 40000;
      if (ticks % 5 === 0) iteration();
      else if (ticks % 2 === 0) say(`info depth ${depth + 1} ${counts()}`);
      if (Date.now() - started >= deadline || (limit !== undefined && depth >= limit)) finish();
    }, 100),
  };
}

function command(text) {
  const words = text.trim().split(/\s+/);
  switch (words[0]) {
    case 'uci':
      for (const l of ['id name Scripted engine', 'id author the tests',
        'option name Hash type spin default 16 min 1 max 1024', 'option name MultiPV type spin default 1 min 1 max 256',
        'option name Ponder type check default false', 'option name UCI_LimitStrength type check default false',
        'option name UCI_Elo type spin default 1900 min 800 max 1900', 'option name Move Overhead type spin default 10 min 0 max 5000',
        'option name Clear Hash type button', 'uciok']) say(l);
      break;
    case 'isready':
      say('readyok');
      break;
    case 'setoption': {
      const match = /^setoption name (.+?)(?: value (.*))?$/.exec(text.trim());
      if (match) options.set(match[1].toLowerCase(), match[2]);
      say(`info string ${match ? match[1] : '?'} set to ${match?.[2] ?? ''}`);
      break;
    }
    case 'position': {
      const at = words.indexOf('moves');
      const fen = words[1] === 'startpos' ? INITIAL_FEN : words.slice(2, at < 0 ? undefined : at).join(' ');
      pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
      if (at >= 0) for (const uci of words.slice(at + 1)) pos.play(pos.isLegal(parseUci(uci)) ? parseUci(uci) : castle(uci));
      break;
    }
    case 'go':
      if (!search) go(words);
      break;
    case 'stop':
      search?.finish?.();
      break;
    case 'quit':
      self.postMessage({ type: 'exit', status: 0 });
      break;
  }
}

// The engine's castling (king two squares) as the rules library wants it (king onto rook).
function castle(uci) {
  const move = parseUci(uci);
  const rook = move.to > move.from ? move.from + 3 : move.from - 4;
  return { from: move.from, to: rook };
}

function input(text) {
  pending += text;
  let at;
  while ((at = pending.indexOf('\n')) >= 0) {
    const lineText = pending.slice(0, at);
    pending = pending.slice(at + 1);
    command(lineText);
  }
}

self.onmessage = ({ data }) => {
  if (data.type === 'start') {
    self.postMessage({ type: 'ready' });
    if (data.ring) {
      const head = new Int32Array(data.ring, 0, 4);
      const bytes = new Uint8Array(data.ring, HEADER_BYTES);
      setInterval(() => {
        const written = Atomics.load(head, WRITTEN), read = Atomics.load(head, READ);
        const count = (written - read) >>> 0;
        if (!count) return;
        const chunk = new Uint8Array(count);
        for (let i = 0; i < count; i++) chunk[i] = bytes[(read + i) % bytes.length];
        Atomics.store(head, READ, (read + count) | 0);
        input(decoder.decode(chunk));
      }, 5);
    }
  } else if (data.type === 'input') {
    input(decoder.decode(data.bytes));
  }
};
