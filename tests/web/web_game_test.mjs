// The whole game in a real browser: a first visit's daily reward, a free song
// autoplayed to its result, a priced song bought, and all of it found again
// after reloads; the song list and a run's start banner drawn as the headless game
// draws them.
//   node web_game_test.mjs --url http://127.0.0.1:PORT/ --reference DIR --out DIR
// DIR of --reference holds the headless pictures (the gallery's
// song_list/top__English__540x960.png and run/start_banner__English__540x960.png).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { diamonds, findControl, hasScene, launchBrowser, scenesAre, WebGame } from './web_page.mjs';
import { comparePictures } from './picture_compare.mjs';

const { values: args } = parseArgs({
  options: { url: { type: 'string' }, reference: { type: 'string' }, out: { type: 'string' } },
});
if (!args.url || !args.out) {
  console.error('usage: node web_game_test.mjs --url URL --out DIR [--reference DIR]');
  process.exit(2);
}
fs.mkdirSync(args.out, { recursive: true });
const pageUrl = (query) => new URL(query, args.url).toString();

// Within 16/255 per channel on at least 99 % of the pixels.
async function expectLikeHeadless(game, name, referenceFile) {
  const shot = await game.page.locator('canvas').first().screenshot();
  fs.writeFileSync(path.join(args.out, `${name}.png`), shot);
  if (!args.reference) return;
  const reference = fs.readFileSync(path.join(args.reference, referenceFile));
  const { close, total } = await comparePictures(game.page.context(), shot, reference, 16);
  const share = close / total;
  console.log(`${name}: ${(share * 100).toFixed(2)} % of pixels as drawn headless`);
  // Noted and failed at the end, so one run reports every picture and every check.
  if (share < 0.99) pictureFaults.push(`${name} differs from the headless picture: only ${(share * 100).toFixed(2)} % close`);
}
const pictureFaults = [];

const lockOf = (state, storeID) => findControl(state, '/Item', storeID)?.item?.lock ?? '';

const browser = await launchBrowser();
const game = new WebGame(await browser.context.newPage());
let failed = false;
try {
  const started = Date.now();
  await game.open(pageUrl('?fresh=1'));
  // A first visit: the daily reward over the song list.
  let state = await game.waitFor('the daily reward over the song list', (s) =>
    scenesAre(s, ['Music_', 'Reward_']) && findControl(s, 'Reward_/DailyReward/Panel/Claim'), 30000);
  console.log(`song list after ${Date.now() - started} ms`);
  const fresh = diamonds(state);
  await game.tapWhenShown('Reward_/DailyReward/Panel/Claim');
  state = await game.waitFor('the song list with the reward claimed',
    (s) => scenesAre(s, ['Music_']) && diamonds(s) > fresh);
  await game.page.waitForTimeout(1500);  // the diamonds' flight and count are over
  await expectLikeHeadless(game, 'song_list', 'song_list/top__English__540x960.png');

  await game.waitForSync();

  // A free song autoplayed to its result; the run's diamonds pay for the song
  // bought after it (the first reward alone buys none).
  // The start banner from a run nobody plays (the bot would take its first tile),
  // once the run's fade-in is over, as the headless picture is taken.
  await game.open(pageUrl('?play=twinkle'));
  await game.waitFor('the run at its start', (s) => s.run && s.run.storeID === 'twinkle', 30000);
  await game.page.waitForTimeout(1000);
  await expectLikeHeadless(game, 'run_start_banner', 'run/start_banner__English__540x960.png');
  await game.open(pageUrl('?play=twinkle&autoplay=1'));
  await game.waitFor('the autoplayed run', (s) => s.run && s.run.storeID === 'twinkle', 30000);
  state = await game.waitFor('the result of the autoplayed run', (s) => hasScene(s, 'Finish'), 180000);
  assert.ok(state.profile.best.twinkle, `no best score for twinkle: ${JSON.stringify(state.profile)}`);
  // A played address ends the game after its run, saving on the way out: the
  // last state it showed is what it saved.
  state = await game.lastStateBeforeEnd(state, 20000);
  const kept = { diamonds: diamonds(state), best: state.profile.best.twinkle };
  await game.waitForSync();

  // A reload finds the run's diamonds and best score kept.
  await game.open(pageUrl(''));
  state = await game.waitFor('the song list after a reload', (s) => hasScene(s, 'Music_') && lockOf(s, 'twinkle'), 30000);
  assert.equal(diamonds(state), kept.diamonds, 'diamonds after a reload');
  assert.deepEqual(state.profile.best.twinkle, kept.best, 'best score after a reload');

  // The premium tab: a priced song within the diamonds is bought.
  await game.tapWhenShown('Tabs/Tab1/Idle');
  state = await game.waitFor('the priced songs', (s) => lockOf(s, 'christmas') === 'priced');
  const before = diamonds(state);
  const price = Number(findControl(state, 'Item/PriceTag/Price', 'christmas').text.replace(/\D/g, ''));
  assert.ok(price > 0 && price <= before, `price ${price} with ${before} diamonds`);
  await game.tapWhenShown('Item/LockBG', 'christmas');
  state = await game.waitFor('the song bought', (s) => diamonds(s) === before - price);
  await game.waitForSync();

  // Another reload finds the purchase and its price kept.
  await game.open(pageUrl(''));
  state = await game.waitFor('the song list after another reload', (s) => hasScene(s, 'Music_') && lockOf(s, 'twinkle'),
    30000);
  assert.equal(diamonds(state), before - price, 'diamonds after the purchase and a reload');
  await game.tapWhenShown('Tabs/Tab1/Idle');
  state = await game.waitFor('the premium tab', (s) => lockOf(s, 'christmas') !== '');
  assert.notEqual(lockOf(state, 'christmas'), 'priced', 'the bought song after a reload');
  assert.deepEqual(pictureFaults, [], 'pictures unlike the headless ones');
  console.log('web game test: passed');
} catch (error) {
  failed = true;
  console.error(error.stack ?? String(error));
  fs.writeFileSync(path.join(args.out, 'console.log'), game.log.join('\n'));
  await game.page.screenshot({ path: path.join(args.out, 'failure.png') }).catch(() => {});
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
