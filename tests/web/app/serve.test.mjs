// The page's local server: the isolation headers or none, the types a browser insists on,
// and nothing served from outside its folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const { serve } = await import(new URL('../../../web/app/serve.mjs', import.meta.url));

// A raw request, so that the path reaches the server as written (no URL clean-up).
function get(port, target) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: target }, response => {
      response.resume();
      response.on('end', () => resolve(response));
    }).on('error', reject);
  });
}

test('headers, types and the folder boundary', async () => {
  const parent = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrik-serve-'));
  const root = path.join(parent, 'page');
  fs.mkdirSync(root);
  fs.writeFileSync(path.join(root, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(root, 'engine.wasm'), 'x');
  fs.writeFileSync(path.join(parent, 'secret.txt'), 'outside');
  for (const isolation of [true, false]) {
    const server = await serve({ root, port: 0, isolation });
    const { port } = server.address();
    const cases = [['/', 200, 'text/html; charset=utf-8'], ['/engine.wasm', 200, 'application/wasm'],
      ['/missing.js', 404], ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 404]];
    for (const [target, status, type] of cases) {
      const response = await get(port, target);
      assert.equal(response.statusCode, status, target);
      if (type) assert.equal(response.headers['content-type'], type, target);
      assert.equal(response.headers['cross-origin-opener-policy'], isolation ? 'same-origin' : undefined, target);
      assert.equal(response.headers['cross-origin-embedder-policy'], isolation ? 'require-corp' : undefined, target);
    }
    await new Promise(resolve => server.close(resolve));
  }
  fs.rmSync(parent, { recursive: true, force: true });
});
