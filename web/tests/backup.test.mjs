// The backup places of the browser build, through its own HTTP client (fetch) and
// the downloaded backup file, driven by the tests' probe against small servers on
// other origins than the page.
import {test, before, after, describe} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serveFolder} from './lib/server.mjs';
import {launch, openPage} from './lib/browser.mjs';
import {startWebDav, startHosted} from './lib/fakes.mjs';

const probeDir = process.env.TENSLOTS_WEB_PROBE;
const skip = probeDir ? false : 'TENSLOTS_WEB_PROBE is not set (tools/test-web builds the probe)';

let site, browser, page, log, dav, hosted;

before(async () => {
  if (skip) return;
  site = await serveFolder(probeDir);
  browser = await launch();
  ({page, log} = await openPage(browser.context, site.url, {ready: () => window.probeReady}));
  dav = await startWebDav();
  hosted = await startHosted();
  // Another host name for this machine: a server the places were not given.
  dav.options.elsewhere = () => `http://localhost:${dav.port}`;
  hosted.options.elsewhere = () => `http://localhost:${hosted.port}`;
});
after(async () => {
  await browser?.context.close();
  for (const s of [site, dav, hosted]) await s?.close();
});

const probe = (command, opts) => page.evaluate(([c, o]) => window.probe(c, o), [command, opts]);
const record = {'QVX - Save Date Time': 'Friday, December 25, 2026 at 7:00:00 PM',
                'QVX - Game Stats': 'Score-Ann%1&Loss-Ann%0&HostList%Ann&'};

function failure(r) {
  return {op: r.op, ok: r.ok, kind: r.kind, message: r.message};
}

describe('WebDAV through fetch', {skip}, () => {
  test('a first login makes the folder; an update is read back; other keys stay', async () => {
    const url = dav.url + 'games/tenslots';
    dav.collections.add('/games/');
    const steps = [{op: 'login', id: 'p1'}, {op: 'get'}, {op: 'update', set: record},
                   {op: 'update', set: {'Other': 'x'}}, {op: 'get'}];
    const r = await probe({place: 'webdav', url, user: 'ann', password: 's3cret', steps});
    assert.deepEqual(r.map((x) => x.ok), [true, true, true, true, true], JSON.stringify(r));
    assert.deepEqual(r[1].value, {});
    assert.deepEqual(r[4].value, {...record, Other: 'x'});
    assert.ok(dav.collections.has('/games/tenslots/'));
    assert.deepEqual(JSON.parse(dav.docs.get('/games/tenslots/p1.json')), {...record, Other: 'x'});
    // Uploaded under a temporary name and moved over the document.
    assert.ok(dav.log.some((l) => /^PUT \/games\/tenslots\/p1\.json\.tmp-/.test(l)), dav.log.join('\n'));
    assert.ok(dav.log.some((l) => /^MOVE \/games\/tenslots\/p1\.json\.tmp-/.test(l)));
  });

  test('failures reach the place as on the desktop', async () => {
    const cases = [
      {name: 'a wrong password', url: dav.url + 'dav', password: 'wrong',
       want: {kind: 'Refused', message: 'The server refused the password'}},
      {name: 'a server that is not there', url: 'http://127.0.0.1:9/dav',
       want: {kind: 'Unreachable', message: 'The backup place cannot be reached'}},
      {name: 'a reply over the limit', url: dav.url + 'big', limits: {maxReply: 4 * 1024 * 1024},
       want: {kind: 'TooLarge', message: 'The reply of the backup place is too large'}},
      {name: 'no reply in time', url: dav.url + 'slow', limits: {totalMs: 1500},
       want: {kind: 'Unreachable', message: 'The backup place cannot be reached'}},
      {name: 'plain http to another machine', url: 'http://example.org/dav',
       want: {kind: 'NotConfigured'}},
    ];
    for (const c of cases) {
      const [login] = await probe({place: 'webdav', url: c.url, user: 'ann',
                                   password: c.password || 's3cret', limits: c.limits,
                                   steps: [{op: 'login', id: 'p1'}]});
      assert.equal(login.ok, false, c.name);
      for (const [k, v] of Object.entries(c.want)) assert.equal(login[k], v, `${c.name}: ${JSON.stringify(login)}`);
      assert.ok(!login.report.includes('s3cret') && !login.report.includes('wrong'), login.report);
    }
  });

  test('a redirect to another server is not taken and gets no password', async () => {
    dav.seen.length = 0;
    const [login] = await probe({place: 'webdav', url: dav.url + 'elsewhere/dav', user: 'ann',
                                 password: 's3cret', steps: [{op: 'login', id: 'p1'}]});
    assert.deepEqual(failure(login), {op: 'login', ok: false, kind: 'Unreachable',
                                      message: 'The backup place cannot be reached'});
    assert.match(login.report, /redirects to another server \(http:\/\/localhost\)/);
    const there = dav.seen.filter((s) => s.host.startsWith('localhost'));
    assert.ok(there.length > 0, 'the browser followed the redirect');
    assert.deepEqual(there.filter((s) => s.auth), [], 'the password went to the other host');
  });

  test('a server that does not allow the page is unreachable, with the reason', async () => {
    const closed = await startWebDav({cors: false});
    try {
      const [login] = await probe({place: 'webdav', url: closed.url + 'dav', user: 'ann',
                                   password: 's3cret', steps: [{op: 'login', id: 'p1'}]});
      assert.equal(login.kind, 'Unreachable');
      assert.match(login.report, /does not allow requests from this page/);
    } finally {
      await closed.close();
    }
  });

  test('a cancelled request never answers', async () => {
    // The probe reports "a cancelled request answered" instead of its steps if it did.
    const r = await probe({place: 'webdav', url: dav.url + 'dav', user: 'ann', password: 's3cret',
                           cancelFirst: true, steps: [{op: 'login', id: 'p2'}]});
    assert.equal(r[0].ok, true, JSON.stringify(r));
  });
});

