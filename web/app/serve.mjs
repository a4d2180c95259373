#!/usr/bin/env node
// Serves the built page on 127.0.0.1 with the two headers that give it SharedArrayBuffer
// (cross-origin isolation). --no-isolation leaves them out, as a plain static host would,
// and the page then runs the engine's fallback build.
//
// usage: serve.mjs [--port N] [--no-isolation] [DIR]   (DIR: the built page, default build-web/app)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

export function serve({ root, port = 8080, isolation = true }) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    const headers = { 'Cache-Control': 'no-cache' };
    if (isolation) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    let file;
    try {
      const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
      file = path.join(root, path.normalize(name));
      if (file !== root && !file.startsWith(root + path.sep)) throw new Error('outside');
      if (fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
      fs.accessSync(file, fs.constants.R_OK);
    } catch {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, headers);
      response.end();
      return;
    }
    headers['Content-Type'] = TYPES[path.extname(file)] ?? 'application/octet-stream';
    headers['Content-Length'] = fs.statSync(file).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let port = 8080;
  let isolation = true;
  let root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build-web', 'app');
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--no-isolation') isolation = false;
    else if (args[i].startsWith('-')) {
      console.error('usage: serve.mjs [--port N] [--no-isolation] [DIR]');
      process.exit(2);
    } else root = args[i];
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.mjs: no page in ${root} (build it with scripts/build-web.sh)`);
    process.exit(1);
  }
  const server = await serve({ root, port, isolation });
  console.log(`http://127.0.0.1:${server.address().port}/`
    + (isolation ? '' : '  (without the isolation headers: the fallback build)'));
}
