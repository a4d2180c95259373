// Opening names: the ECO code and name of a position, looked up by the position itself (so
// another move order finds the same name), and of a line as its deepest named position.
import { positionKey, type Game, type GameNode } from '../game/game.ts';

export interface Opening {
  eco: string;
  name: string;
}

export class OpeningTable {
  private readonly byKey = new Map<string, Opening>();
  private readonly cache = new WeakMap<GameNode, Opening | null>();

  // The text build_table.mjs writes: "EPD<tab>ECO<tab>name" lines, '#' lines comments.
  constructor(text: string) {
    for (const line of text.split('\n')) {
      if (!line || line.startsWith('#')) continue;
      const [key, eco, name] = line.split('\t');
      if (key && eco && name) this.byKey.set(key, { eco, name });
    }
  }

  get size(): number {
    return this.byKey.size;
  }

  // The name of the deepest named position from the start to `node`, or null. Cached by
  // node: a node's position never changes.
  at(node: GameNode): Opening | null {
    const known = this.cache.get(node);
    if (known !== undefined) return known;
    const found = this.byKey.get(positionKey(node.pos)) ?? (node.parent ? this.at(node.parent) : null);
    this.cache.set(node, found);
    return found;
  }

  // The headers a written game gets: the main line's opening, unless the game came with an
  // opening of its own.
  headers(game: Game): { ECO?: string; Opening?: string } {
    if (game.headers.has('ECO') || game.headers.has('Opening')) return {};
    const opening = this.at(game.mainline.at(-1) ?? game.root);
    return opening ? { ECO: opening.eco, Opening: opening.name } : {};
  }
}
