// Figures of the browser build in headless chromium: the page's transfer size
// (what the first screen waits for, raw and gzip), the time from navigation to
// the game's first frame and to the song list, frame times during an autoplayed
// run of the densest packed song (from animation-frame timestamps), and the wasm
// heap at the song list and at the end of each of five runs.
//   node bench/web/web_figures.mjs --url http://127.0.0.1:PORT/ --dir build-web
// Prints one JSON object.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';
import { hasScene, launchBrowser, WebGame } from '../../tests/web/web_page.mjs';

const { values: args } = parseArgs({
  options: { url: { type: 'string' }, dir: { type: 'string', default: 'build-web' }, runs: { type: 'string', default: '5' } },
});
if (!args.url) {
  console.error('usage: node web_figures.mjs --url URL [--dir build-web] [--runs 5]');
  process.exit(2);
}
const pageUrl = (query) => new URL(query, args.url).toString();

// Everything the page downloads before the game's first frame: it fetches the
// whole packed content list up front.
function transferSize(dir) {
  const content = JSON.parse(fs.readFileSync(path.join(dir, 'content-files.json'), 'utf8'));
  const groups = {
    wasm: ['tilefall.wasm'],
    js: ['tilefall.js', 'tilefall-page.js', 'tilefall-page-logic.js', 'index.html'],
    content: ['content-files.json', ...content.map((f) => path.join('assets', f))],
  };
  const sizes = {};
  let raw = 0;
  let gzip = 0;
  for (const [group, files] of Object.entries(groups)) {
    let r = 0;
    let g = 0;
    for (const file of files) {
      const bytes = fs.readFileSync(path.join(dir, file));
      r += bytes.length;
      g += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    sizes[group] = { rawKB: Math.round(r / 1024), gzipKB: Math.round(g / 1024) };
    raw += r;
    gzip += g;
  }
  sizes.total = { rawMB: +(raw / 1048576).toFixed(2), gzipMB: +(gzip / 1048576).toFixed(2) };
  return sizes;
}

// Installed before the page's own scripts: each animation frame notes when the
// game first ran a frame, when the song list first showed, and, while
// window.__recordFrames is set, the frame's timestamp.
function frameWatch() {
  window.__marks = {};
  window.__frames = [];
  const watch = (now) => {
    const module = window.Module;
    if (module && module.tilefallFramesStarted && !window.__marks.firstFrame) window.__marks.firstFrame = now;
    if (window.__marks.firstFrame && !window.__marks.songList && window.tilefall) {
      const state = window.tilefall.state();
      if (state && Array.isArray(state.scenes) && state.scenes.includes('Music_')) window.__marks.songList = now;
    }
    if (window.__recordFrames) window.__frames.push(now);
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

// The packed song with the most notes per second of its length.
function densestSong() {
  const folder = path.join(args.dir, 'assets', 'Mp3Json');
  let best = null;
  for (const file of fs.readdirSync(folder)) {
    const notes = JSON.parse(fs.readFileSync(path.join(folder, file), 'utf8')).notes ?? [];
    if (notes.length < 2) continue;
    const rate = notes.length / notes[notes.length - 1].time;
    if (!best || rate > best.rate) best = { storeID: path.basename(file, '.json'), rate: +rate.toFixed(2) };
  }
  return best;
}

const heapMB = (game) => game.page.evaluate(() => +(window.Module.HEAP8.length / 1048576).toFixed(1));

const figures = { load: os.loadavg().map((v) => +v.toFixed(1)), transfer: transferSize(args.dir) };
const browser = await launchBrowser();
await browser.context.addInitScript(frameWatch);
const game = new WebGame(await browser.context.newPage());
try {
  await game.open(pageUrl('?fresh=1'));
  await game.waitFor('the song list', (s) => hasScene(s, 'Music_'), 30000);
  await game.page.waitForFunction(() => window.__marks.songList, null, { timeout: 10000 });
  figures.startMs = await game.page.evaluate(() => ({
    firstGameFrame: Math.round(window.__marks.firstFrame),
    songList: Math.round(window.__marks.songList),
  }));
  await game.page.waitForTimeout(2000);
  figures.heapAtSongListMB = await heapMB(game);

  const song = densestSong();
  figures.frames = { song };
  figures.heapAfterRunMB = [];
  for (let run = 0; run < Number(args.runs); run++) {
    await game.open(pageUrl(`?play=${song.storeID}&autoplay=1`));
    await game.waitFor('the run', (s) => s.run && s.run.storeID === song.storeID, 30000);
    if (run === 0) await game.page.evaluate(() => { window.__recordFrames = true; });
    const result = await game.waitFor('the result', (s) => hasScene(s, 'Finish'), 240000);
    if (run === 0) {
      const stamps = await game.page.evaluate(() => { window.__recordFrames = false; return window.__frames; });
      const deltas = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
      Object.assign(figures.frames, {
        count: deltas.length,
        p50Ms: +percentile(deltas, 50).toFixed(2),
        p99Ms: +percentile(deltas, 99).toFixed(2),
        maxMs: +deltas[deltas.length - 1].toFixed(2),
        score: result.profile.best?.[song.storeID] ?? null,
      });
    }
    figures.heapAfterRunMB.push(await heapMB(game));
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify(figures, null, 2));
