// The game's own page in headless Chromium, played as a player would: clicks of the
// browser's mouse where the game draws its buttons and cards, typing on the
// keyboard; the automation driver only looks (and prepares a store where a test needs
// one). Against the Easy computer, from 8 hands each where a test needs a short hand.
import {test, before, after, describe} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {serveFolder} from './lib/server.mjs';
import {launch} from './lib/browser.mjs';
import {openGame, playByClicks} from './lib/game.mjs';
import {startXvfb, startDesktopGame} from './lib/desktop.mjs';

const siteDir = process.env.TENSLOTS_WEB_SITE;
const desktop = process.env.TENSLOTS_DESKTOP_GAME;
const skip = siteDir ? false : 'TENSLOTS_WEB_SITE is not set (tools/test-web builds the page)';

let site;
before(async () => {
  if (!skip) site = await serveFolder(siteDir);
});
after(async () => {
  await site?.close();
});

// Hands from 8 each: the game's own switch, a file in its data directory.
async function shortHands(game) {
  await game.page.evaluate(() => Module.FS.writeFile('/data/tenslots/hand8.txt', '\n'));
}

// The share of pixels (0 to 1) that differ by more than 24 in a channel between two
// PNG screenshots of one size, decoded by the browser itself.
async function shareDiffering(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const decode = async (b64) => {
      const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      c.getContext('2d').drawImage(img, 0, 0);
      return c.getContext('2d').getImageData(0, 0, img.width, img.height).data;
    };
    const [p, q] = [await decode(a), await decode(b)];
    let n = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) > 24 || Math.abs(p[i + 1] - q[i + 1]) > 24 ||
          Math.abs(p[i + 2] - q[i + 2]) > 24) ++n;
    return n / (p.length / 4);
  }, [a.toString('base64'), b.toString('base64')]);
}

