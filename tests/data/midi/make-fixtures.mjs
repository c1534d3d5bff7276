#!/usr/bin/env node
// Makes the MIDI test fixtures: `node make-fixtures.mjs` (needs abc2midi and the
// content pipeline's node_modules: tools/content/install-tools.sh).
//   <name>.mid          abc2midi's file of <name>.abc (note-off events, no running status)
//   <name>-compact.mid  the same events with running status and note-on velocity 0 as note-off
//   <name>.tonejs.json  what @tonejs/midi, an independent reader, reads from <name>.mid
//                       (`firstTrack`: the file's index of its first track)
// Running it again writes the same bytes.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.join(here, '../../../tools/content/package.json'));
const { Midi } = require('@tonejs/midi');
const { parseMidi } = require('midi-file');

const be32 = (b, p) => ((b[p] << 24) | (b[p + 1] << 16) | (b[p + 2] << 8) | b[p + 3]) >>> 0;

function readVarLen(b, p) {
  let value = 0;
  for (;;) {
    const byte = b[p++];
    value = (value << 7) | (byte & 0x7f);
    if (!(byte & 0x80)) return [value, p];
  }
}

// One track's events rewritten: note-offs become note-ons of velocity 0, and a
// channel event whose status repeats the previous one leaves the status out.
function compactTrack(b, start, end) {
  const out = [];
  let running = 0;
  let p = start;
  while (p < end) {
    const deltaStart = p;
    [, p] = readVarLen(b, p);
    out.push(...b.subarray(deltaStart, p));
    let status = b[p];
    if (status < 0x80) throw new Error('the source already uses running status');
    if (status === 0xff || status === 0xf0 || status === 0xf7) {
      const eventStart = p;
      p += status === 0xff ? 2 : 1;
      let length;
      [length, p] = readVarLen(b, p);
      p += length;
      out.push(...b.subarray(eventStart, p));
      running = 0;
      continue;
    }
    const count = (status & 0xf0) === 0xc0 || (status & 0xf0) === 0xd0 ? 1 : 2;
    const data = [...b.subarray(p + 1, p + 1 + count)];
    p += 1 + count;
    if ((status & 0xf0) === 0x80) {
      status = 0x90 | (status & 0x0f);
      data[1] = 0;
    }
    if (status !== running) out.push(status);
    out.push(...data);
    running = status;
  }
  return out;
}

function compact(bytes) {
  const out = [...bytes.subarray(0, 14)];
  let p = 8 + be32(bytes, 4);
  while (p < bytes.length) {
    const length = be32(bytes, p + 4);
    const body = compactTrack(bytes, p + 8, p + 8 + length);
    out.push(0x4d, 0x54, 0x72, 0x6b, (body.length >>> 24) & 255, (body.length >>> 16) & 255, (body.length >>> 8) & 255, body.length & 255, ...body);
    p += 8 + length;
  }
  return Buffer.from(out);
}

function independentReading(bytes) {
  const midi = new Midi(bytes);
  // @tonejs/midi leaves out a first track without notes (the tempo track of format 1).
  const firstTrack = parseMidi(bytes).tracks.length - midi.tracks.length;
  return {
    ppq: midi.header.ppq,
    firstTrack,
    tempos: midi.header.tempos.map((t) => ({ ticks: t.ticks, bpm: t.bpm })),
    timeSignatures: midi.header.timeSignatures.map((t) => ({ ticks: t.ticks, timeSignature: t.timeSignature })),
    tracks: midi.tracks.map((track) => ({
      name: track.name,
      notes: track.notes.map((n) => ({ midi: n.midi, ticks: n.ticks, durationTicks: n.durationTicks, velocity: n.velocity })),
    })),
  };
}

for (const file of fs.readdirSync(here).filter((f) => f.endsWith('.abc')).sort()) {
  const name = path.basename(file, '.abc');
  const mid = path.join(here, `${name}.mid`);
  execFileSync('abc2midi', [path.join(here, file), '-o', mid, '-silent'], { stdio: ['ignore', 'ignore', 'inherit'] });
  const bytes = fs.readFileSync(mid);
  fs.writeFileSync(path.join(here, `${name}-compact.mid`), compact(bytes));
  fs.writeFileSync(path.join(here, `${name}.tonejs.json`), JSON.stringify(independentReading(bytes), null, 1) + '\n');
  console.log(name);
}
