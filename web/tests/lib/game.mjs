// The game's page driven as a player would: the automation driver
// (window.tenslots.command, with ?automation=1) to look, and the mouse and keyboard
// of the browser to act, at the places on the page where the game draws its objects.
import assert from 'node:assert/strict';
import {openPage} from './browser.mjs';

// Opens the game's page with the automation driver and the given options of the
// game's command line (?seed=7 is --seed 7); resolves once main has started.
export async function openGame(context, site, options = {}) {
  const query = new URLSearchParams({automation: '1', ...options});
  const {page, log} = await openPage(context, `${site.url}?${query}`, {
    ready: () => window.tenslots && window.tenslots.exitCode === null &&
                 window.tenslots.automation === true,
    timeout: 90000,
  });
  return new Game(page, log);
}

export class Game {
  constructor(page, log) {
    this.page = page;
    this.log = log;
  }

  // One command; its answer as an object. Fails the test with the page's last words
  // when the answer is not ok.
  async ask(line) {
    const text = await this.page.evaluate((l) => window.tenslots.command(l), line);
    const answer = JSON.parse(text);
    assert.equal(answer.ok, true, `'${line}' answered ${text}\n${this.log.text()}`);
    return answer;
  }
  async state() { return (await this.ask('state')).state; }
  async scene() { return (await this.ask('scene')).name; }
  async get(path) { return this.ask(`get ${path}`); }
  // The object, or null when the scene has none (it may have changed since the last look).
  async find(path) {
    const a = JSON.parse(await this.page.evaluate((l) => window.tenslots.command(l), `get ${path}`));
    return a.ok ? a : null;
  }
  async pref(key) {
    const a = await this.ask(`pref get "${key}"`);
    return a.exists ? a.value : undefined;
  }
  // Runs frames until the controller state's KEY reads VALUE; fails after `seconds`.
  async until(key, value, seconds = 20) {
    const a = await this.ask(`until ${key} ${JSON.stringify(String(value))} ${seconds}`);
    assert.equal(a.reached, true, `${key} never read ${value}: ${JSON.stringify(a)}`);
    return a;
  }

  // Where canvas point (x, y) lies on the page: the canvas fills its element, scaled
  // uniformly and centred (portrait 800 x 1280 units when taller than wide, else
  // landscape 1280 x 720), origin at the centre, y up.
  async pagePoint(x, y) {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    const [cw, ch] = r.width > r.height ? [1280, 720] : [800, 1280];
    const s = Math.min(r.width / cw, r.height / ch);
    return {
      x: r.left + (r.width - cw * s) / 2 + (x + cw / 2) * s,
      y: r.top + (r.height - ch * s) / 2 + (ch / 2 - y) * s,
    };
  }

  // A real click of the browser's mouse on the object's centre; resolves once a
  // frame has handled it (the object must be there and visible).
  async click(path) {
    const o = await this.get(path);
    assert.equal(o.visible, true, `${path} is not visible: ${JSON.stringify(o)}`);
    const p = await this.pagePoint(o.world[0], o.world[1]);
    await this.page.mouse.click(p.x, p.y);
    await this.ask('frames 2');
    return o;
  }
}

function cardPath(k) {
  return `Cards/Card${String(k).padStart(2, '0')}`;
}

// The slot of player 1 the active card should go to (0: discard it), as the desktop's
// end-to-end player chooses.
function chooseSlot(s) {
  const active = s.currentCardInActiveSlot;
  if (!(active > 0)) return 0;
  const face = (s.myDeck[active] - 1) % 13 + 1;
  const slots = 10 - s.player1Score;
  if (face === s.selectedWildCard) {
    for (let slot = 1; slot <= slots; ++slot)
      if (!s.HostCardFaceValue[slot]) return slot;
    return 0;
  }
  if (face > slots || face > 10) return 0;
  return s.HostCardFaceValue[face] !== face ? face : 0;
}

// Plays player 1 by clicks until `done(state, sceneName)` says so or `limit` looks
// have passed; `seen` gets every step and every visible celebration panel.
export async function playByClicks(game, done, {limit = 4000} = {}) {
  const seen = new Set();
  for (let i = 0; i < limit; ++i) {
    const scene = await game.scene();
    if (scene !== 'PassPlay') {
      if (done(null, scene)) return seen;
      await game.ask('frames 2');
      continue;
    }
    const s = await game.state();
    seen.add(s.currentStep);
    for (const panel of ['WinHandScreen', 'WinGameScreen']) {
      if (!seen.has(panel) && (await game.find(panel))?.visible) seen.add(panel);
    }
    if (done(s, scene)) return seen;
    const ready = s.readyForCardClick === true;
    if (s.controllingPlayer === 1) {
      if (s.currentStep === 'Step02StartGame') {
        await game.click('ActionButtonObject');
        continue;
      }
      if (s.currentStep === 'Step08DrawACard' && ready) {
        await game.click(cardPath(s.lastCardDrawnFromStack + 1));
        continue;
      }
      if (s.currentStep === 'Step12PlayOrDiscardACard' && ready) {
        const slot = chooseSlot(s);
        await game.click(slot > 0 ? cardPath(s.HostCard[slot]) : 'ActionButtonObject');
        continue;
      }
    }
    await game.ask('frames 3');
  }
  throw new Error(`the game did not get there in ${limit} looks`);
}
