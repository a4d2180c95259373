// Node's own fetch cannot read the wasm file by its path; without it the loader reads the
// file from disk. The engine runs in a thread of its own, so hiding fetch touches nothing else.
if (typeof process == 'object' && typeof process.versions == 'object' && process.versions.node &&
    typeof importScripts != 'function') {
  globalThis.fetch = undefined;
}
// The bench and perft programs read no input; the engines get theirs from worker.js.
if (!Module['tavrikInput']) Module['tavrikInput'] = { read: () => new Uint8Array(0), waiting: () => 0 };
