// Headless Chromium (Debian's, never a downloaded one) through playwright-core.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

// The browser binary itself: Debian's /usr/bin/chromium is a shell wrapper.
export function chromiumPath() {
  const candidates = [process.env.TENSLOTS_CHROMIUM, '/usr/lib/chromium/chromium',
                      '/usr/bin/chromium'];
  for (const c of candidates)
    if (c && fs.existsSync(c)) return c;
  throw new Error('Chromium is not installed: tools/test-web installs Debian\'s chromium package');
}

const kArgs = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
               '--no-default-browser-check', '--disable-background-timer-throttling',
               '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];

const kViewport = {width: 800, height: 1000};

// A browser with a profile of its own in `userDataDir` (a new temporary one when not
// given), so a test can close it and open the same profile again.
export async function launch({userDataDir, args = []} = {}) {
  const dir = userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tenslots-web-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    args: [...kArgs, ...args],
    viewport: kViewport,
    acceptDownloads: true,
  });
  return {context, userDataDir: dir};
}

// Collects what a page says on its console and the errors it throws, for the message
// of a failing test.
export function watchPage(page) {
  const lines = [];
  page.on('console', (m) => lines.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => lines.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  return {
    lines,
    text: () => (lines.length ? lines.slice(-40).join('\n') : '(the page said nothing)'),
  };
}

// Opens `url` in a new page of `context`; fails with the page's own words when it does
// not load or `ready` (a function run in the page) does not become true in time.
export async function openPage(context, url, {ready, timeout = 60000} = {}) {
  const page = await context.newPage();
  const log = watchPage(page);
  let response;
  try {
    response = await page.goto(url, {waitUntil: 'load', timeout});
  } catch (e) {
    throw new Error(`the page ${url} did not load: ${e.message}\n${log.text()}`);
  }
  if (!response || !response.ok())
    throw new Error(`the page ${url} did not load: HTTP ${response ? response.status() : 'no reply'}\n${log.text()}`);
  if (ready) {
    try {
      await page.waitForFunction(ready, null, {timeout, polling: 100});
    } catch (e) {
      throw new Error(`the page ${url} loaded but never became ready: ${e.message}\n${log.text()}`);
    }
  }
  return {page, log};
}
