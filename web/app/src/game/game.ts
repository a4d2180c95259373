// The game on the board: a start position and the moves played from it, with the rules
// (legality, SAN, FEN, PGN, the end of the game) from the rules library.
import { Chess, castlingSide, normalizeMove, type Position } from 'chessops/chess';
import { makeFen, parseFen, INITIAL_FEN } from 'chessops/fen';
import { makeSan, parseSan } from 'chessops/san';
import { parsePgn, startingPosition, makePgn, defaultGame, makeOutcome, ChildNode, type Node as PgnNode, type PgnNodeData } from 'chessops/pgn';
import { parseUci, makeSquare, kingCastlesTo, roleToChar } from 'chessops/util';
import type { Color, NormalMove, SquareName } from 'chessops/types';
import { chessgroundDests } from 'chessops/compat';

export { INITIAL_FEN };
export type { Chess, Color, Position };

// A move as the page keeps it: coordinates for the engine and the board, SAN for people.
export interface MoveRecord {
  uci: string;
  san: string;
  from: SquareName;
  to: SquareName;
  capture: boolean;
}

export interface Outcome {
  winner: Color | null;
  reason: string;
}

export interface LineMove {
  uci: string;
  san: string;
  label: string;
}

type Result<T> = { error: string; game?: undefined; pos?: undefined } | ({ error?: undefined } & T);

