// The Worker the page starts: the package's worker.js, which makes a SharedArrayBuffer as it
// loads (for its Node path alone). A page without cross-origin isolation has no such type and
// the fallback build would die on it before it starts; there an ArrayBuffer stands in, as
// nothing in a page waits on that buffer.
'use strict';
if (typeof SharedArrayBuffer === 'undefined') self.SharedArrayBuffer = ArrayBuffer;
importScripts('worker.js');
