// Tune source -> MIDI -> piano audio -> MP3, note list and chart, for one song.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import midiPackage from '@tonejs/midi';
import {
  TOOLS_DIR, WORK_DIR, AUDIO_DIR, NOTE_LIST_DIR, CHART_DIR, REMOTE_DIR, REMOTE_SONG_PATH,
  SOUNDFONT, REPO_DIR,
} from './paths.mjs';

const { Midi } = midiPackage;

// Seconds after the last note that the audio keeps (the piano's decay), the
// last part of it fading out.
const TAIL_SECONDS = 1.5;
const FADE_SECONDS = 1.0;

export function loadCatalogue() {
  return JSON.parse(fs.readFileSync(path.join(TOOLS_DIR, 'data', 'songs.json'), 'utf8')).songs;
}

function run(command, args) {
  execFileSync(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
}

const round6 = (x) => Math.round(x * 1e6) / 1e6;

// The chart's beat is two tile units, so a one-unit note is a short tile (half a
// beat, about one tile high when scrolling) and a note of two units or more a long one.
export function chartBpm(midi, song) {
  const quarterBpm = midi.header.tempos.length ? midi.header.tempos[0].bpm : 120;
  return Math.round(quarterBpm / song.tileUnit / 2);
}

// abc2midi writes every note one tick late and one tick short; the note list
// gives the notes where the tune puts them.
export function noteList(midi, song) {
  const melody = midi.tracks.find((t) => t.notes.length > 0);
  if (!melody) throw new Error(`${song.storeID}: the tune has no notes`);
  const toSeconds = (ticks) => midi.header.ticksToSeconds(ticks);
  const notes = melody.notes.map((n) => {
    const start = n.ticks - 1;
    const end = n.ticks + n.durationTicks;
    return {
      name: n.name,
      midi: n.midi,
      time: round6(toSeconds(start)),
      velocity: Math.round(n.velocity * 1e4) / 1e4,
      duration: round6(toSeconds(end) - toSeconds(start)),
      ticks: start,
      durationTicks: end - start,
    };
  }).sort((a, b) => a.time - b.time || a.midi - b.midi);
  for (let i = 1; i < notes.length; ++i) {
    if (notes[i].time <= notes[i - 1].time) {
      throw new Error(`${song.storeID}: two melody notes start together at ${notes[i].time} s`);
    }
  }
  return notes;
}

// The end of the last sound of any track, in seconds.
function lastSoundEnd(midi) {
  let end = 0;
  for (const track of midi.tracks) for (const n of track.notes) end = Math.max(end, n.time + n.duration);
  return end;
}

export function audioPath(song) {
  return song.remote
    ? path.join(REMOTE_DIR, REMOTE_SONG_PATH, `${song.storeID}.mp3`)
    : path.join(AUDIO_DIR, `${song.storeID}.mp3`);
}

export function chartPath(song) {
  return path.join(CHART_DIR, `${song.storeID}_imported.json`);
}

export function noteListPath(song) {
  return path.join(NOTE_LIST_DIR, `${song.storeID}.json`);
}

export function toolsBinary() {
  return process.env.TILEFALL_TOOLS || path.join(REPO_DIR, 'build', 'tilefall-tools');
}

// Whether the built tilefall-tools offers the chart author.
export function chartAuthorAvailable() {
  try {
    const out = execFileSync(toolsBinary(), ['--help'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return /\bcreate-chart\b/.test(out);
  } catch {
    return false;
  }
}

export function buildSong(song, { charts }) {
  fs.mkdirSync(WORK_DIR, { recursive: true });
  const tune = path.join(TOOLS_DIR, 'tunes', `${song.storeID}.abc`);
  const mid = path.join(WORK_DIR, `${song.storeID}.mid`);
  const rendered = path.join(WORK_DIR, `${song.storeID}.render.wav`);
  const wav = path.join(WORK_DIR, `${song.storeID}.wav`);

  run('abc2midi', [tune, '-o', mid]);
  const midi = new Midi(fs.readFileSync(mid));
  const bpm = chartBpm(midi, song);
  const notes = noteList(midi, song);

  // The soundfont's piano starts at the first sample; only the tail is cut.
  run('fluidsynth', ['-n', '-i', '-q', '-r', '44100', '-O', 'float', '-T', 'wav', '-F', rendered, SOUNDFONT, mid]);
  const end = (lastSoundEnd(midi) + TAIL_SECONDS).toFixed(3);
  run('sox', ['-R', '-V1', rendered, '-b', '16', wav, 'trim', '0', end, 'fade', 't', '0', '-0', String(FADE_SECONDS), 'norm', '-1']);

  const mp3 = audioPath(song);
  fs.mkdirSync(path.dirname(mp3), { recursive: true });
  // Mono at the render's 44.1 kHz (lame would otherwise resample to 32 kHz at this rate).
  run('lame', ['--quiet', '--cbr', '-b', '96', '-m', 'm', '--resample', '44.1', wav, mp3]);

  const listFile = noteListPath(song);
  fs.mkdirSync(path.dirname(listFile), { recursive: true });
  const list = { name: song.name, bpm, notes };
  fs.writeFileSync(listFile, JSON.stringify(list, null, 1) + '\n');

  let chart = false;
  if (charts) {
    fs.mkdirSync(CHART_DIR, { recursive: true });
    run(toolsBinary(), ['create-chart', '--source', listFile, '--bpm', String(bpm), '--out', chartPath(song)]);
    chart = true;
  }
  return { storeID: song.storeID, bpm, notes: notes.length, seconds: Number(end), chart, audio: path.relative(REPO_DIR, mp3) };
}

// The highest tempo the catalogue states for a song: the chart's.
export function songBpm(song) {
  const list = JSON.parse(fs.readFileSync(noteListPath(song), 'utf8'));
  return list.bpm;
}
