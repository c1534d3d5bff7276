// Fonts from Debian's free font packages, with their licences, and which font
// draws which language: no single free font of a small size covers all of them.
import fs from 'node:fs';
import path from 'node:path';
import { ASSETS_DIR } from './paths.mjs';
import { LANGUAGES } from '../data/localization.mjs';

const FONTS = [
  { file: 'DejaVuSans.ttf', from: '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', licence: '/usr/share/doc/fonts-dejavu-core/copyright', package: 'fonts-dejavu-core' },
  { file: 'DejaVuSans-Bold.ttf', from: '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', licence: '/usr/share/doc/fonts-dejavu-core/copyright', package: 'fonts-dejavu-core' },
  { file: 'DroidSansFallbackFull.ttf', from: '/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf', licence: '/usr/share/doc/fonts-droid-fallback/copyright', package: 'fonts-droid-fallback' },
  { file: 'NanumGothic.ttf', from: '/usr/share/fonts/truetype/nanum/NanumGothic.ttf', licence: '/usr/share/doc/fonts-nanum/copyright', package: 'fonts-nanum' },
];

// Latin, Cyrillic, Arabic and Vietnamese are in DejaVu Sans.
const BY_LANGUAGE = { Japanese: 'DroidSansFallbackFull.ttf', Korean: 'NanumGothic.ttf' };

export function buildFonts() {
  const dir = path.join(ASSETS_DIR, 'fonts');
  fs.mkdirSync(dir, { recursive: true });
  const licences = new Map();
  for (const font of FONTS) {
    fs.copyFileSync(font.from, path.join(dir, font.file));
    licences.set(font.package, fs.readFileSync(font.licence, 'utf8'));
  }
  const manifest = {
    default: 'DejaVuSans.ttf',
    bold: 'DejaVuSans-Bold.ttf',
    languages: Object.fromEntries(LANGUAGES.map((l) => [l, BY_LANGUAGE[l] ?? 'DejaVuSans.ttf'])),
    // Tried in order for characters a language's font lacks (a Japanese name in an English list).
    fallbacks: ['DejaVuSans.ttf', 'DroidSansFallbackFull.ttf', 'NanumGothic.ttf'],
  };
  fs.writeFileSync(path.join(dir, 'fonts.json'), JSON.stringify(manifest, null, 1) + '\n');
  const text = ['# Font licences', '',
    'The fonts in this folder are copied unchanged from Debian packages; each is free to redistribute under the licence below.', '',
    ...FONTS.map((f) => `- ${f.file}: Debian package ${f.package}`), '',
    ...[...licences].flatMap(([pkg, copyright]) => [`## ${pkg}`, '', '```', copyright.trimEnd(), '```', '']),
  ].join('\n');
  fs.writeFileSync(path.join(dir, 'LICENSES.md'), text);
  // The song audio is rendered with this soundfont's piano; its notice goes with it.
  fs.mkdirSync(path.join(ASSETS_DIR, 'audio'), { recursive: true });
  fs.copyFileSync('/usr/share/doc/fluidr3mono-gm-soundfont/copyright', path.join(ASSETS_DIR, 'audio', 'SOUNDFONT-LICENSE.txt'));
  console.log(JSON.stringify({ fonts: FONTS.map((f) => f.file), manifest: 'fonts/fonts.json' }));
}
