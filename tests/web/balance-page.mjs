// The balance report's page in headless Chromium: it opens from the file (no server), shows its
// six charts with lines or bars in them and the level table, and a screenshot of it is saved.
//   node tests/web/balance-page.mjs REPORT_DIR SCREENSHOT.png
// Exits 77 (a skipped test) when there is no Chromium here.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { FindChromium, LaunchBrowser } from './browser.mjs';

const [reportDir, screenshot] = process.argv.slice(2);
if (!reportDir || !screenshot) {
  console.error('usage: node tests/web/balance-page.mjs REPORT_DIR SCREENSHOT.png');
  process.exit(2);
}
try {
  FindChromium();
} catch (error) {
  console.log(`skipped: ${error.message}`);
  process.exit(77);
}

const fail = (message) => {
  console.error(`balance page: ${message}`);
  process.exitCode = 1;
};

const browser = await LaunchBrowser({ contextOptions: { viewport: { width: 1500, height: 1000 } } });
try {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(path.resolve(reportDir, 'index.html')).href);
  const seen = await page.evaluate(() => ({
    title: document.title,
    charts: [...document.querySelectorAll('figure')].map((figure) => ({
      id: figure.id,
      width: figure.querySelector('svg')?.getBoundingClientRect().width ?? 0,
      marks: figure.querySelectorAll('polyline.line, circle, rect.bar').length,
    })),
    rows: document.querySelectorAll('table tr').length,
    summary: document.getElementById('summary')?.textContent ?? '',
  }));
  const report = JSON.parse(fs.readFileSync(path.join(reportDir, 'balance.json'), 'utf8'));
  const wanted = ['money', 'kinds', 'attempts', 'winrate', 'destruction', 'frames'];
  const ids = seen.charts.map((chart) => chart.id);
  if (JSON.stringify(ids) !== JSON.stringify(wanted)) fail(`charts ${ids}, wanted ${wanted}`);
  for (const chart of seen.charts) {
    if (chart.width < 300) fail(`${chart.id} is ${chart.width} px wide`);
    if (chart.marks === 0) fail(`${chart.id} draws nothing`);
  }
  if (seen.rows !== report.levels + 1) fail(`${seen.rows} table rows for ${report.levels} levels`);
  if (!seen.summary.includes(report.redFlags === 0 ? 'No red flags' : `${report.redFlags} red flag`))
    fail(`summary "${seen.summary}" for ${report.redFlags} red flags`);
  if (errors.length > 0) fail(`script errors: ${errors.join('; ')}`);
  await page.screenshot({ path: screenshot, fullPage: true });
  console.log(`balance page: ${seen.charts.length} charts, ${seen.rows - 1} levels; ${screenshot}`);
} finally {
  await browser.close();
}
