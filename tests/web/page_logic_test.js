// The page's rules (web/tilefall-page-logic.js): the address's arguments and the
// canvas's place in the window. Run by ctest under Node.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const logic = require(path.join(__dirname, '..', '..', 'web', 'tilefall-page-logic.js'));

test('the address becomes the program arguments', () => {
  const cases = [
    ['', [], false, ''],
    ['?play=song_12&autoplay=1', ['--play', 'song_12', '--autoplay'], false, ''],
    ['?autoplay=1&play=A-1.b', ['--play', 'A-1.b', '--autoplay'], false, ''],
    ['?play=song_12', ['--play', 'song_12'], false, ''],
    ['?play=song_12&autoplay=0', ['--play', 'song_12'], false, ''],
    ['?autoplay=1', [], false, ''],  // the bot only with a song to play
    ['?fresh=1', [], true, ''],
    ['?fresh=yes', [], false, ''],
    ['?fresh=1&play=x', ['--play', 'x'], true, ''],
    ['?x=--headless', [], false, ''],  // nothing else reaches the program
  ];
  for (const [search, args, fresh, error] of cases) {
    const start = logic.programStart(search);
    assert.deepStrictEqual(start.args, args, search);
    assert.strictEqual(start.fresh, fresh, search);
    assert.strictEqual(start.error, error, search);
  }
});

test('a play value that is no store id never reaches the program', () => {
  for (const value of ['', '--headless', 'a b', 'a/../b', '../x', 'x'.repeat(65), 'song;rm', '%00']) {
    const start = logic.programStart('?play=' + encodeURIComponent(value) + '&autoplay=1');
    assert.deepStrictEqual(start.args, [], value);
    assert.notStrictEqual(start.error, '', value);
  }
});

test('the canvas fills an upright window and is a centred portrait box on a landscape one', () => {
  const cases = [
    [[390, 844], { left: 0, top: 0, width: 390, height: 844 }],  // a phone held upright
    [[540, 960], { left: 0, top: 0, width: 540, height: 960 }],
    [[600, 600], { left: 0, top: 0, width: 600, height: 600 }],
    [[1920, 1080], { left: 656, top: 0, width: 608, height: 1080 }],  // 1080 * 9 / 16 = 607.5
    [[844, 390], { left: 312, top: 0, width: 219, height: 390 }],  // the phone turned
    [[1280.6, 719.9], { left: 438, top: 0, width: 404, height: 719 }],  // fractional CSS sizes
    [[0, 0], { left: 0, top: 0, width: 1, height: 1 }],
  ];
  for (const [[w, h], box] of cases) assert.deepStrictEqual(logic.canvasBox(w, h), box, w + 'x' + h);
});

test('control rectangles move by the canvas offset into page pixels', () => {
  const state = { controls: [{ path: 'a', rect: [10, 20, 30, 40] }, { path: 'b' }], run: null };
  const moved = logic.stateInPage(state, 656, 5);
  assert.deepStrictEqual(moved.controls[0].rect, [666, 25, 30, 40]);
  assert.deepStrictEqual(moved.controls[1], { path: 'b' });
  assert.strictEqual(logic.stateInPage(null, 1, 1), null);
});
