// The page in headless Chromium on a phone (360x640 CSS pixels, pixel ratio 2, touch): a first
// launch plays level 1 by touch to its win and on into level 2's merge tutorial; the progress
// survives a reload, going offline (the service worker's copy) and a browser restart; a hidden
// tab pauses; the page is installable; a damaged save is kept aside; leaving the page is
// quitting the game, with its clearing rules; a browser without WebGL2 is told so.
//
// The page runs a fixed frame time and draws one frame in 30 (screenshots draw theirs), so the
// run is the same whatever the software rasteriser's speed. Screenshots of the aim, the collapse
// and the win go to build/web/screenshots (STICKFLING_SCREENSHOTS to choose).
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { GamePage, LaunchBrowser, Phone, Serve } from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const shots = process.env.STICKFLING_SCREENSHOTS ?? path.join(root, 'build/web/screenshots');
const query = '?frameTime=0.0166667&renderScale=0.5&drawEvery=30';

// What a returning player keeps.
const Kept = (store) => ({
  level: store.HighScoreLevelIndex, loop: store.LevelLoopIndexKey, money: store.MoneyCountKey,
  babies: store.BabyStickmanKey, tutorialDone: store.IsMergeTutorial,
});

// A throw as on the desktop's first launch: press below the middle, pull by `pull` of the
// canvas height (down is a stronger throw), hold, release.
async function Throw(game, pull, during) {
  const from = await game.At(0.5, 1 - 560 / 1280);
  const to = await game.At(0.5, 1 - (560 + pull * 1280) / 1280);
  await game.Drag(from, to, { during });
}

