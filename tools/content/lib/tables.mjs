// The packed tables (catalogue, localisation, level table, default geolocation
// answer) and the newer copies the static file host serves.
import fs from 'node:fs';
import path from 'node:path';
import {
  BUILTIN_DIR, REMOTE_CONFIG_DIR, HOST_URL, REMOTE_SONG_PATH, TOOLS_DIR, TILES_CHART_DIR,
} from './paths.mjs';
import { csvTable } from './csv.mjs';
import { loadCatalogue, songBpm } from './songs.mjs';
import { LANGUAGES, ROWS, REMOTE_EXTRA_ROWS } from '../data/localization.mjs';

const CATALOGUE_COLUMNS = [
  'ID', 'name', 'author', 'songURL', 'fileVersion', 'storeID', 'price', 'starsToUnlock', 'LvToUnlock',
  'maxBPM', 'tickPerTile', 'speedModifier', 'speedPerStar', 'type', 'isZuzevUveza', 'BattleSpeedChange',
];

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
  console.log(JSON.stringify({ wrote: file, bytes: Buffer.byteLength(text) }));
}

const decimal = (x) => (Number.isInteger(x) ? x.toFixed(1) : String(x));

export function catalogueText() {
  const rows = [CATALOGUE_COLUMNS];
  for (const s of loadCatalogue()) {
    rows.push([
      s.ID, s.name, s.author,
      s.remote ? `${HOST_URL}${REMOTE_SONG_PATH}${s.storeID}.mp3` : '',
      s.fileVersion ?? 1, s.storeID, s.price, s.starsToUnlock, s.LvToUnlock,
      songBpm(s), Math.round(480 * s.tileUnit), decimal(s.speedModifier),
      s.speedPerStar.length ? `[${s.speedPerStar.map(decimal).join(',')}]` : '',
      s.type, s.isZuzevUveza, s.BattleSpeedChange,
    ]);
  }
  return csvTable(rows);
}

export function localizationText(extraRows = []) {
  const rows = [['KEY', ...LANGUAGES], ...ROWS, ...extraRows];
  const keys = new Set();
  for (const row of rows) {
    if (row.length !== LANGUAGES.length + 1) throw new Error(`localisation row ${row[0]}: ${row.length - 1} texts`);
    if (row.some((cell) => !cell)) throw new Error(`localisation row ${row[0]}: an empty text`);
    if (keys.has(row[0])) throw new Error(`localisation key ${row[0]} given twice`);
    keys.add(row[0]);
  }
  return csvTable(rows);
}

// Levels 1..last: the experience from one level to the next grows by 20 a level;
// the last row has nothing to the next level, which makes it the final level.
export function levelText(last, rewardOf, comment) {
  const lines = ['level\tEXPInTotal\tExpNeedtoNextLevel\tRewardRuby\tMultiExp', `// ${comment}`];
  let total = 0;
  for (let level = 1; level <= last; ++level) {
    const toNext = level === last ? 0 : 100 + 20 * (level - 1);
    const multiplier = (1 + 0.05 * Math.floor((level - 1) / 20)).toFixed(2);
    lines.push([level, total, toNext, rewardOf(level), multiplier].join('\t'));
    total += toNext;
  }
  return lines.join('\n') + '\n';
}

// The answer the game falls back on when the geolocation service cannot be reached.
const DEFAULT_GEOLOCATION = {
  city: '', country: 'United States', countryCode: 'US', isp: '', lat: 0, lon: 0, org: '',
  query: '', region: '', regionName: '', status: 'success', timezone: 'UTC',
};

export function buildTables() {
  const catalogue = catalogueText();
  write(path.join(BUILTIN_DIR, 'MusData.csv'), catalogue);
  write(path.join(BUILTIN_DIR, 'MultiLangu.csv'), localizationText());
  write(path.join(BUILTIN_DIR, 'boot.txt'),
    levelText(120, (level) => 5 + 5 * Math.floor(level / 10), 'level table packed with the game'));
  write(path.join(BUILTIN_DIR, 'boot4.json'), JSON.stringify(DEFAULT_GEOLOCATION, null, 1) + '\n');

  // Tiles charts of the songs that use them, by song name.
  for (const song of loadCatalogue().filter((s) => s.isZuzevUveza > 0)) {
    const source = path.join(TOOLS_DIR, 'tiles', `${song.name}.json`);
    JSON.parse(fs.readFileSync(source, 'utf8'));  // refuse a broken chart here, not in the game
    write(path.join(TILES_CHART_DIR, `${song.name}.json`), fs.readFileSync(source, 'utf8'));
  }

  // The newer copies on the static file host, for the refresh paths.
  write(path.join(REMOTE_CONFIG_DIR, 'Localization_Dec2.csv'), localizationText(REMOTE_EXTRA_ROWS));
  write(path.join(REMOTE_CONFIG_DIR, 'Tf2_ConfigLevel_Aug2.txt'),
    levelText(150, (level) => 10 + 5 * Math.floor(level / 10), 'level table served by the static file host'));
  write(path.join(REMOTE_CONFIG_DIR, 'Songdata_Sep3.csv'), catalogue);
}
