// The game's pictures: tiles, backgrounds, stars, buttons, icons and the flags
// of the language list, all drawn from simple shapes.
import fs from 'node:fs';
import path from 'node:path';
import { ASSETS_DIR } from './paths.mjs';
import {
  render, all, rect, circle, ring, roundRect, polygon, union, minus, line, star, vertical,
} from './raster.mjs';

const WHITE = [255, 255, 255, 255];
const BLACK = [20, 22, 30, 255];
const INK = [35, 40, 60, 255];
const GOLD = [255, 200, 40, 255];
const GREY = [150, 155, 170, 255];
const RED = [220, 50, 60, 255];
const GREEN = [40, 170, 90, 255];
const BLUE = [40, 110, 220, 255];
const SHADE = [0, 0, 0, 60];

// Shapes are written on a small grid (width x height); `shown` gives the size the
// picture is drawn at on the 1080 x 1920 design screen, and the picture is
// rendered at that size, so its edges stay sharp instead of being scaled up.
// `slice` records a nine-slice border [left, top, right, bottom] in shown pixels.
const slices = {};

function save(relative, width, height, layers, shown = { w: width, h: height }, slice = null) {
  const file = path.join(ASSETS_DIR, relative);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const sx = shown.w / width, sy = shown.h / height;
  const scaled = sx === 1 && sy === 1 ? layers : layers.map(({ shape, color }) => ({
    shape: (x, y) => shape(x / sx, y / sy),
    color: typeof color === 'function' ? (x, y) => color(x / sx, y / sy) : color,
  }));
  const png = render(shown.w, shown.h, scaled);
  fs.writeFileSync(file, png);
  if (slice) slices[relative.replace(/^pictures\//, '').replace(/\.png$/, '')] = slice;
  return { file: relative, bytes: png.length };
}

const times = (k, w, h) => ({ w: Math.round(w * k), h: Math.round(h * k) });
const TILE = { w: 270, h: 486 };  // one lane wide, one short tile tall

// Tiles are written on a quarter grid of their play-field size (270 x 486 units).
function tiles() {
  return [
    save('pictures/tiles/tile_short.png', 68, 122, [
      { shape: roundRect(1, 1, 67, 121, 6), color: vertical([45, 50, 70, 255], BLACK, 0, 122) },
    ], TILE),
    save('pictures/tiles/tile_short_overlay.png', 68, 122, [{ shape: roundRect(1, 1, 67, 121, 6), color: WHITE }], TILE),
    save('pictures/tiles/tile_long.png', 68, 122, [
      { shape: roundRect(1, 1, 67, 121, 6), color: vertical([30, 60, 120, 255], [20, 25, 50, 255], 0, 122) },
    ], TILE),
    save('pictures/tiles/long_tail.png', 68, 122, [{ shape: rect(4, 0, 64, 122), color: [90, 190, 255, 230] }], TILE),
    save('pictures/tiles/long_line.png', 8, 26, [{ shape: rect(2, 0, 6, 26), color: [200, 230, 255, 200] }], times(4, 8, 26)),
    save('pictures/tiles/long_head.png', 48, 48, [
      { shape: circle(24, 24, 22), color: [120, 210, 255, 120] },
      { shape: circle(24, 24, 13), color: WHITE },
    ], times(4, 48, 48)),
    save('pictures/tiles/long_held_effect.png', 64, 64, [
      { shape: ring(32, 32, 20, 30), color: [150, 220, 255, 150] },
      { shape: circle(32, 32, 16), color: [220, 245, 255, 200] },
    ], times(4, 64, 64)),
    save('pictures/tiles/tile_start.png', 68, 122, [
      { shape: roundRect(1, 1, 67, 121, 6), color: vertical([60, 150, 255, 255], [20, 80, 200, 255], 0, 122) },
      { shape: polygon([[24, 44], [24, 78], [50, 61]]), color: WHITE },
    ], TILE),
    save('pictures/tiles/tile_wrong.png', 68, 122, [{ shape: roundRect(1, 1, 67, 121, 6), color: [230, 40, 50, 220] }], TILE),
    save('pictures/tiles/touch_line.png', 64, 4, [{ shape: all, color: [255, 255, 255, 90] }]),
    save('pictures/tiles/lane_divider.png', 2, 64, [{ shape: all, color: [255, 255, 255, 40] }]),
  ];
}

function backgrounds() {
  const bg = (name, top, bottom, extra = []) => save(`pictures/backgrounds/${name}.png`, 135, 240, [
    { shape: all, color: vertical(top, bottom, 0, 240) }, ...extra,
  ]);
  const notes = [
    { shape: union(circle(30, 180, 7), rect(34, 140, 37, 180)), color: [255, 255, 255, 25] },
    { shape: union(circle(100, 80, 6), rect(103, 45, 106, 80)), color: [255, 255, 255, 25] },
  ];
  return [
    bg('bg_splash', [30, 40, 90, 255], [10, 12, 30, 255], notes),
    bg('bg_menu', [60, 50, 140, 255], [20, 30, 70, 255], notes),
    bg('bg_game', [245, 248, 255, 255], [210, 222, 245, 255]),
    bg('bg_result', [255, 170, 90, 255], [170, 60, 120, 255], notes),
    bg('bg_popup', [250, 250, 255, 255], [230, 235, 250, 255]),
    save('pictures/backgrounds/dim.png', 4, 4, [{ shape: all, color: [0, 0, 0, 190] }]),
  ];
}

function stars() {
  const s = (name, color, edge) => save(`pictures/stars/${name}.png`, 64, 64, [
    { shape: star(32, 34, 31, 13), color: edge },
    { shape: star(32, 34, 26, 10.5), color },
  ], { w: 300, h: 300 });
  const crown = (name, color) => save(`pictures/stars/${name}.png`, 64, 64, [{
    shape: union(polygon([[6, 50], [6, 18], [20, 32], [32, 12], [44, 32], [58, 18], [58, 50]]), rect(6, 52, 58, 58)),
    color,
  }], times(3, 64, 64));
  return [
    s('star_full', GOLD, [200, 130, 20, 255]),
    s('star_empty', [210, 215, 225, 255], GREY),
    crown('crown_full', GOLD),
    crown('crown_empty', [210, 215, 225, 255]),
  ];
}

function buttons() {
  const b = (name, top, bottom) => save(`pictures/buttons/${name}.png`, 160, 56, [
    { shape: roundRect(0, 4, 160, 56, 26), color: SHADE },
    { shape: roundRect(0, 0, 160, 52, 26), color: vertical(top, bottom, 0, 52) },
  ], times(3, 160, 56), [84, 80, 84, 80]);
  return [
    b('btn_green', [90, 210, 120, 255], [30, 150, 70, 255]),
    b('btn_blue', [90, 160, 255, 255], [30, 90, 210, 255]),
    b('btn_red', [255, 110, 110, 255], [200, 40, 50, 255]),
    b('btn_orange', [255, 190, 80, 255], [230, 120, 20, 255]),
    b('btn_grey', [200, 205, 215, 255], [140, 145, 160, 255]),
    save('pictures/buttons/btn_round.png', 64, 64, [
      { shape: circle(32, 34, 30), color: SHADE },
      { shape: circle(32, 32, 30), color: vertical([255, 255, 255, 255], [215, 220, 235, 255], 0, 64) },
    ], times(3, 64, 64)),
    save('pictures/buttons/toggle_on.png', 80, 40, [
      { shape: roundRect(0, 0, 80, 40, 20), color: GREEN }, { shape: circle(60, 20, 16), color: WHITE },
    ], times(3, 80, 40)),
    save('pictures/buttons/toggle_off.png', 80, 40, [
      { shape: roundRect(0, 0, 80, 40, 20), color: GREY }, { shape: circle(20, 20, 16), color: WHITE },
    ], times(3, 80, 40)),
    save('pictures/buttons/panel.png', 96, 96, [{ shape: roundRect(0, 0, 96, 96, 18), color: [255, 255, 255, 255] }],
      times(3, 96, 96), [60, 60, 60, 60]),
    save('pictures/buttons/progress_back.png', 64, 12, [{ shape: roundRect(0, 0, 64, 12, 6), color: [0, 0, 0, 80] }],
      times(3, 64, 12), [20, 0, 20, 0]),
    save('pictures/buttons/progress_fill.png', 64, 12, [{ shape: roundRect(0, 0, 64, 12, 6), color: GOLD }],
      times(3, 64, 12), [20, 0, 20, 0]),
  ];
}

function icons() {
  const i = (name, layers) => save(`pictures/icons/${name}.png`, 64, 64, layers, times(3, 64, 64));
  const noteShape = union(circle(22, 46, 9), rect(27, 12, 32, 46), polygon([[27, 12], [50, 20], [50, 28], [32, 21]]));
  const note = (color) => ({ shape: noteShape, color });
  const speaker = union(rect(10, 24, 22, 40), polygon([[20, 24], [34, 12], [34, 52], [20, 40]]));
  const cross = union(line(42, 24, 56, 40, 2.5), line(56, 24, 42, 40, 2.5));
  const waves = union(ring(30, 32, 14, 18), ring(30, 32, 22, 26));
  const waveClip = (x, y) => waves(x, y) && x > 38;
  const heartShape = union(circle(22, 24, 12), circle(42, 24, 12), polygon([[11, 29], [53, 29], [32, 54]]));
  return [
    i('icon_diamond', [{ shape: polygon([[32, 6], [58, 26], [32, 58], [6, 26]]), color: [80, 200, 255, 255] },
      { shape: polygon([[32, 6], [44, 26], [20, 26]]), color: [190, 240, 255, 255] }]),
    i('icon_heart', [{ shape: heartShape, color: RED }]),
    i('icon_star', [{ shape: star(32, 34, 28, 11), color: GOLD }]),
    i('icon_lock', [{ shape: ring(32, 26, 10, 16), color: GREY }, { shape: roundRect(12, 28, 52, 58, 6), color: GREY },
      { shape: circle(32, 42, 5), color: INK }]),
    i('icon_play', [{ shape: polygon([[18, 10], [18, 54], [54, 32]]), color: WHITE }]),
    i('icon_pause', [{ shape: union(roundRect(16, 12, 28, 52, 3), roundRect(36, 12, 48, 52, 3)), color: WHITE }]),
    i('icon_video', [{ shape: roundRect(6, 16, 44, 48, 6), color: WHITE }, { shape: polygon([[44, 32], [58, 20], [58, 44]]), color: WHITE }]),
    i('icon_music_on', [note(WHITE)]),
    i('icon_music_off', [note(GREY), { shape: line(10, 10, 54, 54, 3), color: RED }]),
    i('icon_sound_on', [{ shape: speaker, color: WHITE }, { shape: waveClip, color: WHITE }]),
    i('icon_sound_off', [{ shape: speaker, color: GREY }, { shape: cross, color: RED }]),
    i('icon_settings', [{ shape: minus(union(circle(32, 32, 20), ...[0, 1, 2, 3, 4, 5, 6, 7].map((k) => {
      const a = (k * Math.PI) / 4;
      return line(32, 32, 32 + 27 * Math.cos(a), 32 + 27 * Math.sin(a), 5);
    })), circle(32, 32, 8)), color: WHITE }]),
    i('icon_home', [{ shape: union(polygon([[32, 8], [58, 32], [6, 32]]), rect(14, 30, 50, 56)), color: WHITE },
      { shape: rect(27, 40, 37, 56), color: INK }]),
    i('icon_replay', [{ shape: minus(ring(32, 34, 14, 21), polygon([[32, 34], [64, 0], [64, 34]])), color: WHITE },
      { shape: polygon([[40, 6], [56, 18], [38, 26]]), color: WHITE }]),
    i('icon_songs', [{ shape: union(rect(8, 12, 56, 18), rect(8, 28, 56, 34), rect(8, 44, 40, 50)), color: WHITE }]),
    i('icon_battle', [{ shape: union(line(12, 12, 50, 50, 3.5), line(52, 12, 14, 50, 3.5)), color: WHITE },
      { shape: union(circle(12, 52, 5), circle(52, 52, 5)), color: GOLD }]),
    i('icon_favorite_on', [{ shape: heartShape, color: [255, 90, 140, 255] }]),
    i('icon_favorite_off', [{ shape: minus(heartShape, (x, y) => heartShape((x - 32) * 1.25 + 32, (y - 32) * 1.25 + 32.5)), color: GREY }]),
    i('icon_back', [{ shape: union(polygon([[8, 32], [30, 12], [30, 52]]), rect(28, 26, 56, 38)), color: WHITE }]),
    i('icon_close', [{ shape: union(line(14, 14, 50, 50, 4), line(50, 14, 14, 50, 4)), color: WHITE }]),
    i('icon_loading', [{ shape: minus(ring(32, 32, 18, 26), polygon([[32, 32], [64, 0], [64, 64]])), color: WHITE }]),
    i('icon_language', [{ shape: ring(32, 32, 23, 27), color: WHITE }, { shape: union(rect(6, 30, 58, 34), rect(30, 6, 34, 58),
      ring(32, 32, 11, 14)), color: WHITE }]),
    i('icon_hd', [{ shape: roundRect(4, 14, 60, 50, 6), color: WHITE },
      { shape: union(rect(12, 22, 16, 42), rect(24, 22, 28, 42), rect(12, 30, 28, 34), rect(34, 22, 38, 42),
        minus(ring(38, 32, 6, 10), rect(28, 20, 38, 44))), color: INK }]),
    i('icon_rate', [{ shape: star(32, 34, 28, 11), color: WHITE }]),
    i('icon_ranking', [{ shape: union(rect(6, 34, 22, 58), rect(24, 14, 40, 58), rect(42, 26, 58, 58)), color: WHITE }]),
    i('banner_hot', [{ shape: polygon([[0, 0], [64, 0], [64, 64]]), color: [255, 80, 40, 255] }]),
    i('banner_new', [{ shape: polygon([[0, 0], [64, 0], [64, 64]]), color: [40, 200, 120, 255] }]),
    save('pictures/icons/app_icon.png', 128, 128, [
      { shape: roundRect(0, 0, 128, 128, 26), color: vertical([80, 70, 200, 255], [30, 30, 90, 255], 0, 128) },
      { shape: roundRect(18, 20, 44, 64, 4), color: BLACK }, { shape: roundRect(51, 48, 77, 92, 4), color: BLACK },
      { shape: roundRect(84, 30, 110, 74, 4), color: BLACK }, { shape: rect(10, 100, 118, 104), color: [255, 255, 255, 160] },
    ]),
  ];
}

// Simplified flags, written on a 60 x 40 grid and shown at three times that, under
// the picture names of the language list: packed pictures "Ensign/<name>".
function flags() {
  const W = 60, H = 40;
  const f = (name, layers) => save(`pictures/Ensign/${name}.png`, W, H, layers, times(3, W, H));
  const bands = (colors, horizontal = true) => colors.map((color, k) => ({
    shape: horizontal ? rect(0, (k * H) / colors.length, W, ((k + 1) * H) / colors.length)
      : rect((k * W) / colors.length, 0, ((k + 1) * W) / colors.length, H),
    color,
  }));
  const navy = [1, 33, 105, 255];
  return [
    f('English', [{ shape: all, color: navy },
      { shape: union(line(0, 0, W, H, 5), line(W, 0, 0, H, 5)), color: WHITE },
      { shape: union(line(0, 0, W, H, 2), line(W, 0, 0, H, 2)), color: [200, 16, 46, 255] },
      { shape: union(rect(24, 0, 36, H), rect(0, 14, W, 26)), color: WHITE },
      { shape: union(rect(27, 0, 33, H), rect(0, 17, W, 23)), color: [200, 16, 46, 255] }]),
    f('Indonesian', bands([[206, 17, 38, 255], WHITE])),
    f('Portugeese', [{ shape: rect(0, 0, 24, H), color: [0, 102, 0, 255] }, { shape: rect(24, 0, W, H), color: [255, 0, 0, 255] },
      { shape: circle(24, 20, 9), color: [255, 220, 0, 255] }, { shape: circle(24, 20, 6), color: WHITE }]),
    f('Spanish', [{ shape: all, color: [170, 21, 27, 255] }, { shape: rect(0, 10, W, 30), color: [241, 191, 0, 255] }]),
    f('Japanese', [{ shape: all, color: WHITE }, { shape: circle(30, 20, 12), color: [188, 0, 45, 255] }]),
    f('French', bands([[0, 35, 149, 255], WHITE, [237, 41, 57, 255]], false)),
    f('Vietnamese', [{ shape: all, color: [218, 37, 29, 255] }, { shape: star(30, 21, 13, 5), color: [255, 255, 0, 255] }]),
    f('Korean', [{ shape: all, color: WHITE },
      { shape: (x, y) => circle(30, 20, 10)(x, y) && (y < 20 ? !circle(35, 20, 5)(x, y) : circle(25, 20, 5)(x, y)), color: [205, 46, 58, 255] },
      { shape: (x, y) => circle(30, 20, 10)(x, y) && (y < 20 ? circle(35, 20, 5)(x, y) : !circle(25, 20, 5)(x, y)), color: [0, 71, 160, 255] },
      { shape: union(rect(8, 6, 16, 8), rect(8, 10, 16, 12), rect(44, 28, 52, 30), rect(44, 32, 52, 34),
        rect(44, 6, 52, 8), rect(8, 32, 16, 34)), color: BLACK }]),
    f('Russian', bands([WHITE, [0, 57, 166, 255], [213, 43, 30, 255]])),
    f('Arabic', [{ shape: all, color: [0, 108, 53, 255] }, { shape: rect(14, 24, 46, 27), color: WHITE },
      { shape: union(circle(20, 15, 2.5), circle(30, 13, 2.5), circle(40, 15, 2.5)), color: WHITE }]),
    f('Germany', bands([[0, 0, 0, 255], [221, 0, 0, 255], [255, 206, 0, 255]])),
    f('Italian', bands([[0, 146, 70, 255], WHITE, [206, 43, 55, 255]], false)),
    f('Turkish', [{ shape: all, color: [227, 10, 23, 255] },
      { shape: minus(circle(24, 20, 10), circle(27, 20, 8)), color: WHITE }, { shape: star(38, 20, 5.5, 2.2), color: WHITE }]),
  ];
}

export function buildPictures() {
  const made = [...tiles(), ...backgrounds(), ...stars(), ...buttons(), ...icons(), ...flags()];
  // Nine-slice borders of the pictures drawn sliced, beside the pictures.
  const lines = Object.keys(slices).sort().map((k) => `  ${JSON.stringify(k)}: ${JSON.stringify(slices[k])}`);
  fs.writeFileSync(path.join(ASSETS_DIR, 'pictures', 'slices.json'), `{\n${lines.join(',\n')}\n}\n`);
  const bytes = made.reduce((sum, p) => sum + p.bytes, 0);
  console.log(JSON.stringify({ pictures: made.length, bytes }));
}
