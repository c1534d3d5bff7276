// The browser build of the game in headless chromium, driven as a player drives
// it on a phone: taps at the rectangles the game's state names (the same JSON as
// the desktop's --state-file, read from the page's window.tilefall.state(), its
// rectangles in the page's CSS pixels), reloads, and waits for the player's files
// to reach IndexedDB before a reload.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

// chromium on PATH, or the one the CHROMIUM setting names.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('chromium is not installed (install Debian\'s chromium or set CHROMIUM)');
}

// Flags that keep chromium off the network it cannot reach here; as root it
// cannot start sandboxed.
function chromiumArgs() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

export async function launchBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tilefall-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(),
    headless: true,
    args: chromiumArgs(),
    viewport: { width: 540, height: 960 },
    deviceScaleFactor: 1,
    hasTouch: true,
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

export function findControl(state, pathSuffix, storeID = '') {
  if (!state || !Array.isArray(state.controls)) return null;
  return state.controls.find((c) => c.path.endsWith(pathSuffix) &&
    (!storeID || (c.item && c.item.storeID === storeID))) ?? null;
}

export const hasScene = (state, scene) => Array.isArray(state?.scenes) && state.scenes.includes(scene);
export const scenesAre = (state, scenes) => JSON.stringify(state?.scenes) === JSON.stringify(scenes);
export const diamonds = (state) => state.profile.diamond;

// One page of the game; `log` keeps the page's console for a failure's report.
export class WebGame {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on('console', (m) => this.log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => this.log.push(`pageerror: ${e.message}`));
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: 'load' });
  }

  async state() {
    return this.page.evaluate(() => {
      const s = window.tilefall?.state?.();
      if (!s) return null;
      return typeof s === 'string' ? JSON.parse(s) : s;
    });
  }

  // Polls the game's state until `done` holds; throws naming `what`, with the
  // last state and the page's console, on time-out.
  async waitFor(what, done, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
      last = await this.state();
      if (last && done(last)) return last;
      await this.page.waitForTimeout(50);
    }
    const scenes = last ? JSON.stringify(last.scenes) : 'no state';
    throw new Error(`timed out waiting for ${what} (scenes ${scenes})\n${this.log.slice(-30).join('\n')}`);
  }

  // A finger on the middle of a control's rectangle, as a phone's tap.
  async tap(control) {
    const [x, y, w, h] = control.rect;
    await this.page.touchscreen.tap(x + w / 2, y + h / 2);
  }

  async tapWhenShown(pathSuffix, storeID = '') {
    const state = await this.waitFor(`${pathSuffix} shown`, (s) => findControl(s, pathSuffix, storeID));
    await this.tap(findControl(state, pathSuffix, storeID));
    return state;
  }

  // The game's last state before it ends (a played address ends it after its
  // run), `seen` while it still ran.
  async lastStateBeforeEnd(seen, timeoutMs) {
    const end = Date.now() + timeoutMs;
    let last = seen;
    while (Date.now() < end) {
      const state = await this.state();
      if (!state && last) return last;
      if (state) last = state;
      await this.page.waitForTimeout(50);
    }
    throw new Error(`the game did not end\n${this.log.slice(-30).join('\n')}`);
  }

  // Every write of the player's files has reached IndexedDB.
  async waitForSync(timeoutMs = 10000) {
    await this.page.waitForFunction(() => window.tilefall && !window.tilefall.syncPending(), null,
      { timeout: timeoutMs });
  }
}
