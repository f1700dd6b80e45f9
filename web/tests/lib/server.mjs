// A static web server on 127.0.0.1 at a free port, for the browser build's folder:
// the types a browser needs for WebAssembly, gzip when the browser asks for it (so
// what the page downloads is what a real server would send), no caching.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.ttc': 'font/collection',
};

// Starts listening; resolves with {url, port, close(), requests} where requests lists
// every request in order, {path, bytes} (the bytes sent, gzipped where they were).
export async function serveFolder(root, {gzip = true} = {}) {
  const top = fs.realpathSync(root);
  const packed = new Map();  // file -> gzipped bytes
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const asked = {path: url.pathname, bytes: 0};
    requests.push(asked);
    let rel;
    try {
      rel = decodeURIComponent(url.pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(top, path.normalize(rel));
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    // Nothing outside the folder, whatever the path says.
    if (real !== top && !real.startsWith(top + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (!fs.statSync(real).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    let body = fs.readFileSync(real);
    if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!packed.has(real)) packed.set(real, zlib.gzipSync(body, {level: 9}));
      body = packed.get(real);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    asked.bytes = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return listen(server, {requests});
}

// Listens on 127.0.0.1 at a port the system picks.
export function listen(server, extra = {}) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({
        ...extra,
        server,
        port,
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => {
          server.closeAllConnections?.();
          server.close(() => done());
        }),
      });
    });
  });
}
