#!/usr/bin/env node
// Drives html pages of graph in headless Chromium (Debian's, on PATH)
// through the DevTools protocol, with real wheel, drag and key events.
// After each zoom or pan, the tick labels on the page (their texts and
// places) must be those that `graph -T svg -x a b -y c d` draws for the
// view shown; the page must log no console error or warning; tidy must
// find no error in it; screenshots before and after a zoom are kept.
//
//   html_zoom.js BIN_DIR OUT_DIR [STEPS] [SEED]
//
// Exits 77 (skipped) when there is no chromium to drive.
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [bin, outDir, stepsArg, seedArg] = process.argv.slice(2);
const steps = Number(stepsArg || 12);
const graph = path.join(bin, 'graph');

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
}

// A small seeded generator, so that a failure can be run again.
function random(seed) {
  let s = seed >>> 0 || 1;
  return () => {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s / 4294967296;
  };
}

// The figures tested: their data and options. No title or axis labels,
// so that every text the svg draws is a tick label.
function cases(dir) {
  const lines = [];
  for (let i = 0; i <= 400; i++) {
    const x = i / 40;
    lines.push(`${x} ${Math.sin(x) * Math.exp(-x / 8) * 3 + 0.01 * i}`);
  }
  fs.writeFileSync(path.join(dir, 'wave.txt'), lines.join('\n') + '\n');
  const pl = [];
  for (let i = 1; i <= 300; i++) {
    const x = Math.pow(10, i / 50);
    pl.push(`${x} ${3e-3 * Math.pow(x, 1.7)}`);
  }
  fs.writeFileSync(path.join(dir, 'power.txt'), pl.join('\n') + '\n');
  // Five days of ISO time stamps, every ten minutes, across the night
  // Berlin's clocks go forward (2026-03-29 02:00 local).
  const ts = [];
  for (let i = 0; i <= 720; i++) {
    const t = Date.UTC(2026, 2, 26, 0, 0, 0) + i * 600000;
    ts.push(`${new Date(t).toISOString().replace('.000Z', 'Z')} ${Math.sin(i / 30) + 0.2 * Math.sin(i / 3)}`);
  }
  fs.writeFileSync(path.join(dir, 'stamps.txt'), ts.join('\n') + '\n');
  return [
    { name: 'linear', file: 'wave.txt', args: ['-m', '1', '-S', '4', '0.02'] },
    { name: 'log', file: 'power.txt', args: ['-l', 'x', '-l', 'y'] },
    // a reversed axis, axes through the origin, and a frame line of its own width
    { name: 'reversed', file: 'wave.txt', args: ['-g', '4', '-W', '0.004', '-x', '11', '-1'] },
    // time axes, in UTC and in a zone with summer time: the first wheels
    // zoom in from days through hours to minutes
    { name: 'time', file: 'stamps.txt', args: ['--time-axis', 'x', '-m', '1'], time: true },
    { name: 'time-berlin', file: 'stamps.txt', args: ['--time-zone', 'Europe/Berlin', '--time-axis', 'x', '-g', '3'],
      time: true },
  ];
}

// The tick label runs of an svg picture: [text, x, y].
function svgLabels(svg) {
  const out = [];
  const re = /<text transform="translate\(([-\d.]+),([-\d.]+)\)"[^>]*>([^<]*)<\/text>/g;
  let m;
  while ((m = re.exec(svg)) !== null) out.push([decode(m[3]), Number(m[1]), Number(m[2])]);
  return out;
}
function decode(t) {
  return t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
}

function sameLabels(page, svg) {
  if (page.length !== svg.length) return `${page.length} labels on the page, ${svg.length} in the svg`;
  for (let i = 0; i < page.length; i++) {
    const [a, b] = [page[i], svg[i]];
    if (a[0] !== b[0] || Math.abs(a[1] - b[1]) > 0.06 || Math.abs(a[2] - b[2]) > 0.06)
      return `label ${i}: page ${JSON.stringify(a)}, svg ${JSON.stringify(b)}`;
  }
  return null;
}

