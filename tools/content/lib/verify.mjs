// Checks that each song's audio, as a player decodes it, sounds its melody notes
// where the note list (and so the chart) puts them.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { WORK_DIR } from './paths.mjs';
import { loadCatalogue, audioPath, noteListPath } from './songs.mjs';

const TOLERANCE_MS = 10;
const SEARCH_MS = 30;   // how far from the expected time an attack is looked for
const WINDOW_MS = 4;    // energy compared just before and just after each instant

// 16-bit PCM WAV -> mono samples and rate.
function readWav(file) {
  const buf = fs.readFileSync(file);
  let pos = 12;
  let channels = 1;
  let rate = 44100;
  while (pos + 8 <= buf.length) {
    const id = buf.toString('ascii', pos, pos + 4);
    const size = buf.readUInt32LE(pos + 4);
    if (id === 'fmt ') {
      channels = buf.readUInt16LE(pos + 10);
      rate = buf.readUInt32LE(pos + 12);
    } else if (id === 'data') {
      const frames = Math.floor(Math.min(size, buf.length - pos - 8) / (2 * channels));
      const mono = new Float64Array(frames);
      for (let i = 0; i < frames; ++i) {
        let sum = 0;
        for (let c = 0; c < channels; ++c) sum += buf.readInt16LE(pos + 8 + 2 * (i * channels + c));
        mono[i] = sum / channels / 32768;
      }
      return { samples: mono, rate };
    }
    pos += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no audio data`);
}

// Energy per millisecond of the signal's first difference, which weighs the
// hammer's attack above the sustained tone.
function attackEnergy({ samples, rate }) {
  const perMs = rate / 1000;
  const ms = Math.floor(samples.length / perMs);
  const energy = new Float64Array(ms);
  for (let i = 1; i < samples.length; ++i) {
    const k = Math.floor(i / perMs);
    if (k < ms) energy[k] += (samples[i] - samples[i - 1]) ** 2;
  }
  return energy;
}

// The attack nearest the expected time: the largest rise of energy from just
// before an instant to just after it, dated where that rise first reaches half
// its height (the hammer's sound builds up over a few milliseconds).
function findOnset(energy, expectedMs) {
  const sum = (from, to) => {
    let s = 1e-12;
    for (let k = Math.max(0, from); k < Math.min(energy.length, to); ++k) s += energy[k];
    return s;
  };
  const rises = [];
  for (let k = expectedMs - SEARCH_MS; k <= expectedMs + SEARCH_MS; ++k) {
    rises.push(k < WINDOW_MS ? -Infinity : Math.log(sum(k, k + WINDOW_MS)) - Math.log(sum(k - WINDOW_MS, k)));
  }
  let peak = 0;
  for (let i = 1; i < rises.length; ++i) if (rises[i] > rises[peak]) peak = i;
  let start = peak;
  while (start > 0 && rises[start - 1] >= rises[peak] / 2) --start;
  return expectedMs - SEARCH_MS + start;
}

export function verifySongs(ids = []) {
  fs.mkdirSync(WORK_DIR, { recursive: true });
  let allGood = true;
  for (const song of loadCatalogue()) {
    if (ids.length && !ids.includes(song.storeID)) continue;
    const decoded = path.join(WORK_DIR, `${song.storeID}.decoded.wav`);
    execFileSync('lame', ['--quiet', '--decode', audioPath(song), decoded]);
    const energy = attackEnergy(readWav(decoded));
    const { notes } = JSON.parse(fs.readFileSync(noteListPath(song), 'utf8'));
    const errors = notes.map((n) => {
      const expected = Math.round(n.time * 1000);
      return findOnset(energy, expected) - expected;
    });
    const abs = errors.map(Math.abs).sort((a, b) => a - b);
    const worst = abs[abs.length - 1];
    const within = abs.filter((e) => e <= TOLERANCE_MS).length;
    const good = within === abs.length;
    allGood &&= good;
    console.log(JSON.stringify({
      storeID: song.storeID, notes: notes.length, withinMs: TOLERANCE_MS, within,
      medianMs: abs[Math.floor(abs.length / 2)], worstMs: worst, ok: good,
    }));
  }
  return allGood;
}
