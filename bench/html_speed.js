#!/usr/bin/env node
// The html format with a million points, in headless Chromium: the size of
// the page a point, the time to its first view, and the time each wheel
// zoom takes to redraw, against the goals (10 bytes a point, 1 s, 50 ms).
// The load of the machine is printed with the figures: the times are of
// one page's main thread and grow with it. Then 50 random zooms and pans
// with the tick labels checked against graph's svg (tests/browser/html_zoom.js).
//
//   bench/html_speed.js BIN_DIR [POINTS]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..');
module.paths.push(path.join(root, 'tests', 'browser', 'node_modules'));
const { chromium } = require('playwright-core');

const bin = path.resolve(process.argv[2] || path.join(root, 'build', 'bin'));
const n = Number(process.argv[3] || 1e6);
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vexkit-html-bench-'));

// A random walk (a line) and a cloud of points (markers).
function write(name, f) {
  const lines = [];
  for (let i = 0; i < n; i++) lines.push(f(i));
  fs.writeFileSync(path.join(dir, name), lines.join('\n') + '\n');
}
let seed = 7;
const rnd = () => {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
};
let walk = 0;
write('walk.txt', (i) => `${i} ${(walk += rnd() - 0.5).toFixed(4)}`);
write('cloud.txt', () => `${rnd().toFixed(6)} ${(rnd() * rnd()).toFixed(6)}`);

async function measure(browser, name, args) {
  const html = path.join(dir, name + '.html');
  const t0 = process.hrtime.bigint();
  fs.writeFileSync(html, execFileSync(path.join(bin, 'graph'), ['-T', 'html', ...args], { maxBuffer: 1 << 30 }));
  const writeMs = Number(process.hrtime.bigint() - t0) / 1e6;
  const size = fs.statSync(html).size;
  const page = await browser.newPage({ viewport: { width: 900, height: 900 } });
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
  const start = Date.now();
  await page.goto('file://' + html);
  await page.waitForFunction(() => window.vexkit && window.vexkit.drawCount() > 0, null, { timeout: 20000 });
  const firstMs = Date.now() - start;
  const box = await page.evaluate(() => {
    const f = window.vexkit.page.figures[0], r = f.page.svg.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.move(box.x, box.y);
  const zooms = [];
  for (let i = 0; i < 10; i++) {
    const before = await page.evaluate(() => window.vexkit.drawCount());
    const t = Date.now();
    await page.mouse.wheel(0, i < 6 ? -240 : 240);
    await page.waitForFunction((b) => window.vexkit.drawCount() > b, before);
    const wall = Date.now() - t;
    zooms.push({ draw: await page.evaluate(() => window.vexkit.lastDrawMs(0)), wall });
  }
  await page.close();
  const worstDraw = Math.max(...zooms.map((z) => z.draw));
  const worstWall = Math.max(...zooms.map((z) => z.wall));
  const median = (a) => a.slice().sort((p, q) => p - q)[a.length >> 1];
  const medianDraw = median(zooms.map((z) => z.draw));
  console.log(`${name}: ${n} points, graph writes the page in ${writeMs.toFixed(0)} ms; ` +
    `${size} bytes, ${(size / n).toFixed(2)} bytes a point (goal 10)`);
  console.log(`${name}: first view ${firstMs} ms (goal 1000); wheel zoom redraw worst ` +
    `${worstDraw.toFixed(1)} ms drawing (median ${medianDraw.toFixed(1)}), ${worstWall} ms from the event (goal 50)`);
  if (problems.length) console.log(`${name}: console: ${problems.join('; ')}`);
  return size / n <= 10 && firstMs <= 1000 && worstDraw <= 50;
}

(async () => {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vexkit-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, { executablePath: execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(), args, headless: true });
  let ok = true;
  console.log(`load average ${os.loadavg().map((v) => v.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
  try {
    ok = (await measure(browser, 'walk', [path.join(dir, 'walk.txt')])) && ok;
    ok = (await measure(browser, 'cloud', ['-m', '0', '-S', '1', '0.01', path.join(dir, 'cloud.txt')])) && ok;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  execFileSync('node', [path.join(root, 'tests', 'browser', 'html_zoom.js'), bin, path.join(dir, 'zoom'), '50', '1'],
    { stdio: 'inherit', env: Object.assign({}, process.env, { NODE_PATH: path.join(root, 'tests', 'browser', 'node_modules') }) });
  fs.rmSync(dir, { recursive: true, force: true });
  process.exit(ok ? 0 : 1);
})();
