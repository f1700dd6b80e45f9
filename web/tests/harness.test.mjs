// The harness itself: its server, its browser and the message of a page that does
// not load, on a small page of its own.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serveFolder} from './lib/server.mjs';
import {launch, openPage} from './lib/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let site, browser;

before(async () => {
  site = await serveFolder(path.join(here, 'fixtures/page'));
  browser = await launch();
});
after(async () => {
  await browser?.context.close();
  await site?.close();
});

test('a page that loads is opened and becomes ready', async () => {
  const {page} = await openPage(browser.context, site.url, {ready: () => window.harnessReady});
  const pixel = await page.evaluate(() =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(1, 1, 1, 1).data));
  assert.deepEqual(pixel, [0, 0xaa, 0x66, 255]);
  await page.close();
});

test('a page that is not there fails with the address and the status', async () => {
  await assert.rejects(openPage(browser.context, site.url + 'missing.html'),
                       /the page http:\/\/127\.0\.0\.1:\d+\/missing\.html did not load: HTTP 404/);
});

test('a page that never becomes ready fails with what it said', async () => {
  await assert.rejects(
      openPage(browser.context, site.url, {
        ready: () => { console.log('still waiting'); return false; },
        timeout: 1500,
      }),
      /loaded but never became ready[\s\S]*still waiting/);
});
