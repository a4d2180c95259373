// The board: chessground drawing the game's position, the player's moves, the choice of
// piece for a promotion, premoves during a game.
import { Chessground } from '@lichess-org/chessground';
import type { Key } from '@lichess-org/chessground/types';
import { app, other } from '../app.ts';
import { el } from '../dom.ts';
import { afterGameMove } from '../play/play.ts';
import { playSound } from '../ui/sound.ts';

export function createBoard(): void {
  app.board = Chessground(el('cg'), {
    movable: { free: false, showDests: true, events: { after: (from, to) => onBoardMove(from, to) } },
    premovable: { enabled: true },
    animation: { duration: 150 },
    drawable: { enabled: true },
  });
}

function onBoardMove(from: Key, to: Key): void {
  const { play, game } = app;
  if (play && (play.over || game.pos.turn !== play.human)) return app.render();
  if (game.isPromotion(from, to)) {
    // A premove promotes to a queen; a move on the board asks.
    if (play?.premoved) return humanMove(from + to + 'q');
    return askPromotion(from, to);
  }
  humanMove(from + to);
}

const PIECES = { white: ['♕', '♘', '♖', '♗'], black: ['♛', '♞', '♜', '♝'] };
const NAMES = ['queen', 'knight', 'rook', 'bishop'];

// The four pieces over the promotion square's file, from the edge the pawn reached.
function askPromotion(from: string, to: string): void {
  const choice = el('promotion-choice');
  const color = app.game.pos.turn;
  const file = to.charCodeAt(0) - 97;
  const atTop = app.orientation === color;
  choice.style.left = `${(app.orientation === 'white' ? file : 7 - file) * 12.5}%`;
  choice.style.top = atTop ? '0' : 'auto';
  choice.style.bottom = atTop ? 'auto' : '0';
  choice.replaceChildren(...PIECES[color].map((glyph, i) => {
    const pick = document.createElement('button');
    pick.textContent = glyph;
    pick.dataset.piece = 'qnrb'[i];
    pick.setAttribute('aria-label', `promote to a ${NAMES[i]}`);
    pick.onclick = () => {
      choice.hidden = true;
      app.pendingPromotion = null;
      humanMove(from + to + 'qnrb'[i]);
    };
    return pick;
  }));
  app.pendingPromotion = { from, to };
  choice.hidden = false;
}

export function cancelPromotion(): void {
  app.pendingPromotion = null;
  el('promotion-choice').hidden = true;
}

function humanMove(uci: string): void {
  const move = app.game.play(uci);
  if (!move) return app.render();
  playSound(move.capture ? 'capture' : 'move');
  if (app.play) {
    afterGameMove();
    app.render();
  } else {
    app.positionChanged();
  }
}

export function flip(): void {
  app.orientation = other(app.orientation);
  app.board.set({ orientation: app.orientation });
  app.render();
}

export function renderBoard(): void {
  const { game, play, board } = app;
  const pos = game.pos;
  const atEnd = !play || game.node === (game.mainline[game.mainline.length - 1] ?? game.root);
  const humanMoves = !play || (!play.over && pos.turn === play.human && atEnd);
  const last = game.node.move;
  board.set({
    fen: game.fen,
    turnColor: pos.turn,
    check: pos.isCheck() ? pos.turn : false,
    lastMove: last ? [last.from, last.to] : undefined,
    movable: {
      color: play && !play.over ? play.human : humanMoves ? pos.turn : undefined,
      dests: humanMoves ? game.dests() : new Map(),
    },
    premovable: { enabled: Boolean(play && !play.over) },
  });
}