test('level 1 by touch to the win, the merge tutorial, and the save through reload, offline and restart', async (t) => {
  const server = await Serve();
  t.after(() => server.stop());
  let browser = await LaunchBrowser({ contextOptions: Phone });
  t.after(() => browser.close());
  const url = server.url + query;
  let game = await GamePage.Open(browser.context, url);

  await t.test('the page fills the phone in portrait, at the capped pixel ratio and render scale', async () => {
    const page = await game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { box: [box.width, box.height], pixels: [canvas.width, canvas.height],
        scrolls: document.scrollingElement.scrollHeight > innerHeight };
    });
    assert.deepEqual(page.box, [360, 640]);
    assert.deepEqual(page.pixels, [360, 640], 'pixel ratio 2 at render scale 0.5');
    assert.equal(page.scrolls, false);
    const report = await game.Report();
    assert.deepEqual(report.screens.screen, [360, 640]);
    assert.equal(report.screens.state, 'InGameUIState', 'a first launch starts in the throw phase');
  });

  let kept;
  await t.test('level 1 is won with two throws and continues into level 2', async () => {
    await game.WaitForFrame(10);
    await Throw(game, -260 / 1280, () => game.Screenshot(path.join(shots, 'aim.png')));
    await game.WaitForFrame(250);
    await Throw(game, 0);
    await game.WaitForReport((r) => r.levelFlow.ragdollsActivated >= 40, { what: 'the collapse' });
    await game.Screenshot(path.join(shots, 'collapse.png'));
    const won = await game.WaitForReport((r) => r.screens.state === 'WinUIState', { what: 'the win' });
    assert.equal(won.levelFlow.controllers.LevelController, 'LevelCompleteState');
    await game.WaitFrames(90);
    await game.Screenshot(path.join(shots, 'win.png'));
    assert.equal(won.store.HighScoreLevelIndex, 1);
    assert.ok(won.store.MoneyCountKey > 0, 'the reward is paid');

    await game.Tap(await game.CentreOf(await game.Report(), 'ContinueButton'));
    const menu = await game.WaitForReport((r) => r.screens.state === 'MenuUIState', { what: 'the menu' });
    const label = menu.screens.widgets.find((w) => w.name === 'LevelCounter');
    assert.equal(label.text, 'level 2');

    // The merge tutorial: buy the two stickmen, drag one onto the other.
    for (let bought = 1; bought <= 2; ++bought) {
      await game.Tap(await game.CentreOf(await game.Report(), 'BuyButton'));
      await game.WaitForReport((r) => r.plates.filter((p) => p.kind).length >= bought,
        { what: `stickman ${bought} on the board` });
    }
    await game.WaitFrames(30);
    const board = await game.Report();
    const [a, b] = board.plates.filter((p) => p.kind);
    const box = await game.page.locator('#canvas').boundingBox();
    const css = ([x, y]) => ({ x: box.x + (x / 360) * box.width, y: box.y + (1 - y / 640) * box.height });
    await game.Drag(css(a.screen), css(b.screen), { steps: 12, hold: 10 });
    const done = await game.WaitForReport((r) => r.store.IsMergeTutorial === 1, { what: 'the tutorial merge' });
    kept = Kept(done.store);
    await game.Screenshot(path.join(shots, 'merge-tutorial.png'));
  });

  await t.test('a reload keeps the money and the level, and analytics were kept', async () => {
    assert.ok(kept, 'needs the level played');
    await game.Reload();
    const report = await game.Report();
    assert.deepEqual(Kept(report.store), kept);
    assert.equal(report.screens.state, 'MenuUIState');
    const lines = await game.page.evaluate(() => localStorage.getItem('stickfling.analytics'));
    assert.match(lines, /"call":"ProgressionComplete","level":1/);
  });

  await t.test('a hidden tab stops the frames, and the shown one opens under the pause overlay', async () => {
    const frames = await game.page.evaluate(async () => {
      const show = (shown) => {
        Object.defineProperty(document, 'hidden', { value: !shown, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      show(false);
      const hidden = window.stickfling.frames();
      for (let i = 0; i < 10; ++i) await new Promise(requestAnimationFrame);
      const later = window.stickfling.frames();
      show(true);
      return { hidden, later };
    });
    assert.equal(frames.later, frames.hidden, 'no frame runs while the tab is hidden');
    await game.WaitFrames(3);
    // Leaving the tab is a focus loss, as on the desktop: the player comes back to the pause.
    assert.equal((await game.Report()).paused, true);
  });

  await t.test('the page is installable and starts offline from its service worker', async () => {
    const errors = await game.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(errors.installabilityErrors, []);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await browser.context.setOffline(true);
    await game.Reload();
    assert.deepEqual(Kept((await game.Report()).store), kept);
    await browser.context.setOffline(false);
  });

  await t.test('a browser restart keeps the save', async () => {
    const profileDir = browser.profileDir;
    await browser.close();
    browser = await LaunchBrowser({ profileDir, contextOptions: Phone });
    game = await GamePage.Open(browser.context, url);
    assert.deepEqual(Kept((await game.Report()).store), kept);
  });

  await t.test('a damaged save is kept aside and a fresh one starts', async () => {
    await game.page.evaluate(() => localStorage.setItem('stickfling.progress', '{"HighScore'));
    await game.Reload();
    const report = await game.Report();
    assert.equal(report.store.HighScoreLevelIndex, 0);
    assert.equal(report.screens.state, 'InGameUIState', 'a first launch again');
    const aside = await game.page.evaluate(() => Object.keys(localStorage)
      .filter((k) => k.startsWith('stickfling.progress.corrupt-'))
      .map((k) => localStorage.getItem(k)));
    assert.deepEqual(aside, ['{"HighScore']);
    assert.ok(game.messages.some((m) => m.includes('not a readable progress store')));
  });

  await t.test('leaving the page before the merge tutorial is done starts the next visit afresh', async () => {
    // Level 1 won, the tutorial not yet done: leaving now is quitting the first launch.
    const before = { HighScoreLevelIndex: 1, LevelLoopIndexKey: 1, MoneyCountKey: 126,
      IsItFirstLaunch: 1, IsItFirstInition: 1, IsMergeTutorial: 0 };
    // The running game (a first launch) quits first, or its quit would clear this save.
    await game.page.evaluate((v) => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
      localStorage.setItem('stickfling.progress', JSON.stringify(v));
    }, before);
    await game.Reload();
    const opened = await game.Report();
    assert.equal(opened.store.MoneyCountKey, 126, 'the save was read');
    assert.equal(opened.screens.state, 'MenuUIState');
    // The quit's writes are in the browser's storage when pagehide's handler returns.
    const left = await game.page.evaluate(() => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
      return JSON.parse(localStorage.getItem('stickfling.progress'));
    });
    assert.equal(left.MoneyCountKey ?? 0, 0);
    assert.equal(left.HighScoreLevelIndex ?? 0, 0);
    await game.Reload();
    const next = await game.Report();
    assert.equal(next.store.MoneyCountKey, 0);
    assert.equal(next.screens.state, 'InGameUIState', 'a first launch again');
  });

  await t.test('without WebGL2 the page says so instead of loading the game', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    await page.goto(url);
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible' });
    assert.match(await message.textContent(), /needs WebGL2/);
    await page.close();
  });
});
