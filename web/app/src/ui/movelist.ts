// The moves of the game as text: the main line in bold, variations in brackets after the
// move they replace. Every move is a button-like span with its node's id.
import { moveNumber, type Game, type GameNode, type MoveNode } from '../game/game.ts';
import type { Mark } from '../analysis/review.ts';
import { span } from '../dom.ts';

const GLYPHS: Record<Mark, string> = { inaccuracy: '?!', mistake: '?', blunder: '??' };

export function renderMoveList(container: HTMLElement, game: Game, marks: Map<number, Mark> = new Map()): void {
  const fragment = document.createDocumentFragment();
  line(fragment, game.root.children[0], true, 0, marks);
  container.replaceChildren(fragment);
  const current = container.querySelector<HTMLElement>(`[data-id="${game.node.id}"]`);
  for (const element of container.querySelectorAll('.current')) element.classList.remove('current');
  current?.classList.add('current');
  keepInView(container, current);
}

function line(into: ParentNode, start: GameNode | undefined, opensLine: boolean, depth: number, marks: Map<number, Mark>): void {
  for (let at = start; at; at = at.children[0]) {
    const node = at as MoveNode;
    const number = moveNumber(node, opensLine);
    if (number) into.append(span('number', number), '\u00a0');
    const move = span('move', node.move.san);
    move.dataset.id = String(node.id);
    const mark = marks.get(node.id);
    if (mark) {
      move.classList.add(mark);
      move.append(span('glyph', GLYPHS[mark]));
    }
    into.append(move, ' ');
    opensLine = false;
    const siblings = node.parent.children;
    if (siblings[0] === node && siblings.length > 1) {
      for (const variation of siblings.slice(1)) {
        const box = span('variation', '');
        box.dataset.depth = String(depth + 1);
        line(box, variation, true, depth + 1, marks);
        into.append(box, ' ');
      }
      opensLine = true;
    }
  }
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
