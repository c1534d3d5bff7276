// The menu music: a tune of music/ rendered with the songs' piano into a clip
// that loops without a seam. The tune is written as one repeated section; the
// clip is the second pass, so it opens with the first pass's last notes still
// ringing, exactly as it sounds when the loop comes round again.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { ASSETS_DIR, TOOLS_DIR, WORK_DIR, SOUNDFONT } from './paths.mjs';

const RATE = 44100;

// name: the tune music/<name>.abc and the clip assets/sounds/<name>.ogg.
// loopSeconds: one pass of the repeated section (bars x beats x 60 / tempo).
const MUSIC = [
  // Bach's Prelude in C major (BWV 846), bars 1-19: 19 bars of 4/4 at 72 crotchets a minute.
  { name: 'menu_music', tune: 'menu', loopSeconds: (19 * 4 * 60) / 72 },
];

function run(command, args) {
  execFileSync(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
}

function buildLoop({ name, tune, loopSeconds }) {
  fs.mkdirSync(WORK_DIR, { recursive: true });
  const abc = path.join(TOOLS_DIR, 'music', `${tune}.abc`);
  const mid = path.join(WORK_DIR, `${name}.mid`);
  const rendered = path.join(WORK_DIR, `${name}.render.wav`);
  const out = path.join(ASSETS_DIR, 'sounds', `${name}.ogg`);
  const loopSamples = Math.round(loopSeconds * RATE);

  run('abc2midi', [abc, '-o', mid]);
  run('fluidsynth', ['-n', '-i', '-q', '-r', String(RATE), '-O', 'float', '-T', 'wav', '-F', rendered, SOUNDFONT, mid]);
  // Mono Ogg Vorbis: decoded sample-exact, so the loop keeps its length; -R
  // makes the stream's serial number (and so the bytes) the same every run.
  run('sox', ['-R', '-V1', rendered, '-b', '16', '-c', '1', '-C', '3', out,
    'trim', `${loopSamples}s`, `${loopSamples}s`, 'norm', '-1']);
  return { file: path.relative(ASSETS_DIR, out), samples: loopSamples, bytes: fs.statSync(out).size };
}

export function buildMusic() {
  for (const piece of MUSIC) console.log(JSON.stringify(buildLoop(piece)));
}
