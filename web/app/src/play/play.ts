// A game against the engine: its level and clock, the engine's moves, resigning and draw
// offers, the players' bars with their clocks, and the question before a game is thrown away.
import { app, colorName, other, type TimeControl } from '../app.ts';
import { button, el, input, select } from '../dom.ts';
import { stopReview } from '../analysis/review_view.ts';
import type { Outcome } from '../game/game.ts';
import { pgnDate, siteName } from '../files/files.ts';
import { confirmAction } from '../ui/confirm.ts';
import { playSound } from '../ui/sound.ts';
import { GameClock, formatClock } from './clock.ts';
import { levelsFor, type Level } from './levels.ts';

// Without a clock the engine takes this long for a move.
const UNTIMED_GO = 'go movetime 2000';

// The levels the engine offers, into the level list; the choice kept where it can be.
export function fillLevels(): void {
  app.levels = levelsFor(app.host.option('UCI_Elo'));
  const list = select('level');
  const chosen = list.value || localStorage.getItem('tavrik-level');
  list.replaceChildren(...app.levels.map(level => new Option(level.label, String(level.index))));
  const wanted = app.levels.find(level => String(level.index) === chosen);
  list.value = String((wanted ?? app.levels[Math.min(2, app.levels.length - 1)]).index);
}

function chosenLevel(): Level {
  return app.levels.find(level => String(level.index) === select('level').value) ?? app.levels[app.levels.length - 1];
}

function chosenTimeControl(): TimeControl | null {
  const id = select('time-control').value;
  if (id === 'none') return null;
  if (id === 'custom') {
    const minutes = Math.max(0.25, Number(input('tc-minutes').value) || 1);
    return { base: Math.round(minutes * 60), increment: Math.max(0, Math.round(Number(input('tc-increment').value) || 0)) };
  }
  const [base, increment] = id.split('+').map(Number);
  return { base, increment };
}

export function gameInProgress(): boolean {
  return Boolean(app.play && !app.play.over && app.game.mainline.length > app.play.startPly);
}

// Asks before a game in progress is thrown away; true when it may go.
export async function mayDiscardGame(): Promise<boolean> {
  if (!gameInProgress()) return true;
  return confirmAction('A game is in progress. Throw it away?', 'Throw the game away', 'Keep playing');
}

export function leaveGame(): void {
  app.play = null;
  stopReview();
  app.review = null;
  app.generation++;
  app.host.cancel();
  el('play-message').textContent = '';
}

// A game from the board's position, the moves up to it kept (later ones and variations go).
export async function startGame(): Promise<void> {
  if (!await mayDiscardGame()) return;
  stopReview();
  app.host.cancel();
  const game = app.game = app.game.lineToHere();
  const tc = chosenTimeControl();
  const level = chosenLevel();
  localStorage.setItem('tavrik-level', String(level.index));
  const side = select('side').value;
  const human = side === 'random' ? (Math.random() < 0.5 ? 'white' : 'black') : side === 'black' ? 'black' : 'white';
  const engineName = `${app.host.name || 'Tavrik'}${level.elo ? `, ${level.label}` : ''}`;
  const play = app.play = {
    human, level, tc, over: null, engineScore: null, startPly: game.node.ply, premoved: false,
    clock: tc ? new GameClock(tc.base * 1000, tc.increment * 1000) : null,
    names: { white: human === 'white' ? 'You' : engineName, black: human === 'black' ? 'You' : engineName },
  };
  game.headers = new Map([['Event', `Game against ${app.host.name || 'Tavrik'}`], ['Site', siteName()], ['Date', pgnDate()],
    ['Round', '-'], ['White', play.names.white], ['Black', play.names.black], ['TimeControl', tc ? `${tc.base}+${tc.increment}` : '-']]);
  if (level.elo) game.headers.set(human === 'white' ? 'BlackElo' : 'WhiteElo', String(level.elo));
  app.analysing = false;
  app.analysis = null;
  app.review = null;
  el('play-message').textContent = '';
  play.clock?.start(game.pos.turn);
  if (app.orientation !== human) {
    app.orientation = human;
    app.board.set({ orientation: human });
  }
  // On a phone the buttons are below the board: the board and both clocks come into view.
  const top = el('board-side').getBoundingClientRect().top;
  if (top < 0 || top > window.innerHeight / 2) el('board-side').scrollIntoView({ block: 'start' });
  app.generation++;
  const outcome = game.outcome();
  if (outcome) endGame(outcome);
  else if (game.pos.turn !== human) engineMove();
  app.render();
}

