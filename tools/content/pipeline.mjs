#!/usr/bin/env node
// The content pipeline: `node pipeline.mjs STEP [storeID...]`.
//   songs     tunes/*.abc -> MIDI -> piano audio -> MP3, note lists, charts
//   tables    the catalogue, localisation, level tables and the default geolocation answer
//   pictures  tiles, backgrounds, stars, buttons, icons and flags
//   sounds    the sound effects
//   music     the menu music
//   fonts     the fonts and their licences
//   tilecaches  the packed tile caches of the MIDI songs (after tables; needs tilefall-tools)
//   verify    checks the song audio's note onsets against the note lists
//   all       every step above except verify, in order
// Every step writes the same bytes each time it runs on the same sources.
import { loadCatalogue, buildSong, chartAuthorAvailable, toolsBinary } from './lib/songs.mjs';
import { buildTables } from './lib/tables.mjs';
import { buildPictures } from './lib/pictures.mjs';
import { buildSounds } from './lib/sounds.mjs';
import { buildMusic } from './lib/music.mjs';
import { buildFonts } from './lib/fonts.mjs';
import { verifySongs } from './lib/verify.mjs';
import { buildTileCache, takesMidiPath } from './lib/tilecaches.mjs';

function songs(ids) {
  const catalogue = loadCatalogue();
  const chosen = ids.length ? catalogue.filter((s) => ids.includes(s.storeID)) : catalogue;
  if (ids.length && chosen.length !== ids.length) throw new Error(`unknown song in ${ids.join(', ')}`);
  const charts = chartAuthorAvailable();
  if (!charts) {
    console.warn(`warning: ${toolsBinary()} has no create-chart command yet; charts are not regenerated`);
  }
  for (const song of chosen) console.log(JSON.stringify(buildSong(song, { charts })));
}

function tilecaches(ids) {
  const chosen = loadCatalogue().filter((s) => takesMidiPath(s) && (!ids.length || ids.includes(s.storeID)));
  for (const song of chosen) console.log(JSON.stringify(buildTileCache(song)));
}

const steps = {
  songs,
  tilecaches,
  tables: () => buildTables(),
  pictures: () => buildPictures(),
  sounds: () => buildSounds(),
  music: () => buildMusic(),
  fonts: () => buildFonts(),
  verify: (ids) => { if (!verifySongs(ids)) process.exitCode = 1; },
};

const [step = 'all', ...ids] = process.argv.slice(2);
if (step === 'all') {
  for (const name of ['songs', 'tables', 'tilecaches', 'pictures', 'sounds', 'music', 'fonts']) steps[name](ids);
} else if (steps[step]) {
  steps[step](ids);
} else {
  console.error(`unknown step '${step}'; steps: ${Object.keys(steps).join(', ')}, all`);
  process.exitCode = 2;
}