describe('the game in the browser', {skip}, () => {
  test('the splash, a typed name, a computer level, and a whole hand played by clicks', async () => {
    const {context} = await launch();
    try {
      const game = await openGame(context, site, {seed: 21});
      assert.equal(await game.scene(), 'Splash');
      // The logo fades in over the cloth.
      await game.ask('frames 5');
      const cloth = await game.page.locator('#canvas').screenshot();
      await game.until('opacity', '1', 10);
      await game.ask('frames 2');
      const logo = await game.page.locator('#canvas').screenshot();
      const changed = await shareDiffering(game.page, cloth, logo);
      assert.ok(changed > 0.02, `the logo changed ${(100 * changed).toFixed(2)} % of the canvas`);
      // A click skips the logo.
      const box = await game.page.locator('#canvas').boundingBox();
      await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      for (let i = 0; i < 20 && await game.scene() !== 'Launcher'; ++i) await game.ask('frames 5');
      assert.equal(await game.scene(), 'Launcher');
      await game.until('readyToUpdate', 'true', 10);
      await game.ask('frames 2');

      // First start: the name field has the keys.
      assert.equal((await game.get('MainScreenObject/HostNickName')).focused, true);
      assert.equal((await game.get('MainScreenObject/ComputerEasyButton')).interactable, false);
      await game.page.keyboard.type('Ann');
      await game.ask('frames 3');
      assert.equal((await game.get('MainScreenObject/HostNickName')).text, 'Ann');
      assert.equal(await game.pref('PlayerName'), 'Ann');

      await game.click('MainScreenObject/ComputerEasyButton');
      assert.equal(await game.pref('ComputerDifficulty'), 'Easy');
      assert.equal((await game.get('MainScreenObject/ComputerEasyCircleObject')).visible, true);
      assert.equal((await game.get('MainScreenObject/Records/GuestPlayerName')).text, 'Easy Computer');

      await shortHands(game);
      await game.click('MainScreenObject/PlayGameButtonObject');
      await game.until('currentStep', 'Step02StartGame', 20);
      const first = await game.state();
      assert.deepEqual([first.player1Name, first.player2Name], ['Ann', 'Easy Computer']);
      assert.deepEqual([first.player1Score, first.player2Score], [8, 8]);

      // One whole hand: drawn, placed and discarded by clicks, to its announcement.
      const seen = await playByClicks(game, (s) => s && s.player1Score + s.player2Score === 17);
      for (const step of ['Step08DrawACard', 'Step12PlayOrDiscardACard'])
        assert.ok(seen.has(step), `never in ${step}: ${[...seen]}`);
      await game.ask('frames 5');
      assert.equal((await game.get('WinHandScreen')).visible, true);
      const s = await game.state();
      assert.equal(await game.pref('midgame_flag'), 'Y');
      assert.equal(await game.pref('midgame_host_score'), s.player1Score);
    } finally {
      await context.close();
    }
  });

  test('a game won from a prepared save: the celebrations, the records, and both kept ' +
       'after the browser is closed and opened again', async () => {
    let {context, userDataDir} = await launch();
    let game;
    try {
      game = await openGame(context, site, {seed: 5});
      // A save of a game one hand from its end, as an earlier visit left it.
      for (const line of ['pref set PlayerName text Ann', 'pref set ComputerDifficulty text Easy',
                          'pref set LocalPlayType text ""', 'pref set midgame_flag text Y',
                          'pref set midgame_host text Ann',
                          'pref set midgame_opponent text "Easy Computer"',
                          'pref set midgame_host_score int 9', 'pref set midgame_opponent_score int 0'])
        await game.ask(line);
      await game.page.waitForFunction(() => window.tenslots.syncs > 0 && !window.tenslots.syncing);
      await game.page.reload();
      await game.page.waitForFunction(() => window.tenslots && window.tenslots.automation === true);
      // The splash opens the saved game itself.
      for (let i = 0; i < 40 && await game.scene() !== 'PassPlay'; ++i) await game.ask('frames 5');
      await game.until('currentStep', 'Step02StartGame', 20);
      const s = await game.state();
      assert.deepEqual([s.player1Score, s.player2Score], [9, 0]);

      const seen = await playByClicks(game, (st, scene) => scene === 'Launcher', {limit: 6000});
      assert.ok(seen.has('WinGameScreen'), `no game celebration: ${[...seen]}`);
      await game.until('readyToUpdate', 'true', 10);
      await game.ask('frames 2');
      const wins = await game.pref('Score-Ann'), losses = await game.pref('Loss-Ann') ?? 0;
      assert.equal(wins + losses, 1);
      const records = async () => [
        (await game.get('MainScreenObject/Records/GamesWonByHostPlayer')).text,
        (await game.get('MainScreenObject/Records/GamesLostByHostPlayer')).text];
      assert.deepEqual(await records(), [String(wins), String(losses)]);
      assert.equal(await game.pref('midgame_flag'), 'N');
      await game.page.waitForFunction(() => !window.tenslots.syncing);
      await context.close();

      // The same browser profile, opened again.
      ({context} = await launch({userDataDir}));
      game = await openGame(context, site, {seed: 6});
      assert.equal(await game.pref('Score-Ann'), wins);
      await game.ask('key Space');
      for (let i = 0; i < 20 && await game.scene() !== 'Launcher'; ++i) await game.ask('frames 5');
      await game.until('readyToUpdate', 'true', 10);
      await game.ask('frames 2');
      assert.deepEqual(await records(), [String(wins), String(losses)]);
    } finally {
      await context.close();
    }
  });

  test('a second tab of the game is refused while the first is open', async () => {
    const {context} = await launch();
    try {
      const first = await openGame(context, site);
      const second = await context.newPage();
      await second.goto(site.url);
      await second.locator('#message').waitFor({state: 'visible', timeout: 60000});
      const message = await second.locator('#message').innerText();
      assert.match(message, /already running in another tab or window of this\s+browser/);
      // The refused tab shows the message alone, not an empty game.
      assert.equal(await second.locator('#canvas').isVisible(), false);
      // The first plays on.
      assert.equal((await first.ask('scene')).ok, true);
      // Once the first has gone, a new tab has the game.
      await first.page.close();
      const third = await openGame(context, site);
      assert.equal(await third.scene(), 'Splash');
    } finally {
      await context.close();
    }
  });

  test('the dealt table is the desktop build\'s for the same seed', {
    skip: desktop ? false : 'TENSLOTS_DESKTOP_GAME is not set (tools/test-web names the desktop build)',
  }, async () => {
    // To the first card drawn: the dealt rows, the wild cards and one face up.
    const prepare = async (ask) => {
      let top = 0;
      // The built-in faces: the browser has no installed decks.
      for (const line of ['pref set PlayerName text Ann', 'pref set ComputerDifficulty text Easy',
                          'pref set CardDeck text builtin', 'key Space', 'frames 5', 'until readyToUpdate true 10', 'frames 2',
                          'tap MainScreenObject/ComputerEasyButton',
                          'tap MainScreenObject/PlayGameButtonObject',
                          'until currentStep Step02StartGame 20', 'tap ActionButtonObject',
                          'until currentStep Step08DrawACard 30', 'until readyForCardClick true 10',
                          'state', 'draw', 'until currentStep Step12PlayOrDiscardACard 20',
                          'frames 30']) {
        let l = line;
        if (line === 'state') {
          top = (await ask('state')).state.lastCardDrawnFromStack + 1;
          continue;
        }
        if (line === 'draw') l = `tap Cards/Card${String(top).padStart(2, '0')}`;
        const a = await ask(l);
        assert.equal(a.ok, true, `${l}: ${JSON.stringify(a)}`);
        if ('reached' in a) assert.equal(a.reached, true, `${l}: ${JSON.stringify(a)}`);
      }
    };
    const cards = [];
    for (let k = 1; k <= 52; ++k) cards.push(`Cards/Card${String(k).padStart(2, '0')}`);
    const look = async (ask) => {
      const out = {};
      for (const c of cards) {
        const o = await ask(`get ${c}`);
        if (o.visible) out[c] = {world: o.world, image: o.image, scale: o.scale};
      }
      return out;
    };

    const x = await startXvfb('800x1000x24');
    const shotFile = `${fs.mkdtempSync('/tmp/tenslots-shot-')}/desktop.png`;
    const d = startDesktopGame(desktop, x.display, ['--window', '800x1000', '--seed', '33']);
    let desktopCards, desktopShot;
    try {
      await prepare((l) => d.ask(l));
      desktopCards = await look(d.ask);
      assert.equal((await d.ask(`screenshot ${shotFile}`)).ok, true);
      desktopShot = fs.readFileSync(shotFile);
    } finally {
      await d.stop();
      x.stop();
    }

    const {context} = await launch();
    try {
      const game = await openGame(context, site, {seed: 33});
      await prepare((l) => game.ask(l));
      const browserCards = await look((l) => game.ask(l));
      assert.ok(Object.keys(browserCards).length >= 20, 'the table shows few cards');
      assert.deepEqual(browserCards, desktopCards);
      const shot = await game.page.locator('#canvas').screenshot();
      // The same colours at each card's centre and corners, with room for the fonts'
      // hinting: a mean difference per channel under 24 in 9 x 9 patches.
      const points = [];
      for (const {world} of Object.values(desktopCards)) {
        for (const [dx, dy] of [[0, 0], [-40, 60], [40, -60]]) points.push([world[0] + dx, world[1] + dy]);
      }
      const diffs = await game.page.evaluate(async ([a, b, pts]) => {
        const decode = async (b64) => {
          const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
          const c = new OffscreenCanvas(img.width, img.height);
          c.getContext('2d').drawImage(img, 0, 0);
          return c.getContext('2d').getImageData(0, 0, img.width, img.height);
        };
        const [p, q] = [await decode(a), await decode(b)];
        const map = (img) => {
          const s = Math.min(img.width / 800, img.height / 1280);
          return ([x, y]) => [Math.round((img.width - 800 * s) / 2 + (x + 400) * s),
                              Math.round((img.height - 1280 * s) / 2 + (640 - y) * s)];
        };
        const [mp, mq] = [map(p), map(q)];
        return pts.map((pt) => {
          const [px, py] = mp(pt), [qx, qy] = mq(pt);
          let sum = 0, n = 0;
          for (let dy = -4; dy <= 4; ++dy)
            for (let dx = -4; dx <= 4; ++dx) {
              const i = 4 * ((py + dy) * p.width + px + dx), j = 4 * ((qy + dy) * q.width + qx + dx);
              for (let ch = 0; ch < 3; ++ch) sum += Math.abs(p.data[i + ch] - q.data[j + ch]);
              n += 3;
            }
          return {pt, diff: sum / n};
        });
      }, [desktopShot.toString('base64'), shot.toString('base64'), points]);
      const off = diffs.filter((d) => d.diff >= 24);
      assert.deepEqual(off, [], 'places that differ from the desktop build');
    } finally {
      await context.close();
    }
  });
});

