// Where the pipeline reads its sources and writes the packed content.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const TOOLS_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const REPO_DIR = path.resolve(TOOLS_DIR, '..', '..');
export const ASSETS_DIR = path.join(REPO_DIR, 'assets');
export const REMOTE_DIR = path.join(REPO_DIR, 'remote');
export const WORK_DIR = path.join(TOOLS_DIR, 'work');  // intermediate files, not committed

// The built-in data folder of the packed tables and charts.
export const BUILTIN_DATA = 'bin/12473f722e852e14caeca0d137776df8/c7e0c08e3a9e0f6459899e43c7f206f9/' +
  'c6f11eb0ceeb5e044b3199208e1a99bf/0677451f1b02e78498a8e3a79da7a161/';
export const BUILTIN_DIR = path.join(ASSETS_DIR, BUILTIN_DATA);
export const CHART_DIR = path.join(BUILTIN_DIR, 'Mp3Source');
export const NOTE_LIST_DIR = path.join(ASSETS_DIR, 'Mp3Json');
export const AUDIO_DIR = path.join(ASSETS_DIR, 'audio');        // packed song audio
export const TILES_CHART_DIR = path.join(ASSETS_DIR, 'json');

// The static file host: remote/ stands for its root.
export const HOST_URL = 'http://127.0.0.1:8765/';
export const REMOTE_CONFIG_DIR = path.join(REMOTE_DIR, 'tilefall2', 'tf201', 'ConfigGeneral');
export const REMOTE_SONG_PATH = 'tilefall2/tf201/Songs/';

export const SOUNDFONT = '/usr/share/sounds/sf3/FluidR3Mono_GM.sf3';
