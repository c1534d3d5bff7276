// The tile caches packed with the game: `assets/songs/<storeID>` for every song
// that takes the MIDI path (`isZuzevUveza` 0), made by the game's own song
// loader (`tilefall-tools pack-song`) from the tune's MIDI file, so a packed
// install never needs the MIDI file. Run after the tables: the cache keeps the
// catalogue row it was made for, and serves only while the row's version holds.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { TOOLS_DIR, WORK_DIR, ASSETS_DIR } from './paths.mjs';
import { toolsBinary } from './songs.mjs';

export const TILE_CACHE_DIR = path.join(ASSETS_DIR, 'songs');

export function takesMidiPath(song) {
  return !(song.isZuzevUveza > 0);
}

export function buildTileCache(song) {
  fs.mkdirSync(WORK_DIR, { recursive: true });
  fs.mkdirSync(TILE_CACHE_DIR, { recursive: true });
  const mid = path.join(WORK_DIR, `${song.storeID}.mid`);
  // The same MIDI file as the songs step writes (abc2midi is repeatable).
  execFileSync('abc2midi', [path.join(TOOLS_DIR, 'tunes', `${song.storeID}.abc`), '-o', mid, '-silent'],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const out = path.join(TILE_CACHE_DIR, song.storeID);
  const result = execFileSync(toolsBinary(),
    ['pack-song', mid, '--song', song.storeID, '--assets', ASSETS_DIR, '--out', out],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  return JSON.parse(result);
}
