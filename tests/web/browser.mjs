// Starts Debian's Chromium headless for the page tests, through playwright-core (which downloads
// no browser of its own). The browser is found in STICKFLING_CHROMIUM, else on PATH as chromium
// or chromium-browser. Each launch gets a new empty profile; the flags keep a closed network
// quiet (no background fetches, no QUIC, no component updates). Playwright passes --no-sandbox
// itself, so nothing here turns the sandbox off.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function FindChromium() {
  const set = process.env.STICKFLING_CHROMIUM;
  if (set) {
    if (!fs.existsSync(set)) throw new Error(`STICKFLING_CHROMIUM=${set}: no such file`);
    return set;
  }
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH: install it (scripts/setup) or set STICKFLING_CHROMIUM');
}

export const ChromiumArgs = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Returns { context, close }: a persistent context on a fresh profile folder (so a test can
// close the browser and start it again on the same profile, as a player restarting it would).
export async function LaunchBrowser({ profileDir, contextOptions = {} } = {}) {
  const dir = profileDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'stickfling-chromium-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: FindChromium(),
    headless: true,
    args: ChromiumArgs,
    ...contextOptions,
  });
  return {
    context,
    profileDir: dir,
    async close() {
      await context.close();
    },
  };
}
