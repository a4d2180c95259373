// The game on the board: a start position and the moves played from it, with the rules
// (legality, SAN, FEN, PGN, the end of the game) from the rules library.
import { Chess, castlingSide, normalizeMove } from 'chessops/chess';
import { makeFen, parseFen, INITIAL_FEN } from 'chessops/fen';
import { makeSan, parseSan } from 'chessops/san';
import { parsePgn, startingPosition, makePgn, defaultGame, extend, makeOutcome } from 'chessops/pgn';
import { parseUci, makeSquare, kingCastlesTo, roleToChar } from 'chessops/util';
import { chessgroundDests } from 'chessops/compat';

export { INITIAL_FEN };

const FEN_ERRORS = {
  ERR_FEN: 'not a FEN',
  ERR_BOARD: 'the board field is wrong',
  ERR_POCKETS: 'the board field is wrong',
  ERR_TURN: 'the side to move must be w or b',
  ERR_CASTLING: 'the castling field is wrong',
  ERR_EP_SQUARE: 'the en passant field is wrong',
  ERR_HALFMOVES: 'the halfmove clock is wrong',
  ERR_FULLMOVES: 'the move number is wrong',
  ERR_EMPTY: 'the board is empty',
  ERR_KINGS: 'each side needs exactly one king',
  ERR_OPPOSITE_CHECK: 'the side not to move is in check',
  ERR_PAWNS_ON_BACKRANK: 'a pawn stands on the first or last rank',
  ERR_IMPOSSIBLE_CHECK: 'the check is impossible',
  ERR_VARIANT: 'not a position of standard chess',
};

function explain(error) {
  return FEN_ERRORS[error?.message] ?? String(error?.message ?? error);
}

// The position of a FEN, or an error text.
export function positionFromFen(text) {
  const setup = parseFen(text.trim());
  if (setup.isErr) return { error: `Bad FEN: ${explain(setup.error)}.` };
  const pos = Chess.fromSetup(setup.value);
  if (pos.isErr) return { error: `Bad FEN: ${explain(pos.error)}.` };
  return { pos: pos.value };
}

// The engine's text for a move: castling as the king's two-square step, as UCI has it.
export function engineUci(pos, move) {
  const side = castlingSide(pos, move);
  const to = side ? kingCastlesTo(pos.turn, side) : move.to;
  return makeSquare(move.from) + makeSquare(to) + (move.promotion ? roleToChar(move.promotion) : '');
}

export class Game {
  constructor(fen = INITIAL_FEN) {
    this.reset(fen);
  }

  reset(fen = INITIAL_FEN) {
    const { pos, error } = positionFromFen(fen);
    if (error) throw new Error(error);
    this.start = pos;
    this.startFen = makeFen(pos.toSetup());
    this.moves = []; // { uci, san }
    this.positions = [pos];
  }

  get pos() {
    return this.positions[this.positions.length - 1];
  }

  get fen() {
    return makeFen(this.pos.toSetup());
  }

  // Plays a move given as the engine or the board writes it ("e2e4", "e7e8q", "e1g1" or
  // "e1h1" for castling); returns the move played, or null when it is not legal here.
  play(uci) {
    const raw = parseUci(uci);
    if (!raw || raw.role) return null;
    const pos = this.pos;
    const move = normalizeMove(pos, raw);
    if (!pos.isLegal(move)) return null;
    const record = { uci: engineUci(pos, move), san: makeSan(pos, move), from: makeSquare(raw.from), to: makeSquare(raw.to) };
    const next = pos.clone();
    next.play(move);
    this.moves.push(record);
    this.positions.push(next);
    return record;
  }

  takeBack() {
    if (!this.moves.length) return false;
    this.moves.pop();
    this.positions.pop();
    return true;
  }

  // The UCI position command for the engine.
  positionCommand() {
    const moves = this.moves.map(m => m.uci).join(' ');
    return `position fen ${this.startFen}` + (moves ? ` moves ${moves}` : '');
  }

  dests() {
    return chessgroundDests(this.pos);
  }

