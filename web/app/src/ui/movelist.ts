// The moves of the game: the main line in bold, variations in brackets after the move they
// replace. Every move is a span with its node's id; the list scrolls to the current move.
import { moveNumber, type Game, type GameNode, type MoveNode } from '../game/game.ts';
import type { Mark } from '../analysis/review.ts';
import { draw, h, type VNode } from './view.ts';

const GLYPHS: Record<Mark, string> = { inaccuracy: '?!', mistake: '?', blunder: '??' };

export function renderMoveList(container: HTMLElement, game: Game, marks: Map<number, Mark> = new Map()): void {
  draw(container, h('div#moves', { attrs: { 'aria-label': 'moves', tabindex: '0' } },
    line(game.root.children[0], true, marks, game.node)));
  keepInView(container, container.querySelector<HTMLElement>('.move.current'));
}

function line(start: GameNode | undefined, opensLine: boolean, marks: Map<number, Mark>, current: GameNode): (VNode | string)[] {
  const out: (VNode | string)[] = [];
  for (let at = start; at; at = at.children[0]) {
    const node = at as MoveNode;
    const number = moveNumber(node, opensLine);
    // A number stays on the line of its move.
    if (number) out.push(h('span.number', number), '\u00a0');
    const mark = marks.get(node.id);
    const classes: Record<string, boolean> = { current: node === current };
    if (mark) classes[mark] = true;
    out.push(h('span.move', { class: classes, dataset: { id: String(node.id) } },
      mark ? [node.move.san, h('span.glyph', GLYPHS[mark])] : node.move.san), ' ');
    opensLine = false;
    const siblings = node.parent.children;
    if (siblings[0] === node && siblings.length > 1) {
      for (const variation of siblings.slice(1)) out.push(h('span.variation', line(variation, true, marks, current)), ' ');
      opensLine = true;
    }
  }
  return out;
}

// Scrolls the list, never the page, so that the current move shows whole.
function keepInView(container: HTMLElement, element: HTMLElement | null): void {
  if (!element) {
    container.scrollTop = 0;
    return;
  }
  const box = container.getBoundingClientRect();
  const rect = element.getBoundingClientRect();
  if (rect.bottom > box.bottom) container.scrollTop += rect.bottom - box.bottom + 4;
  else if (rect.top < box.top) container.scrollTop -= box.top - rect.top + 4;
}
