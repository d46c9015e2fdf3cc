// The WebAssembly build is the same game: the headless program compiled to wasm (stickfling.js,
// run by node on the real file system) plays the same scripts on the same saves as the native
// binary, and its reports and stored values are byte for byte the native ones.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.STICKFLING_NATIVE ?? path.join(root, 'build/default/app/stickfling');
const wasm = process.env.STICKFLING_WASM ?? path.join(root, 'build/web/app/web/stickfling.js');

function Run(program, args) {
  const [file, prefix] = program.endsWith('.js') ? [process.execPath, [program]] : [program, []];
  const run = spawnSync(file, [...prefix, ...args], { encoding: 'utf8', cwd: root });
  assert.equal(run.status, 0, `${path.basename(program)} ${args.join(' ')}\n${run.stderr}`);
  // The stored values that --print-store lists after the run (the line before them has timings).
  const lines = run.stdout.split('\n');
  return lines.slice(lines.findIndex((line) => line.startsWith('stickfling: ran')) + 1).join('\n');
}

// Plays `script` on a copy of `seed` (a save folder, or null for a first launch) with both
// programs; returns the native report after checking that the two runs match.
function PlayBoth(work, name, seed, script, frames) {
  const scriptFile = path.join(work, `${name}.json`);
  fs.writeFileSync(scriptFile, JSON.stringify({ actions: script }));
  const runs = {};
  for (const [kind, program] of [['native', native], ['wasm', wasm]]) {
    const save = path.join(work, `${name}-${kind}`);
    if (seed) fs.cpSync(seed, save, { recursive: true });
    const report = path.join(work, `${name}-${kind}.report.json`);
    const stored = Run(program, ['--headless', '--frames', String(frames), '--save-dir', save,
      '--input-script', scriptFile, '--report', report, '--print-store']);
    runs[kind] = { report: fs.readFileSync(report), stored };
  }
  assert.ok(runs.native.report.equals(runs.wasm.report),
    `${name}: the wasm report differs from the native one (${work})`);
  assert.equal(runs.wasm.stored, runs.native.stored, `${name}: the stored values differ`);
  return JSON.parse(runs.native.report);
}

function Throw(frame, pullY) {
  return [
    { frame, action: 'down', x: 360, y: 560 },
    { frame: frame + 1, action: 'move', x: 360, y: 560 + pullY, steps: 10 },
    { frame: frame + 40, action: 'up' },
  ];
}

function Centre(report, name) {
  const widget = report.screens.widgets.find((w) => w.name === name);
  assert.ok(widget, `no ${name} on ${report.screens.state}`);
  const [x, y, w, h] = widget.rect;
  return { x: x + w / 2, y: y + h / 2 };
}

function Tap(frame, at) {
  return [{ frame, action: 'down', ...at }, { frame: frame + 2, action: 'up' }];
}

// A fresh folder for a test's runs, removed after it (kept with STICKFLING_KEEP=1, to compare).
function WorkFolder(t) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'stickfling-wasm-'));
  t.after(() => { if (!process.env.STICKFLING_KEEP) fs.rmSync(work, { recursive: true, force: true }); });
  return work;
}

test('a first launch through the win and on into level 2 is the same run in wasm', (t) => {
  const work = WorkFolder(t);

  // The first launch: two throws at the wall, the win, continue into level 2.
  const throws = [...Throw(10, -260), ...Throw(250, 0)];
  const won = PlayBoth(work, 'first-launch', null, throws, 700);
  assert.equal(won.screens.state, 'WinUIState');
  const next = PlayBoth(work, 'continue', null, [...throws, ...Tap(701, Centre(won, 'ContinueButton'))], 760);
  assert.equal(next.screens.state, 'MenuUIState');
});

test('a returning player\'s purchase and four throws at level 2 are the same run in wasm', (t) => {
  const work = WorkFolder(t);
  // A returning player on level 2, past the tutorial, owning three Babies and a Fat: buys one,
  // plays, and throws everything at the second level.
  const seed = path.join(work, 'returning');
  fs.mkdirSync(seed);
  const values = { IsItFirstLaunch: 1, IsMergeTutorial: 1, IsItFirstInition: 1,
    HighScoreLevelIndex: 1, LevelLoopIndexKey: 1, BabyStickmanKey: 3, FatStickmanKey: 1,
    MoneyCountKey: 500 };
  execFileSync('sqlite3', [path.join(seed, 'progress.db'),
    'CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);' +
    Object.entries(values).map(([k, v]) => `INSERT INTO kv VALUES('${k}', ${v});`).join('')]);
  const menu = PlayBoth(work, 'menu', seed, [], 5);
  assert.equal(menu.screens.state, 'MenuUIState');
  const play = [...Tap(10, Centre(menu, 'BuyButton')), ...Tap(30, Centre(menu, 'PlayButton'))];
  for (let frame = 120; frame < 800; frame += 180) play.push(...Throw(frame, -200 + (frame % 7) * 20));
  const thrown = PlayBoth(work, 'returning-throws', seed, play, 1000);
  assert.notEqual(thrown.levelFlow.destructionPercent, 0, 'the throws reached the structure');
});