  // Whether a move from the board needs a promotion piece.
  isPromotion(from, to) {
    const piece = this.pos.board.get(parseUci(from + to).from);
    return piece?.role === 'pawn' && (to[1] === '8' || to[1] === '1');
  }

  // The end of the game, or null: the rules library decides mate, stalemate and material;
  // repetition and the fifty-move rule are counted here.
  outcome() {
    const pos = this.pos;
    if (pos.isCheckmate()) return { winner: pos.turn === 'white' ? 'black' : 'white', reason: 'checkmate' };
    if (pos.isStalemate()) return { winner: null, reason: 'stalemate' };
    if (pos.isInsufficientMaterial()) return { winner: null, reason: 'insufficient material' };
    if (pos.halfmoves >= 100) return { winner: null, reason: 'fifty-move rule' };
    const key = repetitionKey(pos);
    let seen = 0;
    for (const p of this.positions) if (repetitionKey(p) === key) seen++;
    if (seen >= 3) return { winner: null, reason: 'threefold repetition' };
    return null;
  }

  // SAN of an engine line from the current position; stops at the first move that is not
  // legal (a line is only as good as its first illegal move).
  lineSan(pv) {
    const pos = this.pos.clone();
    const out = [];
    for (const uci of pv) {
      const raw = parseUci(uci);
      if (!raw || raw.role) break;
      const move = normalizeMove(pos, raw);
      if (!pos.isLegal(move)) break;
      const number = pos.turn === 'white' ? `${pos.fullmoves}. ` : out.length === 0 ? `${pos.fullmoves}... ` : '';
      out.push(number + makeSan(pos, move));
      pos.play(move);
    }
    return out.join(' ');
  }

  // The game as PGN, its start position in a FEN header when it is not the usual one.
  pgn() {
    const record = defaultGame();
    if (this.startFen !== INITIAL_FEN) {
      record.headers.set('SetUp', '1');
      record.headers.set('FEN', this.startFen);
    }
    const outcome = this.outcome();
    record.headers.set('Result', makeOutcome(outcome && { winner: outcome.winner ?? undefined }));
    extend(record.moves, this.moves.map(m => ({ san: m.san })));
    return makePgn(record);
  }

  moveListText() {
    const out = [];
    let number = this.start.fullmoves;
    let white = this.start.turn === 'white';
    this.moves.forEach((m, i) => {
      if (white) out.push(`${number}. ${m.san}`);
      else out.push(i === 0 ? `${number}... ${m.san}` : m.san);
      if (!white) number++;
      white = !white;
    });
    return out.join(' ');
  }
}

function repetitionKey(pos) {
  return makeFen(pos.toSetup()).split(' ').slice(0, 4).join(' ');
}

// A game from PGN text: the main line of the first game, every move checked. Gives
// { game } or { error }.
export function gameFromPgn(text) {
  const games = parsePgn(text);
  if (!games.length) return { error: 'Bad PGN: no game found.' };
  const parsed = games[0];
  const start = startingPosition(parsed.headers);
  if (start.isErr) return { error: `Bad PGN: the FEN header is wrong (${explain(start.error)}).` };
  const game = new Game(makeFen(start.value.toSetup()));
  let ply = 0;
  for (const node of parsed.moves.mainline()) {
    const move = parseSan(game.pos, node.san);
    ply++;
    if (!move) {
      const number = Math.ceil(ply / 2);
      return { error: `Bad PGN: move ${number} "${node.san}" is not legal there.` };
    }
    game.play(engineUci(game.pos, move));
  }
  if (!game.moves.length && !parsed.headers.has('FEN')) return { error: 'Neither a FEN nor a PGN with moves.' };
  return { game };
}

// FEN or PGN pasted in: a FEN when it reads as one, else PGN.
export function gameFromText(text) {
  const trimmed = text.trim();
  if (!trimmed) return { error: 'Paste a FEN or a PGN first.' };
  const firstField = trimmed.split(/\s+/)[0];
  if (!trimmed.startsWith('[') && firstField.includes('/')) {
    const { pos, error } = positionFromFen(trimmed);
    if (error) return { error };
    return { game: new Game(makeFen(pos.toSetup())) };
  }
  return gameFromPgn(trimmed);
}
