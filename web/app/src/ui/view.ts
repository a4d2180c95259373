// The views are drawn with snabbdom: a view gives the element's new tree and only what
// changed is written to the page.
import { attributesModule, classModule, datasetModule, h, init, styleModule, toVNode, type VNode } from 'snabbdom';

const patch = init([classModule, attributesModule, datasetModule, styleModule]);
const drawn = new WeakMap<Element, VNode>();

// Draws `view` over `element`; the view's selector names the same element (tag and id).
export function draw(element: HTMLElement, view: VNode): void {
  const next = patch(drawn.get(element) ?? toVNode(element), view);
  drawn.set(next.elm as HTMLElement, next);
}

export { h, type VNode };