describe('the hosted back-end through fetch', {skip}, () => {
  test('login, an empty record, an update and the record read back', async () => {
    const steps = [{op: 'login', id: 'device-1'}, {op: 'get'}, {op: 'update', set: record},
                   {op: 'get'}];
    const r = await probe({place: 'hosted', titleId: 'ABC12', url: hosted.url, steps});
    assert.deepEqual(r.map((x) => x.ok), [true, true, true, true], JSON.stringify(r));
    assert.equal(r[0].value, 'PF1');
    assert.deepEqual(r[1].value, {});
    assert.deepEqual(r[3].value, record);
    const calls = hosted.log.map((l) => l.path);
    assert.deepEqual(calls, ['/Client/LoginWithCustomID', '/Client/GetUserData',
                             '/Client/UpdateUserData', '/Client/GetUserData']);
    // The ticket goes with the data calls only.
    assert.equal(hosted.log[0].ticket, null);
    assert.ok(hosted.log.slice(1).every((l) => l.ticket === hosted.players.get('device-1').ticket));
  });

  test('a forgotten session, a redirect elsewhere and a reply too large fail as on the desktop', async () => {
    const cases = [
      {name: 'forgotten session', url: hosted.url, forget: true, step: 1,
       want: {kind: 'Refused', message: 'The back-end refused the login'}},
      {name: 'redirect', url: hosted.url + 'elsewhere', step: 0, report: /redirects to another server/,
       want: {kind: 'Unreachable', message: 'The backup place cannot be reached'}},
      {name: 'too large', url: hosted.url + 'big', step: 0,
       want: {kind: 'TooLarge', message: 'The reply of the backup place is too large'}},
    ];
    for (const c of cases) {
      hosted.options.forgetSessions = !!c.forget;
      const r = await probe({place: 'hosted', titleId: 'ABC12', url: c.url,
                             steps: [{op: 'login', id: 'device-2'}, {op: 'get'}]});
      hosted.options.forgetSessions = false;
      const got = r[c.step];
      assert.equal(got.ok, false, `${c.name}: ${JSON.stringify(r)}`);
      for (const [k, v] of Object.entries(c.want)) assert.equal(got[k], v, `${c.name}: ${JSON.stringify(got)}`);
      if (c.report) assert.match(got.report, c.report);
      assert.ok(!/ticket-\d/.test(got.report), `${c.name}: the ticket is in the report`);
    }
  });
});

describe('the backup file', {skip}, () => {
  test('a backup is downloaded; an uploaded file is read; choosing none reads the kept copy', async () => {
    const steps = [{op: 'login', id: 'p1'}, {op: 'update', set: record}];
    const [download, updated] = await Promise.all([
      page.waitForEvent('download'), probe({place: 'file', steps})]);
    assert.equal(updated[1].ok, true, JSON.stringify(updated));
    assert.equal(download.suggestedFilename(), 'tenslots-backup.json');
    const saved = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
    assert.deepEqual(saved, record);

    // An upload of another machine's backup (a player's click opens the chooser).
    const other = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tenslots-up-')), 'b.json');
    fs.writeFileSync(other, JSON.stringify({'QVX - Game Stats': 'Score-Bo%3&'}));
    const read = (files) => Promise.all([
      page.waitForEvent('filechooser').then((fc) => fc.setFiles(files)),
      probe({place: 'file', steps: [{op: 'login', id: 'p1'}, {op: 'get'}]}, {onClick: true}),
      page.click('#run')]).then((x) => x[1][1]);
    assert.deepEqual((await read(other)).value, {'QVX - Game Stats': 'Score-Bo%3&'});
    // None chosen: the copy this browser kept of its last backup.
    assert.deepEqual((await read([])).value, record);
    // A damaged file is refused, not taken for an empty record.
    fs.writeFileSync(other, '{"QVX - Game Stats": 3');
    const damaged = await read(other);
    assert.deepEqual(failure(damaged), {op: 'get', ok: false, kind: 'BadReply',
                                        message: 'The backup file is damaged'});
  });
});
