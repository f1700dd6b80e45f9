// Small servers on 127.0.0.1 for the backup places: a WebDAV folder and the hosted
// back-end's client calls, each on another origin than the page (so the browser's
// cross-origin rules are part of every test), with a few routes that misbehave.
import http from 'node:http';
import {listen} from './server.mjs';

const kMethods = 'GET, PUT, POST, DELETE, PROPFIND, MKCOL, MOVE, OPTIONS';
const kHeaders = 'Authorization, Content-Type, Accept, Depth, Destination, Overwrite, X-Authorization';

function readBody(req) {
  return new Promise((resolve) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => resolve(Buffer.concat(parts).toString('utf8')));
  });
}

// Answers the browser's preflight and marks every reply as allowed for the page,
// unless `cors` is off. Returns true when the request was the preflight.
function crossOrigin(req, res, cors) {
  if (cors && req.headers.origin) {
    res.setHeader('Access-Control-Allow-Origin', req.headers.origin);
    res.setHeader('Vary', 'Origin');
  }
  if (req.method !== 'OPTIONS') return false;
  if (cors) {
    res.setHeader('Access-Control-Allow-Methods', kMethods);
    res.setHeader('Access-Control-Allow-Headers', kHeaders);
  }
  res.writeHead(204).end();
  return true;
}

// Routes both fakes share: /big (a reply over 4 MB), /slow (never answers) and
// /elsewhere (a redirect to the same path on `elsewhere`, another host name).
function misbehaves(req, res, path, options) {
  if (path.startsWith('/big')) {
    res.writeHead(200, {'Content-Type': 'application/json'});
    res.end('"' + 'x'.repeat(5 * 1024 * 1024) + '"');
    return true;
  }
  if (path.startsWith('/slow')) return true;  // left open: the client's time runs out
  if (path.startsWith('/elsewhere')) {
    res.writeHead(307, {Location: options.elsewhere() + path.slice('/elsewhere'.length)});
    res.end();
    return true;
  }
  return false;
}

// A WebDAV server: documents by path, collections made by MKCOL, Basic
// authentication with one user. `log` lists "METHOD path" of every request.
export async function startWebDav({user = 'ann', password = 's3cret', cors = true} = {}) {
  const docs = new Map();
  const collections = new Set(['/']);
  const log = [];
  const seen = [];  // {method, path, host, auth}: who was asked, and with what
  const options = {elsewhere: () => ''};
  const expected = 'Basic ' + Buffer.from(`${user}:${password}`).toString('base64');
  const server = http.createServer(async (req, res) => {
    if (crossOrigin(req, res, cors)) return;
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    log.push(`${req.method} ${path}`);
    seen.push({method: req.method, path, host: req.headers.host, auth: req.headers.authorization});
    const body = await readBody(req);
    if (misbehaves(req, res, path, options)) return;
    if (req.headers.authorization !== expected) {
      res.writeHead(401, {'Content-Type': 'text/plain'}).end('unauthorized');
      return;
    }
    const parent = path.replace(/[^/]+\/?$/, '');
    switch (req.method) {
      case 'PROPFIND':
        if (!collections.has(path) && !docs.has(path)) return res.writeHead(404).end();
        res.writeHead(207, {'Content-Type': 'application/xml'});
        return res.end('<?xml version="1.0"?><d:multistatus xmlns:d="DAV:"/>');
      case 'MKCOL':
        if (collections.has(path)) return res.writeHead(405).end();
        if (!collections.has(parent)) return res.writeHead(409).end();
        collections.add(path);
        return res.writeHead(201).end();
      case 'GET':
        if (!docs.has(path)) return res.writeHead(404).end();
        res.writeHead(200, {'Content-Type': 'application/json'});
        return res.end(docs.get(path));
      case 'PUT':
        if (!collections.has(parent)) return res.writeHead(409).end();
        res.writeHead(docs.has(path) ? 204 : 201).end();
        docs.set(path, body);
        return;
      case 'MOVE': {
        const to = decodeURIComponent(new URL(req.headers.destination || '', 'http://x').pathname);
        if (!docs.has(path)) return res.writeHead(404).end();
        const existed = docs.has(to);
        docs.set(to, docs.get(path));
        docs.delete(path);
        return res.writeHead(existed ? 204 : 201).end();
      }
      case 'DELETE':
        docs.delete(path);
        return res.writeHead(204).end();
      default:
        return res.writeHead(405).end();
    }
  });
  const s = await listen(server);
  return {...s, docs, collections, log, seen, options};
}

// The hosted back-end's Client calls: logins by custom id (a new player each new id),
// GetUserData and UpdateUserData of the ticket's player. `log` lists the calls;
// options.forgetSessions makes every ticket unknown.
export async function startHosted({cors = true} = {}) {
  const players = new Map();  // custom id -> {id, ticket, data}
  const log = [];
  const options = {elsewhere: () => ''};
  const ok = (res, data) => {
    res.writeHead(200, {'Content-Type': 'application/json'});
    res.end(JSON.stringify({code: 200, status: 'OK', data}));
  };
  const error = (res, status, err, message) => {
    res.writeHead(status, {'Content-Type': 'application/json'});
    res.end(JSON.stringify({code: status, status: 'Error', error: err, errorCode: 1000,
                            errorMessage: message}));
  };
  const server = http.createServer(async (req, res) => {
    if (crossOrigin(req, res, cors)) return;
    const path = new URL(req.url, 'http://x').pathname;
    const text = await readBody(req);
    log.push({path, ticket: req.headers['x-authorization'] || null});
    if (misbehaves(req, res, path, options)) return;
    let body = {};
    try {
      body = JSON.parse(text || '{}');
    } catch {
      return error(res, 400, 'InvalidParams', 'not JSON');
    }
    if (path === '/Client/LoginWithCustomID') {
      if (!players.has(body.CustomId)) {
        const n = players.size + 1;
        players.set(body.CustomId, {id: `PF${n}`, ticket: `ticket-${n}-${Date.now()}`, data: {}});
      }
      const p = players.get(body.CustomId);
      return ok(res, {PlayFabId: p.id, SessionTicket: p.ticket, NewlyCreated: false});
    }
    const p = options.forgetSessions
        ? null
        : [...players.values()].find((x) => x.ticket === req.headers['x-authorization']);
    if (!p) return error(res, 401, 'NotAuthenticated', 'This API method requires authentication');
    if (path === '/Client/GetUserData') {
      const data = {};
      for (const [k, v] of Object.entries(p.data)) data[k] = {Value: v, Permission: 'Private'};
      return ok(res, {Data: data, DataVersion: 1});
    }
    if (path === '/Client/UpdateUserData') {
      Object.assign(p.data, body.Data || {});
      return ok(res, {DataVersion: 2});
    }
    return error(res, 404, 'APINotFound', 'no such call');
  });
  const s = await listen(server);
  return {...s, players, log, options};
}
