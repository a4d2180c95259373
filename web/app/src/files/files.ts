// FEN and PGN in and out: pasted text, the clipboard, a file.
import { app } from '../app.ts';
import { el } from '../dom.ts';
import { gameFromText } from '../game/game.ts';
import { leaveGame, mayDiscardGame } from '../play/play.ts';
import { loadOpenings } from '../openings/opening_view.ts';

export function siteName(): string {
  return location.protocol === 'file:' ? 'Tavrik page' : `${location.origin}${location.pathname}`;
}

// Today as PGN writes dates.
export function pgnDate(date = new Date()): string {
  return `${date.getFullYear()}.${String(date.getMonth() + 1).padStart(2, '0')}.${String(date.getDate()).padStart(2, '0')}`;
}

function say(text: string, ok: boolean): void {
  const message = el('load-message');
  message.textContent = text;
  message.className = ok ? 'ok' : 'error';
}

export async function loadText(): Promise<void> {
  const result = gameFromText(el<HTMLTextAreaElement>('load-text').value);
  if (result.error !== undefined) return say(result.error, false);
  if (!await mayDiscardGame()) return;
  const count = result.game.mainline.length;
  say(count ? `Loaded a game of ${count} half-moves.` : 'Loaded the position.', true);
  leaveGame();
  app.game = result.game;
  app.positionChanged();
}

// The game as PGN: what it has of its own, the event, place, date and opening filled in.
export async function pgnText(): Promise<string> {
  const { game } = app;
  const openings = await loadOpenings();
  return game.pgn({
    Event: game.headers.has('Event') ? undefined : 'Analysis',
    Site: game.headers.has('Site') ? undefined : siteName(),
    Date: game.headers.has('Date') ? undefined : pgnDate(),
    ...openings?.headers(game),
  });
}

export async function copyText(text: string, what: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    say(`The ${what} is on the clipboard.`, true);
  } catch {
    // No clipboard (an insecure page, a refusal): the text goes into the box to copy by hand.
    el<HTMLTextAreaElement>('load-text').value = text;
    say(`The clipboard is not available here: the ${what} is in the box.`, false);
  }
}

export async function downloadPgn(): Promise<void> {
  const text = await pgnText();
  const headers = app.game.headers;
  const name = `${headers.get('White') ?? 'white'}-${headers.get('Black') ?? 'black'}-${(headers.get('Date') ?? 'game').replaceAll('.', '-')}.pgn`
    .replace(/[^\w.-]+/g, '_');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  say(`Saved ${name}.`, true);
}
