// The browser build's page in headless Chromium, for tests: serves the built page on loopback,
// opens it in a phone-sized browser with touch, and plays it with finger gestures timed in the
// game's frames (the page runs a fixed frame time, so a gesture lands on the same frames however
// fast the software rasteriser draws them).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { LaunchBrowser } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PageDir = process.env.STICKFLING_PAGE_DIR ?? path.join(root, 'build/web/app/web/page');

// A phone: 360x640 CSS pixels at a pixel ratio of 2, touch.
export const Phone = {
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
};

// Starts the static server on a free loopback port; resolves to { url, stop }.
export async function Serve(folder = PageDir) {
  if (!fs.existsSync(path.join(folder, 'index.html')))
    throw new Error(`${folder}: no built page; run scripts/web --build-only`);
  const server = spawn(process.execPath, [path.join(root, 'scripts/serve.mjs'), folder, '0', '127.0.0.1'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /serving (\S+)/.exec(seen);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { url, stop: () => server.kill() };
}

// The game on one page: frame-timed touches and the report.
export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.messages = [];
    // The draw interval the page was opened with (?drawEvery=N).
    this.drawEvery = 1;
    page.on('console', (m) => this.messages.push(m.text()));
    page.on('pageerror', (e) => this.messages.push('page error: ' + e.message));
  }

  static async Open(context, url) {
    const page = context.pages()[0] ?? (await context.newPage());
    const cdp = await context.newCDPSession(page);
    const game = new GamePage(page, cdp);
    await game.Load(url);
    return game;
  }

  async Load(url) {
    this.drawEvery = Number(new URL(url).searchParams.get('drawEvery') ?? 1);
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.stickfling && window.stickfling.ready, null,
      { timeout: 120000, polling: 100 });
  }

  async Reload() {
    await this.page.reload();
    await this.page.waitForFunction(() => window.stickfling && window.stickfling.ready, null,
      { timeout: 120000, polling: 100 });
  }

  Frames() {
    return this.page.evaluate(() => window.stickfling.frames());
  }

  async WaitForFrame(frame) {
    await this.page.waitForFunction((n) => window.stickfling.frames() >= n, frame,
      { timeout: 600000, polling: 20 });
  }

  // Waits `count` frames from now.
  async WaitFrames(count) {
    await this.WaitForFrame((await this.Frames()) + count);
  }

  Report() {
    return this.page.evaluate(() => window.stickfling.report());
  }

  // Waits until the report passes `check`, looking every `every` frames; gives up after `limit`.
  async WaitForReport(check, { every = 15, limit = 3000, what = 'the report' } = {}) {
    const start = await this.Frames();
    for (;;) {
      const report = await this.Report();
      if (check(report)) return report;
      if (report.frames - start > limit)
        throw new Error(`${what} did not come within ${limit} frames: ${JSON.stringify(report.screens?.state)}`);
      await this.WaitFrames(every);
    }
  }

  Touch(type, x, y) {
    return this.cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  }

  // A finger down at `from`, moved to `to` over `steps` frames, held there `hold` frames, lifted.
  // `during(frameOfHold)` runs while it is held (a screenshot of the aim).
  async Drag(from, to, { steps = 10, hold = 40, during } = {}) {
    await this.Touch('touchStart', from.x, from.y);
    await this.WaitFrames(1);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.Touch('touchMove', from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      await this.WaitFrames(1);
    }
    await this.WaitFrames(hold);
    if (during) await during();
    await this.Touch('touchEnd');
    await this.WaitFrames(1);
  }

  async Tap(point) {
    await this.Touch('touchStart', point.x, point.y);
    await this.WaitFrames(2);
    await this.Touch('touchEnd');
    await this.WaitFrames(1);
  }

  // The CSS point at the centre of a widget of the report (canvas pixels from the bottom left).
  async CentreOf(report, name) {
    const widget = report.screens.widgets.find((w) => w.name === name);
    if (!widget) throw new Error(`no widget ${name} on ${report.screens.state}`);
    const box = await this.page.locator('#canvas').boundingBox();
    const [w, h] = report.screens.screen;
    const [x, y, width, height] = widget.rect;
    return {
      x: box.x + ((x + width / 2) / w) * box.width,
      y: box.y + (1 - (y + height / 2) / h) * box.height,
    };
  }

  // A point given as fractions of the canvas from its top left.
  async At(fx, fy) {
    const box = await this.page.locator('#canvas').boundingBox();
    return { x: box.x + fx * box.width, y: box.y + fy * box.height };
  }

  // A screenshot of the page with the game's latest frame drawn, whatever its draw interval.
  async Screenshot(file) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    await this.page.evaluate(() => window.stickfling.setDrawInterval(1));
    await this.WaitFrames(2);
    await this.page.screenshot({ path: file });
    await this.page.evaluate((n) => window.stickfling.setDrawInterval(n), this.drawEvery);
  }
}

export { LaunchBrowser };