function engineMove(): void {
  const play = app.play!;
  const { game, host } = app;
  const asked = app.generation;
  const { clock, tc, level } = play;
  host.setOption('MultiPV', '1');
  host.setOption('UCI_LimitStrength', level.elo ? 'true' : 'false');
  if (level.elo) host.setOption('UCI_Elo', String(level.elo));
  const go = tc && clock ? `go wtime ${Math.round(clock.remaining('white'))} btime ${Math.round(clock.remaining('black'))}`
    + ` winc ${tc.increment * 1000} binc ${tc.increment * 1000}` : UNTIMED_GO;
  host.go(game.positionCommand(), go, {
    onInfo: info => {
      if (asked === app.generation && info.score && info.pv && (info.multipv ?? 1) === 1) play.engineScore = info.score;
    },
    onBest: uci => {
      if (asked !== app.generation || app.play !== play || play.over) return;
      const move = app.game.play(uci);
      if (!move) return endGame({ winner: play.human, reason: `the engine sent an illegal move, ${uci}` });
      playSound(move.capture ? 'capture' : 'move');
      afterGameMove();
      app.render();
      // A move the player made while the engine thought.
      play.premoved = true;
      app.board.playPremove();
      play.premoved = false;
    },
  });
}

// The engine's move again, after the engine restarted or its settings changed.
export function resumeGame(): void {
  if (app.play && !app.play.over && app.game.pos.turn !== app.play.human) engineMove();
}

// After either side's move: the clocks, the end of the game or the engine's turn.
export function afterGameMove(): void {
  const play = app.play!;
  app.generation++;
  play.clock?.moved(other(app.game.pos.turn));
  const outcome = app.game.outcome();
  if (outcome) endGame(outcome);
  else if (app.game.pos.turn !== play.human) engineMove();
}

function endGame(outcome: Outcome): void {
  const play = app.play!;
  play.over = outcome;
  play.clock?.stop();
  app.generation++;
  app.host.cancel();
  app.game.headers.set('Result', outcome.winner ? (outcome.winner === 'white' ? '1-0' : '0-1') : '1/2-1/2');
  app.game.headers.set('Termination', outcome.reason);
  app.board.cancelPremove();
  app.render();
}

export function resign(): void {
  const play = app.play;
  if (!play || play.over) return;
  endGame({ winner: other(play.human), reason: `${colorName(play.human)} resigned` });
}

// The engine takes a draw when its own last evaluation says a draw or worse for it.
export function offerDraw(): void {
  const play = app.play;
  if (!play || play.over) return;
  const score = play.engineScore;
  const accepts = score && (score.mate !== undefined ? score.mate < 0 : score.cp <= 0);
  if (accepts) endGame({ winner: null, reason: 'agreed' });
  else el('play-message').textContent = 'The engine declines the draw.';
}

// Back to the player's own move: one move if the engine is thinking, two otherwise.
export function takeBackInGame(): void {
  const play = app.play!;
  const { game } = app;
  game.goTo(game.mainline[game.mainline.length - 1] ?? game.root);
  const count = Math.min(game.pos.turn === play.human ? 2 : 1, game.node.ply - play.startPly);
  if (count <= 0) return;
  app.host.cancel();
  app.generation++;
  for (let i = 0; i < count; i++) game.takeBack();
  if (play.over) {
    play.over = null;
    game.headers.delete('Result');
    game.headers.delete('Termination');
  }
  play.clock?.switchTo(game.pos.turn);
  if (game.pos.turn !== play.human) engineMove();
  app.render();
}

// The players' bars above and below the board, each with its player's clock.
export function renderPlay(): void {
  const { play, orientation } = app;
  const sides = { top: other(orientation), bottom: orientation };
  for (const [where, color] of Object.entries(sides)) {
    const bar = el(`bar-${where}`);
    const clock = el(`clock-${color}`);
    if (clock.parentElement !== bar) bar.append(clock);
    bar.querySelector('.who')!.textContent = play ? `${play.names[color]} (${colorName(color)})` : colorName(color);
  }
  button('resign').disabled = button('offer-draw').disabled = !play || Boolean(play.over);
  el('play').classList.toggle('running', Boolean(play && !play.over));
  renderClocks();
}

function renderClocks(): void {
  const clock = app.play?.clock;
  for (const color of ['white', 'black'] as const) {
    const element = el(`clock-${color}`);
    const left = clock ? clock.remaining(color) : 0;
    element.querySelector('.time')!.textContent = clock ? formatClock(left) : '–';
    element.classList.toggle('off', !clock);
    element.classList.toggle('running', clock?.running === color);
    element.classList.toggle('low', clock?.running === color && left < 10000);
  }
}

// Ten times a second: the clocks, and a flag that fell.
export function tick(): void {
  const play = app.play;
  if (!play || play.over || !play.clock) return;
  const turn = app.game.pos.turn;
  if (play.clock.remaining(turn) <= 0) return endGame({ winner: other(turn), reason: `${colorName(turn)} ran out of time` });
  renderClocks();
}