function pageLabels(list) {
  return list.map(([text, transform]) => {
    const m = /translate\(([-\d.]+),([-\d.]+)\)/.exec(transform);
    return [text, Number(m[1]), Number(m[2])];
  });
}

// The data units of a limit.
function limitText(v, log) {
  return (log ? Math.pow(10, v) : v).toPrecision(17);
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('html_zoom: no chromium on PATH: skipped');
    process.exit(77);
  }
  const { chromium: driver } = require('playwright-core');
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vexkit-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await driver.launchPersistentContext(profile, {
    executablePath: chromium, args, headless: true, viewport: { width: 900, height: 900 },
  });
  const rand = random(Number(seedArg || 29));
  let failures = 0, checks = 0;
  const fail = (msg) => {
    failures++;
    console.log('FAIL: ' + msg);
  };
  try {
    for (const c of cases(outDir)) {
      const data = path.join(outDir, c.file);
      const html = path.join(outDir, `${c.name}.html`);
      fs.writeFileSync(html, execFileSync(graph, ['-T', 'html', ...c.args, data]));
      const tidy = spawnSync('tidy', ['-q', '-e', html], { encoding: 'utf8' });
      if (tidy.error) console.log('html_zoom: no tidy: its check is left out');
      else if (tidy.status !== 0) fail(`${c.name}: tidy: ${tidy.stderr.trim()}`);

      const page = await context.newPage();
      const messages = [];
      page.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warning') messages.push(m.text());
      });
      page.on('pageerror', (e) => messages.push(e.message));
      await page.goto('file://' + html);
      await page.waitForFunction(() => document.documentElement.hasAttribute('data-vexkit'));
      if ((await page.evaluate(() => document.documentElement.getAttribute('data-vexkit'))) !== 'ready') {
        fail(`${c.name}: the page's script did not start: ${messages.join('; ')}`);
        await page.close();
        continue;
      }
      // the first view drawn (a frame after the script starts)
      await page.waitForFunction(() => window.vexkit.drawCount() >= 1, null, { timeout: 5000 }).catch(() => {});
      const fig = await page.evaluate(() => window.vexkit.page.figures[0].fig);
      const logX = !!fig.x.log, logY = !!fig.y.log;
      // the plot area on the screen
      const box = await page.evaluate(() => {
        const f = window.vexkit.page.figures[0];
        const r = f.page.svg.getBoundingClientRect(), k = r.width / f.fig.side;
        const [l, b, rr, t] = f.fig.area;
        const [x0, y0] = f.svgXY(l, t), [x1, y1] = f.svgXY(rr, b);
        return { left: r.left + x0 * k, top: r.top + y0 * k, right: r.left + x1 * k, bottom: r.top + y1 * k };
      });
      const settle = async (before) => {
        await page.waitForFunction((n) => window.vexkit.drawCount() > n, before, { timeout: 2000 }).catch(() => {});
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      };
      const compare = async (what) => {
        const lim = await page.evaluate(() => window.vexkit.limits(0));
        const labels = pageLabels(await page.evaluate(() => window.vexkit.tickLabels(0)));
        // limits in decreasing order for a reversed axis
        const order = (r, reversed) => (reversed ? [r[1], r[0]] : r);
        const [xa, xb] = order(lim.x, fig.x.reversed), [ya, yb] = order(lim.y, fig.y.reversed);
        const svg = execFileSync(graph, ['-T', 'svg', ...c.args,
          '-x', limitText(xa, logX), limitText(xb, logX),
          '-y', limitText(ya, logY), limitText(yb, logY), data], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
        const diff = sameLabels(labels, svgLabels(svg));
        checks++;
        if (diff) fail(`${c.name}, ${what}, view ${JSON.stringify(lim)}: ${diff}`);
      };
      // the first view: the page's own labels are those of the picture
      const first = pageLabels(await page.evaluate(() => window.vexkit.tickLabels(0)));
      const picture = fs.readFileSync(html, 'utf8');
      const frame = picture.slice(picture.indexOf('data-part="frame"'), picture.indexOf('data-part="xlabel"'));
      checks++;
      const diff = sameLabels(first, svgLabels(frame));
      if (diff) fail(`${c.name}, first view: ${diff}`);
      await page.screenshot({ path: path.join(outDir, `${c.name}-before.png`) });
      // hovering next to a point shows its coordinates as the labels write them
      const target = await page.evaluate(() => {
        const f = window.vexkit.page.figures[0], s = f.fig.series[0], v = f.page.values;
        const i = Math.floor(s.n / 3), l = f.layout;
        const x = v[s.at + 2 * i] + f.fig.x0, y = v[s.at + 2 * i + 1] + f.fig.y0;
        const r = f.page.svg.getBoundingClientRect(), k = r.width / f.fig.side;
        const map = (t, u) => {
          const f = (u - t.dataMin) / t.dataRange;
          return t.from + t.range * (t.reversed ? 1 - f : f);
        };
        const [sx, sy] = f.svgXY(map(l.xTrans, x), map(l.yTrans, y));
        return { at: [r.left + sx * k, r.top + sy * k],
          text: f.coordinate(l.xAxis, l.xTrans, x) + ', ' + f.coordinate(l.yAxis, l.yTrans, y) };
      });
      await page.mouse.move(target.at[0], target.at[1]);
      await page.waitForFunction(() => document.querySelector('.vx-tip').style.display === 'block', null,
        { timeout: 2000 }).catch(() => {});
      const tip = await page.evaluate(() => document.querySelector('.vx-tip').innerHTML);
      checks++;
      const want = target.text.replace(/\\sp/g, '<sup>').replace(/\\ep/g, '</sup>')
        .replace(/\\r6/g, '\u2009').replace(/\\mu/g, '\u00d7');
      if (tip !== want) fail(`${c.name}: hovering shows ${JSON.stringify(tip)}, not ${JSON.stringify(want)}`);

      const inside = () => [box.left + (0.1 + 0.8 * rand()) * (box.right - box.left),
        box.top + (0.1 + 0.8 * rand()) * (box.bottom - box.top)];
      const units = new Set();
      for (let i = 0; i < steps; i++) {
        const before = await page.evaluate(() => window.vexkit.drawCount());
        const diving = c.time && i < 8;
        const kind = i === 0 || diving ? 0 : Math.floor(rand() * 4);
        let what;
        if (kind === 0) {
          const [x, y] = inside();
          const dy = diving ? -300 : (rand() < 0.65 ? -1 : 1) * (60 + Math.floor(rand() * 300));
          await page.mouse.move(x, y);
          await page.mouse.wheel(0, dy);
          what = `wheel ${dy} at ${x.toFixed(0)},${y.toFixed(0)}`;
        } else if (kind === 1 || kind === 2) {
          const [x0, y0] = inside(), [x1, y1] = inside();
          const shift = kind === 2;
          await page.mouse.move(x0, y0);
          if (shift) await page.keyboard.down('Shift');
          await page.mouse.down();
          await page.mouse.move((x0 + x1) / 2, (y0 + y1) / 2, { steps: 2 });
          await page.mouse.move(x1, y1, { steps: 2 });
          await page.mouse.up();
          if (shift) await page.keyboard.up('Shift');
          what = `${shift ? 'shift-' : ''}drag ${x0.toFixed(0)},${y0.toFixed(0)} to ${x1.toFixed(0)},${y1.toFixed(0)}`;
        } else {
          const key = ['+', '-', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'][Math.floor(rand() * 6)];
          await page.keyboard.press(key);
          what = `key ${key}`;
        }
        await settle(before);
        if (i === 0) await page.screenshot({ path: path.join(outDir, `${c.name}-zoomed.png`) });
        await compare(what);
        if (c.time) units.add(await page.evaluate(() => window.vexkit.page.figures[0].layout.xAxis.step.unit));
      }
      // days (3), hours (4) and minutes (5) were among the steps compared
      checks++;
      if (c.time && ![3, 4, 5].every((u) => units.has(u)))
        fail(`${c.name}: the views compared had steps of the units ${[...units].join(', ')} only`);
      // a double click goes back to the first view
      const before = await page.evaluate(() => window.vexkit.drawCount());
      const [x, y] = inside();
      await page.mouse.dblclick(x, y);
      await settle(before);
      checks++;
      const again = sameLabels(pageLabels(await page.evaluate(() => window.vexkit.tickLabels(0))), first);
      if (again) fail(`${c.name}, double click: ${again}`);
      // a time axis over spans from microseconds to centuries, each
      // starting at an odd moment near the data
      if (c.time)
        for (let k = 0; k <= 32; k++) {
          const span = Math.pow(10, -5 + k * 0.5);
          const t0 = fig.x.min + (rand() - 0.3) * Math.min(3 * span, 3e9);
          const n = await page.evaluate(() => window.vexkit.drawCount());
          const taken = await page.evaluate((v) => window.vexkit.setView(0, v), { x: [t0, t0 + span], y: [-1.5, 1.5] });
          if (!taken) {
            fail(`${c.name}: the view of ${span} s from ${t0} was not taken`);
            continue;
          }
          await settle(n);
          await compare(`a span of ${span} s`);
        }
      if (messages.length) fail(`${c.name}: the console says: ${messages.join('; ')}`);
      await page.close();
    }
    // Several graphs on a page, with error bars, symbols, colours and
    // UTF-8 labels: every figure starts with the labels of its picture,
    // and a wheel over the inset zooms the inset alone.
    {
      const eb = path.join(outDir, 'bars.txt');
      fs.writeFileSync(eb, '0 1 0.3\n1 3 0.5\n2 2 0.2\n3 4 0.6\n4 3.5 0.3\n');
      const html = path.join(outDir, 'page.html');
      fs.writeFileSync(html, execFileSync(graph, ['-T', 'html', '-C', '-L', 'Gr\u00f6\u00dfe \u00b5m', '-X', 'Zeit',
        '-I', 'e', '-m', '2', '-S', '3', eb, '-I', 'a', '-m', '-1', '-S', '5', path.join(outDir, 'wave.txt'),
        '--reposition', '0.55', '0.55', '0.4', '-q', '0.5', '-m', '3', path.join(outDir, 'wave.txt')]));
      const tidy = spawnSync('tidy', ['-q', '-e', html], { encoding: 'utf8' });
      if (!tidy.error && tidy.status !== 0) fail(`page: tidy: ${tidy.stderr.trim()}`);
      const page = await context.newPage();
      const messages = [];
      page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') messages.push(m.text()); });
      page.on('pageerror', (e) => messages.push(e.message));
      await page.goto('file://' + html);
      await page.waitForFunction(() => window.vexkit && window.vexkit.drawCount() >= 2);
      const picture = fs.readFileSync(html, 'utf8');
      const frames = picture.split('data-part="frame"').slice(1).map((t) => t.slice(0, t.indexOf('data-part="xlabel"')));
      for (let i = 0; i < 2; i++) {
        checks++;
        const d = sameLabels(pageLabels(await page.evaluate((k) => window.vexkit.tickLabels(k), i)), svgLabels(frames[i]));
        if (d) fail(`page, figure ${i}: ${d}`);
      }
      const before = await page.evaluate(() => [window.vexkit.limits(0), window.vexkit.limits(1)]);
      const at = await page.evaluate(() => {
        const f = window.vexkit.page.figures[1], r = f.page.svg.getBoundingClientRect(), k = r.width / f.fig.side;
        const [l, b, rr, t] = f.fig.area;
        const [x, y] = f.svgXY((l + rr) / 2, (b + t) / 2);
        return [r.left + x * k, r.top + y * k];
      });
      const n = await page.evaluate(() => window.vexkit.drawCount());
      await page.mouse.move(at[0], at[1]);
      await page.mouse.wheel(0, -300);
      await page.waitForFunction((m) => window.vexkit.drawCount() > m, n);
      const after = await page.evaluate(() => [window.vexkit.limits(0), window.vexkit.limits(1)]);
      checks++;
      if (JSON.stringify(after[0]) !== JSON.stringify(before[0]) || JSON.stringify(after[1]) === JSON.stringify(before[1]))
        fail(`page: a wheel over the inset changed ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
      await page.screenshot({ path: path.join(outDir, 'page-inset-zoomed.png') });
      if (messages.length) fail(`page: the console says: ${messages.join('; ')}`);
      await page.close();
    }
    // A legend: it stays over the data while the page zooms, each dataset
    // is drawn in its own colour, and a click on an entry hides its
    // dataset and a second click shows it again.
    {
      const csv = path.join(outDir, 'two.csv');
      const rows = ['x,sin,cos'];
      for (let i = 0; i <= 60; i++) rows.push(`${i / 10},${Math.sin(i / 10)},${Math.cos(i / 10)}`);
      fs.writeFileSync(csv, rows.join('\n') + '\n');
      const html = path.join(outDir, 'legend.html');
      fs.writeFileSync(html, execFileSync(graph, ['-T', 'html', '-C', '--legend', 'sw', csv]));
      const page = await context.newPage();
      const messages = [];
      page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') messages.push(m.text()); });
      page.on('pageerror', (e) => messages.push(e.message));
      await page.goto('file://' + html);
      await page.waitForFunction(() => window.vexkit && window.vexkit.drawCount() >= 1);
      // the data's pixels of each colour, and whether the legend shows
      const look = () => page.evaluate(() => {
        const f = window.vexkit.page.figures[0], c = f.canvas;
        const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let red = 0, green = 0;
        for (let i = 0; i < px.length; i += 4) {
          if (px[i + 3] < 128) continue;
          if (px[i] > 160 && px[i + 1] < 100) red++;
          if (px[i + 1] > 160 && px[i] < 100) green++;
        }
        const entries = (f.legendEntries || []).map(([g]) => {
          const r = g.getBoundingClientRect();
          return { at: [(r.left + r.right) / 2, (r.top + r.bottom) / 2], shown: r.width > 0 && g.style.opacity === '' };
        });
        return { red, green, entries };
      });
      const redraw = async (act) => {
        const n = await page.evaluate(() => window.vexkit.drawCount());
        await act();
        await page.waitForFunction((m) => window.vexkit.drawCount() > m, n, { timeout: 2000 }).catch(() => {});
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
        return look();
      };
      const first = await look();
      checks++;
      if (first.entries.length !== 2 || first.red < 200 || first.green < 200)
        fail(`legend: ${first.entries.length} entries, ${first.red} red and ${first.green} green pixels at first`);
      if (first.entries.length === 2) {
        const hidden = await redraw(() => page.mouse.click(...first.entries[0].at));
        checks++;
        if (hidden.red > 0 || hidden.green < 200 || hidden.entries[0].shown)
          fail(`legend: after a click on "sin", ${hidden.red} red and ${hidden.green} green pixels`);
        const zoomed = await redraw(async () => {
          await page.mouse.move(first.entries[1].at[0] + 150, first.entries[1].at[1] - 150);
          await page.mouse.wheel(0, -200);
        });
        checks++;
        if (zoomed.red > 0 || zoomed.green < 100 || !zoomed.entries[1].shown)
          fail(`legend: zoomed with "sin" hidden, ${zoomed.red} red and ${zoomed.green} green pixels, legend shown: ${zoomed.entries[1].shown}`);
        const again = await redraw(() => page.mouse.click(...first.entries[0].at));
        checks++;
        if (again.red < 100 || !again.entries[0].shown)
          fail(`legend: a second click on "sin" left ${again.red} red pixels`);
        await page.screenshot({ path: path.join(outDir, 'legend-zoomed.png') });
      }
      if (messages.length) fail(`legend: the console says: ${messages.join('; ')}`);
      await page.close();
    }
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`html_zoom: ${checks} views compared, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
