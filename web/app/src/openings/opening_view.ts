// The opening of the board's position, above the move list. The table is a file of its own
// (openings.tsv.gz, 58 kB), fetched the first time the board leaves the usual start, so the
// page's first load stays as small as it was.
import { app } from '../app.ts';
import { el } from '../dom.ts';
import { INITIAL_FEN } from '../game/game.ts';
import { draw, h } from '../ui/view.ts';
import { OpeningTable } from './openings.ts';

let table: OpeningTable | null = null;
let loading: Promise<OpeningTable | null> | null = null;

// The table, fetched once; null when it cannot be had (the page then names no openings, and
// the next call tries again).
export function loadOpenings(): Promise<OpeningTable | null> {
  loading ??= fetch('openings.tsv.gz')
    .then(response => {
      if (!response.ok) throw new Error(`openings.tsv.gz: ${response.status}`);
      return response.arrayBuffer();
    })
    .then(unzip)
    .then(text => {
      table = new OpeningTable(text);
      app.render();
      return table;
    })
    .catch(() => {
      loading = null;
      return null;
    });
  return loading;
}

// A server that marks .gz files as gzip-encoded has the browser unzip them already.
function unzip(bytes: ArrayBuffer): Promise<string> {
  const head = new Uint8Array(bytes, 0, 2);
  if (head[0] !== 0x1f || head[1] !== 0x8b) return Promise.resolve(new TextDecoder().decode(bytes));
  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).text();
}

export function renderOpening(): void {
  const { game } = app;
  if (!table && (game.node.parent || game.startFen !== INITIAL_FEN)) void loadOpenings();
  const opening = table?.at(game.node);
  draw(el('opening'), h('div#opening', { attrs: { title: 'the opening: the last named position of the line to the board' } },
    opening ? [h('span.eco', opening.eco), ' ', opening.name] : []));
}