const FEN_ERRORS: Record<string, string> = {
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

function explain(error: { message?: string } | undefined): string {
  return FEN_ERRORS[error?.message ?? ''] ?? String(error?.message ?? error);
}

// The position of a FEN, or an error text.
export function positionFromFen(text: string): Result<{ pos: Chess }> {
  const setup = parseFen(text.trim());
  if (setup.isErr) return { error: `Bad FEN: ${explain(setup.error)}.` };
  const pos = Chess.fromSetup(setup.value);
  if (pos.isErr) return { error: `Bad FEN: ${explain(pos.error)}.` };
  return { pos: pos.value };
}

// The engine's text for a move: castling as the king's two-square step, as UCI has it.
export function engineUci(pos: Position, move: NormalMove): string {
  const side = castlingSide(pos, move);
  const to = side ? kingCastlesTo(pos.turn, side) : move.to;
  return makeSquare(move.from) + makeSquare(to) + (move.promotion ? roleToChar(move.promotion) : '');
}

// A node of the game tree: the root holds the start position, every other node one move
// ({ uci, san, from, to }) and the position after it. The first child continues the line;
// the others are variations.
let nodeCount = 0;

export class GameNode {
  readonly children: GameNode[] = [];
  readonly id: number;
  readonly ply: number;

  constructor(readonly parent: GameNode | null, readonly move: MoveRecord | null, readonly pos: Chess) {
    this.id = parent ? ++nodeCount : 0;
    this.ply = parent ? parent.ply + 1 : 0;
  }
}

// A node below the root: it has a move and a parent.
export type MoveNode = GameNode & { parent: GameNode; move: MoveRecord };

// Headers a PGN always carries first, in this order.
const HEADER_ORDER = ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result'];

export class Game {
  start!: Chess;
  startFen!: string;
  root!: GameNode;
  node!: GameNode; // where the board is
  headers = new Map<string, string>(); // as a loaded PGN had them, and the page's own

  constructor(fen = INITIAL_FEN) {
    this.reset(fen);
  }

  reset(fen = INITIAL_FEN): void {
    const result = positionFromFen(fen);
    if (result.error !== undefined) throw new Error(result.error);
    this.start = result.pos;
    this.startFen = makeFen(result.pos.toSetup());
    this.root = new GameNode(null, null, result.pos);
    this.node = this.root;
    this.headers = new Map();
  }

  get pos(): Chess {
    return this.node.pos;
  }

  get fen(): string {
    return makeFen(this.pos.toSetup());
  }

  // The nodes from the root's first move to the current node.
  get path(): MoveNode[] {
    const out: MoveNode[] = [];
    for (let n = this.node; n.parent; n = n.parent) out.push(n as MoveNode);
    return out.reverse();
  }

  // The moves from the start position to the board's position.
  get moves(): MoveRecord[] {
    return this.path.map(n => n.move);
  }

  // The main line, from the root along the first children.
  get mainline(): MoveNode[] {
    const out: MoveNode[] = [];
    for (let n: GameNode | undefined = this.root.children[0]; n; n = n.children[0]) out.push(n as MoveNode);
    return out;
  }

  // Plays a move given as the engine or the board writes it ("e2e4", "e7e8q", "e1g1" or
  // "e1h1" for castling) from the current node: into the existing child when it is one,
  // else as a new line (a variation when the node has a continuation already). Returns the
  // move, or null when it is not legal here.
  play(uci: string): MoveRecord | null {
    const raw = parseUci(uci);
    if (!raw || !('from' in raw)) return null;
    const pos = this.pos;
    const move = normalizeMove(pos, raw) as NormalMove;
    if (!pos.isLegal(move)) return null;
    const record: MoveRecord = { uci: engineUci(pos, move), san: makeSan(pos, move), from: makeSquare(raw.from), to: makeSquare(raw.to),
      capture: pos.board.occupied.has(move.to) || (pos.board.get(move.from)?.role === 'pawn' && move.to === pos.epSquare) };
    const known = this.node.children.find(child => child.move?.uci === record.uci);
    if (known) {
      this.node = known;
      return known.move;
    }
    const next = pos.clone();
    next.play(move);
    const node = new GameNode(this.node, record, next);
    this.node.children.push(node);
    this.node = node;
    return record;
  }

  // Takes the last move back out of the game: the board goes to the position before it.
  takeBack(): boolean {
    const node = this.node;
    if (!node.parent) return false;
    node.parent.children.splice(node.parent.children.indexOf(node), 1);
    this.node = node.parent;
    return true;
  }

  // Walking the game without changing it.
  goTo(node: GameNode): void {
    this.node = node;
  }

  back(): boolean {
    if (!this.node.parent) return false;
    this.node = this.node.parent;
    return true;
  }

  forward(): boolean {
    if (!this.node.children.length) return false;
    this.node = this.node.children[0];
    return true;
  }

  find(id: number): GameNode | null {
    const stack = [this.root];
    while (stack.length) {
      const n = stack.pop()!;
      if (n.id === id) return n;
      stack.push(...n.children);
    }
    return null;
  }

  // The moves up to the current node as a game of their own, variations and later moves
  // left out.
  lineToHere(): Game {
    const game = new Game(this.startFen);
    for (const move of this.moves) game.play(move.uci);
    return game;
  }

  // The UCI position command for the engine.
  positionCommand(node: GameNode = this.node): string {
    const moves: string[] = [];
    for (let n = node; n.parent; n = n.parent) moves.push(n.move!.uci);
    return `position fen ${this.startFen}` + (moves.length ? ` moves ${moves.reverse().join(' ')}` : '');
  }

  dests(): Map<SquareName, SquareName[]> {
    return chessgroundDests(this.pos);
  }

  // Whether a move from the board needs a promotion piece.
  isPromotion(from: string, to: string): boolean {
    const move = parseUci(from + to);
    const piece = move && 'from' in move ? this.pos.board.get(move.from) : undefined;
    return piece?.role === 'pawn' && (to[1] === '8' || to[1] === '1');
  }

  // The end of the game at a node, or null: the rules library decides mate, stalemate and
  // material; repetition and the fifty-move rule are counted here.
  outcome(node: GameNode = this.node): Outcome | null {
    const pos = node.pos;
    if (pos.isCheckmate()) return { winner: pos.turn === 'white' ? 'black' : 'white', reason: 'checkmate' };
    if (pos.isStalemate()) return { winner: null, reason: 'stalemate' };
    if (pos.isInsufficientMaterial()) return { winner: null, reason: 'insufficient material' };
    if (pos.halfmoves >= 100) return { winner: null, reason: 'fifty-move rule' };
    const key = positionKey(pos);
    let seen = 0;
    for (let n: GameNode | null = node; n; n = n.parent) if (positionKey(n.pos) === key) seen++;
    if (seen >= 3) return { winner: null, reason: 'threefold repetition' };
    return null;
  }

  // SAN of an engine line from a position (the current one by default), as [{ uci, san,
  // label }]; stops at the first move that is not legal.
  lineMoves(pv: string[], from: Chess = this.pos): LineMove[] {
    const pos = from.clone();
    const out: LineMove[] = [];
    for (const uci of pv) {
      const raw = parseUci(uci);
      if (!raw || !('from' in raw)) break;
      const move = normalizeMove(pos, raw) as NormalMove;
      if (!pos.isLegal(move)) break;
      const number = pos.turn === 'white' ? `${pos.fullmoves}. ` : out.length === 0 ? `${pos.fullmoves}... ` : '';
      const san = makeSan(pos, move);
      out.push({ uci: engineUci(pos, move), san, label: number + san });
      pos.play(move);
    }
    return out;
  }

  lineSan(pv: string[]): string {
    return this.lineMoves(pv).map(m => m.label).join(' ');
  }

  // The game as PGN with its variations. Headers: the loaded game's, then `extra` (the
  // page's: players, date, result, time control, opening), the start position in FEN when
  // it is not the usual one, and the result from the end of the main line when no one set it.
  pgn(extra: Record<string, string | undefined> = {}): string {
    const headers = new Map(this.headers);
    for (const [name, value] of Object.entries(extra)) if (value !== undefined && value !== null) headers.set(name, String(value));
    if (this.startFen !== INITIAL_FEN) {
      headers.set('SetUp', '1');
      headers.set('FEN', this.startFen);
    } else {
      headers.delete('SetUp');
      headers.delete('FEN');
    }
    if (!headers.has('Result')) {
      const end = this.mainline.at(-1) ?? this.root;
      const outcome = this.outcome(end);
      headers.set('Result', makeOutcome(outcome ? { winner: outcome.winner ?? undefined } : undefined));
    }
    const ordered = new Map<string, string>();
    for (const name of HEADER_ORDER) ordered.set(name, headers.get(name) ?? (name === 'Result' ? '*' : '?'));
    for (const [name, value] of headers) if (!ordered.has(name)) ordered.set(name, value);
    const record = defaultGame<PgnNodeData>(() => ordered);
    const copy = (from: GameNode, to: PgnNode<PgnNodeData>) => {
      for (const child of from.children) {
        const node = new ChildNode<PgnNodeData>({ san: child.move!.san });
        to.children.push(node);
        copy(child, node);
      }
    };
    copy(this.root, record.moves);
    return makePgn(record);
  }

  // The main line as text: "1. e4 e5 2. Nf3".
  moveListText(): string {
    return this.mainline.map((n, i) => moveLabel(n, i === 0)).join(' ');
  }
}

// "12." before a white move, "12..." before a black move that opens a line.
export function moveNumber(node: MoveNode, opensLine: boolean): string {
  const pos = node.parent.pos;
  if (pos.turn === 'white') return `${pos.fullmoves}.`;
  return opensLine ? `${pos.fullmoves}...` : '';
}

function moveLabel(node: MoveNode, opensLine: boolean): string {
  const number = moveNumber(node, opensLine);
  return number ? `${number} ${node.move.san}` : node.move.san;
}

// A position without its move counters (FEN's first four fields): what repetitions and
// opening names are keyed by.
export function positionKey(pos: Position): string {
  return makeFen(pos.toSetup()).split(' ').slice(0, 4).join(' ');
}

// A game from PGN text: the first game with its headers and variations, every move
// checked. Gives { game } or { error }.
export function gameFromPgn(text: string): Result<{ game: Game }> {
  const games = parsePgn(text, () => new Map<string, string>());
  if (!games.length) return { error: 'Bad PGN: no game found.' };
  const parsed = games[0];
  const start = startingPosition(parsed.headers);
  if (start.isErr) return { error: `Bad PGN: the FEN header is wrong (${explain(start.error)}).` };
  const game = new Game(makeFen(start.value.toSetup()));
  // What the PGN leaves open ('?', a result '*') the page fills in when it writes the game.
  for (const [name, value] of parsed.headers)
    if (!/^[?.]*$/.test(value) && !(name === 'Result' && value === '*') && name !== 'FEN' && name !== 'SetUp') game.headers.set(name, value);
  const error = addLines(game, parsed.moves);
  if (error) return { error };
  game.goTo(game.mainline.at(-1) ?? game.root);
  if (!game.root.children.length && !parsed.headers.has('FEN')) return { error: 'Neither a FEN nor a PGN with moves.' };
  return { game };
}

// The PGN's moves below `from` into the game from its current node, main line first.
function addLines(game: Game, from: PgnNode<PgnNodeData>): string | null {
  const here = game.node;
  for (const child of from.children) {
    game.goTo(here);
    const move = parseSan(game.pos, child.data.san);
    if (!move) {
      return `Bad PGN: move ${here.pos.fullmoves} "${child.data.san}" is not legal there.`;
    }
    game.play(engineUci(game.pos, move as NormalMove));
    const error = addLines(game, child);
    if (error) return error;
  }
  game.goTo(here);
  return null;
}

// FEN or PGN pasted in: a FEN when it reads as one, else PGN.
export function gameFromText(text: string): Result<{ game: Game }> {
  const trimmed = text.trim();
  if (!trimmed) return { error: 'Paste a FEN or a PGN first.' };
  const firstField = trimmed.split(/\s+/)[0];
  if (!trimmed.startsWith('[') && firstField.includes('/')) {
    const result = positionFromFen(trimmed);
    if (result.error !== undefined) return { error: result.error };
    return { game: new Game(makeFen(result.pos.toSetup())) };
  }
  return gameFromPgn(trimmed);
}
