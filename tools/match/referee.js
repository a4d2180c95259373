#!/usr/bin/env node
// Judges one game at a time with chess.js, an implementation of the rules that shares no
// code with the engine. One JSON request per line on stdin, one JSON answer per line on stdout:
//   {"op":"new","fen":F?}              -> {"ok":true,"fen":F,"turn":"w"}
//   {"op":"play","move":M,"san":bool}  -> {"ok":true,"uci":..,"san":..,"fen":..,"turn":..,"end":E}
//                                      or {"ok":false,"fen":..,"error":..}
//   {"op":"legal"}                     -> {"ok":true,"moves":[uci...]}
// M is coordinate notation (e2e4, e7e8q, castling as the king's move); with "san":true a
// move in standard algebraic notation is accepted too (for opening lines). E is null or
// {"result":"1-0"|"0-1"|"1/2-1/2","reason":...}.
'use strict';
const { Chess } = require('chess.js');
const readline = require('readline');

let game = new Chess();

function legalMoves() {
  // lan is from-square, to-square and the lower-case promotion letter: exactly UCI.
  return game.moves({ verbose: true }).map((m) => m.lan);
}

function ending() {
  if (game.isCheckmate()) return { result: game.turn() === 'w' ? '0-1' : '1-0', reason: 'checkmate' };
  if (game.isStalemate()) return { result: '1/2-1/2', reason: 'stalemate' };
  if (game.isInsufficientMaterial()) return { result: '1/2-1/2', reason: 'insufficient material' };
  if (game.isThreefoldRepetition()) return { result: '1/2-1/2', reason: 'threefold repetition' };
  if (game.isDrawByFiftyMoves()) return { result: '1/2-1/2', reason: 'fifty-move rule' };
  return null;
}

function play(request) {
  const token = String(request.move || '');
  const verbose = game.moves({ verbose: true });
  let chosen = verbose.find((m) => m.lan === token);
  if (!chosen && request.san) chosen = verbose.find((m) => m.san === token || m.san.replace(/[+#]$/, '') === token);
  if (!chosen) return { ok: false, fen: game.fen(), error: `illegal move "${token}"` };
  const done = game.move({ from: chosen.from, to: chosen.to, promotion: chosen.promotion });
  return { ok: true, uci: done.lan, san: done.san, fen: game.fen(), turn: game.turn(), end: ending() };
}

function answer(request) {
  switch (request.op) {
    case 'new':
      try {
        game = request.fen ? new Chess(request.fen) : new Chess();
      } catch (e) {
        return { ok: false, error: `bad FEN: ${e.message}` };
      }
      return { ok: true, fen: game.fen(), turn: game.turn(), end: ending() };
    case 'play':
      return play(request);
    case 'legal':
      return { ok: true, moves: legalMoves() };
    default:
      return { ok: false, error: `unknown op ${request.op}` };
  }
}

const input = readline.createInterface({ input: process.stdin, terminal: false });
input.on('line', (line) => {
  if (!line.trim()) return;
  let reply;
  try {
    reply = answer(JSON.parse(line));
  } catch (e) {
    reply = { ok: false, error: String(e && e.message ? e.message : e) };
  }
  process.stdout.write(JSON.stringify(reply) + '\n');
});