describe('the score backup in the browser', {skip}, () => {
  test('backed up as a downloaded file, cleared, and restored from that file uploaded', async () => {
    const {context} = await launch();
    try {
      const game = await openGame(context, site, {seed: 8});
      for (const line of ['pref set PlayerName text Ann', 'pref set ComputerDifficulty text Easy',
                          'pref set Score-Ann int 2', 'pref set Loss-Ann int 1',
                          'pref set HostList text Ann', 'pref set OfflineMatches text Ann~Bo|Bo~Ann',
                          'pref set WildCard text King',
                          'key Space', 'frames 10', 'until readyToUpdate true 10', 'frames 2'])
        await game.ask(line);
      // Settings, once the launcher has signed in to the place.
      let signedIn = false;
      for (let i = 0; i < 6 && !signedIn; ++i) {
        await game.click('MainScreenObject/SettingsButton');
        signedIn = (await game.get('SettingsScreenObject/BackupScoresButton')).interactable === true;
        if (!signedIn) {
          await game.click('SettingsScreenObject/SettingsBackButton');
          await game.ask('seconds 2');
        }
      }
      assert.ok(signedIn, 'the backup buttons never worked');

      // Backup: the prompt asks for an earlier backup file; none chosen, none kept.
      const chooseNone = game.page.waitForEvent('filechooser').then((fc) => fc.setFiles([]));
      await game.click('SettingsScreenObject/BackupScoresButton');
      await chooseNone;
      await game.until('currentScreen', 'Backup Choice Screen');
      assert.match((await game.get('BackupChoiceScreenObject/BackupScoresText')).text,
                   /^No Prior Backup Was Found\./);
      const download = game.page.waitForEvent('download');
      await game.click('BackupChoiceScreenObject/BackupYesButton');
      const file = await (await download).path();
      await game.until('currentScreen', 'Complete Screen');
      assert.equal((await game.get('CompleteScreenObject/CompleteText')).text, 'Backup Is Complete');
      const backup = JSON.parse(fs.readFileSync(file, 'utf8'));
      assert.match(backup['QVX - Game Stats'], /Score-Ann%2&.*Loss-Ann%1&/);
      await game.click('CompleteScreenObject/CompleteScreenCloseButton');

      await game.click('SettingsScreenObject/ClearScoresButton');
      await game.until('currentScreen', 'Clear Choice Screen');
      await game.click('ClearChoiceScreenObject/ClearYesButton');
      await game.until('currentScreen', 'Complete Screen');
      assert.equal(await game.pref('Score-Ann'), undefined);
      await game.click('CompleteScreenObject/CompleteScreenCloseButton');

      // Restore from the downloaded file, uploaded.
      const upload = game.page.waitForEvent('filechooser').then((fc) => fc.setFiles(file));
      await game.click('SettingsScreenObject/RestoreScoresButton');
      await upload;
      await game.until('currentScreen', 'Restore Choice Screen');
      assert.match((await game.get('RestoreChoiceScreenObject/RestoreScoresText')).text,
                   /^Current Score Backup Was On\n/);
      await game.click('RestoreChoiceScreenObject/RestoreYesButton');
      await game.until('currentScreen', 'Complete Screen');
      assert.equal((await game.get('CompleteScreenObject/CompleteText')).text,
                   'Scores Have Been\nRestored From The Cloud');
      assert.deepEqual([await game.pref('Score-Ann'), await game.pref('Loss-Ann'),
                        await game.pref('HostList'), await game.pref('OfflineMatches'),
                        await game.pref('WildCard')],
                       [2, 1, 'Ann', 'Ann~Bo|Bo~Ann', 'King']);
    } finally {
      await context.close();
    }
  });
});
