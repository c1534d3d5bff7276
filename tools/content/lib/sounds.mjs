// The sound effects, synthesised with sox: short tones joined end to end.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { ASSETS_DIR, WORK_DIR } from './paths.mjs';

const FORMAT = ['-r', '44100', '-b', '16', '-c', '1'];

// One tone: wave form, frequency (or "a:b" sweep), seconds, loudness 0..1.
function tone(file, { wave = 'sine', freq, seconds, volume = 0.6, attack = 0.004 }) {
  execFileSync('sox', ['-R', '-V1', '-n', ...FORMAT, file, 'synth', String(seconds), wave, String(freq),
    'fade', 'q', String(attack), String(seconds), String(seconds * 0.7), 'vol', String(volume)]);
}

function effect(name, tones) {
  fs.mkdirSync(WORK_DIR, { recursive: true });
  const parts = tones.map((t, i) => {
    const part = path.join(WORK_DIR, `${name}.${i}.wav`);
    tone(part, t);
    return part;
  });
  const out = path.join(ASSETS_DIR, 'sounds', `${name}.wav`);
  fs.mkdirSync(path.dirname(out), { recursive: true });
  execFileSync('sox', ['-R', '-V1', ...parts, ...FORMAT, out, 'norm', '-3']);
  return { file: path.relative(ASSETS_DIR, out), bytes: fs.statSync(out).size };
}

export function buildSounds() {
  const made = [
    // The gameplay scene's opening click.
    effect('open_click', [{ freq: 1800, seconds: 0.035, attack: 0.001 }]),
    // Any button.
    effect('button', [{ wave: 'triangle', freq: '1200:700', seconds: 0.07, attack: 0.002 }]),
    // A switch or tab flipped: a lighter double tick.
    effect('toggle', [{ wave: 'triangle', freq: 1500, seconds: 0.025, attack: 0.001, volume: 0.5 },
      { wave: 'triangle', freq: 2000, seconds: 0.035, attack: 0.001, volume: 0.5 }]),
    // A popup opening: a short rising glide; closing: the same falling.
    effect('popup_open', [{ freq: '500:900', seconds: 0.12, attack: 0.01, volume: 0.5 }]),
    effect('popup_close', [{ freq: '900:500', seconds: 0.1, attack: 0.005, volume: 0.5 }]),
    // One step of a counter counting diamonds.
    effect('tick', [{ wave: 'square', freq: 2400, seconds: 0.018, attack: 0.001, volume: 0.25 }]),
    // A life gained: two soft rising notes.
    effect('heart', [{ freq: 660, seconds: 0.09 }, { freq: 990, seconds: 0.22 }]),
    // Diamonds counted: a bright two-note chime.
    effect('coin', [{ wave: 'square', freq: 988, seconds: 0.07, volume: 0.35 },
      { wave: 'square', freq: 1319, seconds: 0.3, volume: 0.35 }]),
    // A new best score: a rising C major arpeggio.
    effect('fanfare', [
      { wave: 'triangle', freq: 523.25, seconds: 0.12 }, { wave: 'triangle', freq: 659.25, seconds: 0.12 },
      { wave: 'triangle', freq: 783.99, seconds: 0.12 }, { wave: 'triangle', freq: 1046.5, seconds: 0.55 },
    ]),
  ];
  for (const m of made) console.log(JSON.stringify(m));
}
