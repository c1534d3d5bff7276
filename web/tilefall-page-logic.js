// The page's pure rules, apart from the page so that they can be tested without a
// browser (tests/web/page_logic_test.js runs them under Node):
//   - which program arguments the page's address asks for;
//   - where the game's canvas goes in the browser's window.
(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.TilefallPageLogic = factory();
})(typeof self !== 'undefined' ? self : this, function () {
  'use strict';

  // The game's design screen: portrait, 9 by 16.
  const kDesignWidth = 540;
  const kDesignHeight = 960;

  // A store id as the catalogue writes them: letters and digits first, so that it
  // can never read as an option. Anything else in ?play= is refused rather than
  // handed to the program.
  const kStoreId = /^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$/;

  // The page's address as the program's start: ?play=STOREID plays that song
  // (with &autoplay=1 the bot plays it), ?fresh=1 starts from an empty data
  // store. `search` is location.search. Returns {args, fresh, play, error}.
  function programStart(search) {
    const params = new URLSearchParams(search || '');
    const start = { args: [], fresh: params.get('fresh') === '1', play: '', error: '' };
    if (params.has('play')) {
      const storeId = params.get('play');
      if (!kStoreId.test(storeId)) {
        start.error = 'Not a song: ' + JSON.stringify(storeId.slice(0, 80));
      } else {
        start.play = storeId;
        start.args.push('--play', storeId);
        if (params.get('autoplay') === '1') start.args.push('--autoplay');
      }
    }
    return start;
  }

  // The canvas in the window, in CSS pixels: the whole window when it is upright
  // (a phone held upright; the game fits its design screen into any portrait
  // shape), else the tallest 9:16 portrait box, centred (a landscape screen).
  function canvasBox(windowWidth, windowHeight) {
    const w = Math.max(1, Math.floor(windowWidth));
    const h = Math.max(1, Math.floor(windowHeight));
    if (h >= w) return { left: 0, top: 0, width: w, height: h };
    const width = Math.max(1, Math.min(w, Math.round((h * kDesignWidth) / kDesignHeight)));
    return { left: Math.floor((w - width) / 2), top: 0, width: width, height: h };
  }

  // The state's control rectangles ([x, y, w, h] in the canvas's CSS pixels)
  // moved to the page's CSS pixels. Returns the same object.
  function stateInPage(state, canvasLeft, canvasTop) {
    if (!state || !Array.isArray(state.controls)) return state;
    for (const control of state.controls) {
      if (Array.isArray(control.rect) && control.rect.length === 4) {
        control.rect = [control.rect[0] + canvasLeft, control.rect[1] + canvasTop, control.rect[2], control.rect[3]];
      }
    }
    return state;
  }

  return { programStart, canvasBox, stateInPage, kDesignWidth, kDesignHeight };
});
