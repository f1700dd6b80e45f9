// Figures of the browser build, measured in headless Chromium (a benchmark, not a
// test: it prints what it measured and fails only when the page cannot be driven):
//   - what a first visit downloads, gzipped as the server sends it, file by file;
//   - the first frame with content: from the start of the page's load on 127.0.0.1
//     to the first frame the game presents that is not one flat colour;
//   - a deal: frames presented a second and the main thread's busy share (the
//     browser's own count of its task time, Performance.getMetrics' TaskDuration);
//   - idle: the main thread's busy share and the frames presented while the launcher
//     waits for the player and nothing moves.
// Usage: node bench/web/figures.mjs PAGE_DIR  (tools/test-web builds build-web/page;
// run after it, which installs playwright-core). --json prints one JSON object.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const lib = path.join(here, '../../web/tests/lib');
const {serveFolder} = await import(path.join(lib, 'server.mjs'));
const {launch, openPage} = await import(path.join(lib, 'browser.mjs'));

const pageDir = process.argv[2];
const asJson = process.argv.includes('--json');
if (!pageDir) {
  console.error('usage: node bench/web/figures.mjs PAGE_DIR [--json]');
  process.exit(2);
}

// Counts what the game presents: each putImageData of a whole frame on a 2D canvas
// (the software renderer's present), or each animation frame that drew with WebGL;
// the first that is not one flat colour is the first frame with content.
function watchPresents() {
  const w = {presents: 0, firstContent: null, glDrawn: false};
  window.__presents = w;
  const flat = (img) => {
    const d = img.data, step = Math.max(4, Math.floor(d.length / 4 / 997) * 4);
    for (let i = step; i < d.length; i += step)
      if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) return false;
    return true;
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(img, ...rest) {
    w.presents++;
    if (w.firstContent === null && !flat(img)) w.firstContent = performance.now();
    return put.call(this, img, ...rest);
  };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const f = C.prototype[name];
      C.prototype[name] = function(...a) {
        w.glDrawn = true;
        return f.apply(this, a);
      };
    }
  }
  // Frames drawn with WebGL are counted once an animation frame; the loop that counts
  // them runs only on a page that made a WebGL context, so it adds nothing to idle.
  const tick = () => {
    if (w.glDrawn) {
      w.presents++;
      if (w.firstContent === null) w.firstContent = performance.now();
      w.glDrawn = false;
    }
    requestAnimationFrame(tick);
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  let ticking = false;
  HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
    if (!ticking && /webgl/.test(kind)) {
      ticking = true;
      requestAnimationFrame(tick);
    }
    return getContext.call(this, kind, ...rest);
  };
}

const site = await serveFolder(pageDir);
const {context} = await launch();
const figures = {};
try {
  await context.addInitScript(watchPresents);
  const before = site.requests.length;
  const {page, log} = await openPage(context, `${site.url}?automation=1&seed=3`, {
    ready: () => window.tenslots && window.tenslots.automation === true,
    timeout: 120000,
  });
  const ask = async (line) => {
    const a = JSON.parse(await page.evaluate((l) => window.tenslots.command(l), line));
    if (!a.ok) throw new Error(`'${line}' answered ${JSON.stringify(a)}\n${log.text()}`);
    return a;
  };
  await page.waitForFunction(() => window.__presents.firstContent !== null, null, {timeout: 60000});
  figures.firstContentMs = Math.round(await page.evaluate(() => window.__presents.firstContent));

  // To the launcher, and idle there.
  for (const line of ['pref set PlayerName text Ann', 'pref set ComputerDifficulty text Easy',
                      'key Space', 'frames 10', 'until readyToUpdate true 10', 'frames 30'])
    await ask(line);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const presents = () => page.evaluate(() => window.__presents.presents);
  // Over `seconds` of wall time with nothing asked of the page: busy share, presents.
  const measure = async (seconds) => {
    const [t0, p0, w0] = [await taskTime(), await presents(), Date.now()];
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const [t1, p1, w1] = [await taskTime(), await presents(), Date.now()];
    const wall = (w1 - w0) / 1000;
    return {seconds: wall, busyShare: (t1 - t0) / wall, framesPerSecond: (p1 - p0) / wall};
  };
  figures.idleLauncher = await measure(5);

  // A deal: from "Start Game" until the first draw is asked for.
  for (const line of ['tap MainScreenObject/ComputerEasyButton',
                      'tap MainScreenObject/PlayGameButtonObject',
                      'until currentStep Step02StartGame 20'])
    await ask(line);
  // The browser's own animation frames are counted beside the game's presents: a
  // frame in which nothing moved (a wait between two cards) presents nothing.
  const countFrames = () => page.evaluate(() => {
    window.__frames = 0;
    window.__counting = true;
    const tick = () => {
      window.__frames++;
      if (window.__counting) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await countFrames();
  const [t0, p0, w0] = [await taskTime(), await presents(), performance.now()];
  await ask('tap ActionButtonObject');
  await ask('until currentStep Step08DrawACard 60');
  const [t1, p1, w1] = [await taskTime(), await presents(), performance.now()];
  const frames = await page.evaluate(() => { window.__counting = false; return window.__frames; });
  const wall = (w1 - w0) / 1000;
  figures.deal = {seconds: wall, busyShare: (t1 - t0) / wall, framesPerSecond: (p1 - p0) / wall,
                  browserFramesPerSecond: frames / wall};
  figures.idleTable = await measure(5);

  // What the first visit fetched (the server's gzipped bytes).
  const files = {};
  for (const r of site.requests.slice(before)) files[r.path] = (files[r.path] || 0) + r.bytes;
  figures.download = {totalBytes: Object.values(files).reduce((a, b) => a + b, 0), files};
} finally {
  await context.close();
  await site.close();
}

if (asJson) {
  console.log(JSON.stringify(figures));
} else {
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  const pct = (x) => (100 * x).toFixed(1) + ' %';
  console.log(`first visit downloads (gzip): ${mb(figures.download.totalBytes)}`);
  for (const [f, n] of Object.entries(figures.download.files)) console.log(`  ${f}: ${mb(n)}`);
  console.log(`first frame with content: ${figures.firstContentMs} ms after the load began`);
  for (const k of ['deal', 'idleLauncher', 'idleTable']) {
    const f = figures[k];
    const browser = f.browserFramesPerSecond
        ? ` (the browser's animation frames: ${f.browserFramesPerSecond.toFixed(1)}/s)` : '';
    console.log(`${k}: ${f.framesPerSecond.toFixed(1)} frames/s presented${browser}, main ` +
                `thread busy ${pct(f.busyShare)} over ${f.seconds.toFixed(1)} s`);
  }
}
