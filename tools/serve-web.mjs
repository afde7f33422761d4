#!/usr/bin/env node
// Serves the browser build on this machine only:
//   node tools/serve-web.mjs [DIR] [NUMBER]   (default dist/web on 8080)
// then open http://localhost:8080/ (or the number given). The page is sent with the headers that
// isolate it, so it may share memory with its audio worklet. Only files
// inside DIR are served.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function serve(dir, listenOn = 8080, host = '127.0.0.1') {
  const root = fs.realpathSync(dir);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + path.posix.normalize(name));
    let real;
    try {
      real = fs.realpathSync(file);
    } catch (e) {
      res.writeHead(404).end();
      return;
    }
    if (!real.startsWith(root + path.sep) || !fs.statSync(real).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(real)] || 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(real).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(listenOn, host, () => resolve(server));
  });
}

if (process.argv[1] && fs.realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dir = process.argv[2] || path.join(here, '..', 'dist', 'web');
  const listenOn = Number(process.argv[3] || 8080);
  await serve(dir, listenOn);
  console.log(`ZORVA: http://localhost:${listenOn}/  (Ctrl+C stops)`);
}
