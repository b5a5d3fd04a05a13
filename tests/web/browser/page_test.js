// The browser build in Debian's chromium, headless: serves build-web/site on
// 127.0.0.1, plays the page with keys and compares what its canvas shows
// with the native game's pictures of the same screens, pixel for pixel; then
// changes a setting, reloads, and wants it kept (IndexedDB).
// Also watches a tape given with WATCH TAPE.
//   node page_test.js SITE NATIVE_FRAMES_DIR LEVEL_PICTURE SEED TAPE
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve, launch } = require('./site');
const { PNG } = require('pngjs');

const [site, nativeDir, levelPicture, seed, tapeFile] = process.argv.slice(2);
let failures = 0;
function fail(what) { console.log('FAIL: ' + what); failures++; }


// The canvas's pixels as the page shows them: {width, height, data (RGBA)}.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    return {width: c.width, height: c.height, data: Array.from(d.data)};
  });
}

// The canvas once two looks 300 ms apart are the same (at most 20 s).
async function steadyCanvas(page, what) {
  let last = null;
  for (let i = 0; i < 66; i++) {
    const now = await canvasPixels(page);
    const key = now.width + 'x' + now.height + ':' + now.data.join(',');
    if (last !== null && key === last) return now;
    last = key;
    await page.waitForTimeout(300);
  }
  throw new Error('the page never stood still for ' + what);
}

// Counts the pixels whose colour differs from the native picture's.
// skip: a band of rows [y0, y1) left out (the menu's curtain shows the
// frame of its own count of redraws, which the window systems make differ).
function compare(what, got, pictureFile, skip) {
  const want = PNG.sync.read(fs.readFileSync(pictureFile));
  if (want.width !== got.width || want.height !== got.height) {
    fail(`${what}: the page shows ${got.width} x ${got.height}, the native game ${want.width} x ${want.height}`);
    return;
  }
  let differ = 0;
  for (let i = 0; i < want.width * want.height; i++) {
    const y = Math.floor(i / want.width);
    if (skip && y >= skip[0] && y < skip[1]) continue;
    for (let c = 0; c < 3; c++)
      if (want.data[4 * i + c] !== got.data[4 * i + c]) { differ++; break; }
  }
  const out = new PNG({width: got.width, height: got.height});
  out.data = Buffer.from(got.data);
  fs.writeFileSync(path.join(nativeDir, what + '.web.png'), PNG.sync.write(out));
  if (differ !== 0) fail(`${what}: ${differ} of ${want.width * want.height} pixels differ from ${pictureFile}`);
  else console.log(`same as the native game: ${what} (${got.width} x ${got.height})`);
}

async function press(page, keys) {
  for (const k of keys) {
    await page.keyboard.down(k);
    await page.waitForTimeout(120);
    await page.keyboard.up(k);
    await page.waitForTimeout(200);
  }
}

// A pad in the browser's standard layout that the test presses.
function fakePad() {
  const buttons = [];
  for (let i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
  window.testPad = {id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                    timestamp: 0, axes: [0, 0, 0, 0], buttons};
  navigator.getGamepads = () => [window.testPad];
}

async function padPress(page, buttons) {
  for (const b of buttons) {
    await page.evaluate((k) => { window.testPad.buttons[k].pressed = true; window.testPad.buttons[k].value = 1; }, b);
    await page.waitForTimeout(150);
    await page.evaluate((k) => { window.testPad.buttons[k].pressed = false; window.testPad.buttons[k].value = 0; }, b);
    await page.waitForTimeout(200);
  }
}

async function open(context, port, query) {
  const page = await context.newPage();
  await page.addInitScript(fakePad);
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  await page.goto(`http://127.0.0.1:${port}/${query}`);
  await page.waitForFunction(() => document.getElementById('cover-text').textContent.startsWith('CLICK'),
                             null, {timeout: 30000});
  await page.keyboard.press('Space');  // the cover's "press a key"
  return page;
}

async function main() {
  const server = await serve(site);
  const port = server.address().port;
  const browser = await launch(chromium);
  // One context: one IndexedDB for the page and its reloads.
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  try {
    // The menus, as the native game draws them.
    let page = await open(context, port, '');
    const menu = await steadyCanvas(page, 'the main menu');
    compare('menu', menu, path.join(nativeDir, 'menu.png'), [32, 160]);

    // WATCH TAPE plays a tape of one's own in the game's display; Escape
    // leaves it for the menu again.
    page.on('dialog', (d) => { fail('the page says: ' + d.message()); d.dismiss(); });
    await page.setInputFiles('#upload', tapeFile);
    await page.waitForTimeout(1500);
    const watching = await canvasPixels(page);
    // Below the curtain band (which moves on its own) the tape's level
    // shows where the menu's rows were.
    const below = (p) => p.data.slice(4 * 160 * p.width).join(',');
    if (below(watching) === below(menu)) fail('WATCH TAPE shows no tape');
    else console.log('WATCH TAPE plays ' + path.basename(tapeFile));
    await press(page, ['Escape']);
    compare('menu-after-tape', await steadyCanvas(page, 'the menu after the tape'), path.join(nativeDir, 'menu.png'),
            [32, 160]);
    // The pad: the d-pad down four times (the standard layout's button 13)
    // and button 0 open the options as the keys do.
    await padPress(page, [13, 13, 13, 13, 0]);
    compare('options', await steadyCanvas(page, 'the options'), path.join(nativeDir, 'options.png'));

    // The music plays through the page's mixer.
    const loud = await page.evaluate(() => {
      const p = Module._malloc(8 * 4096);
      let sum = 0;
      for (let k = 0; k < 8; k++) {
        Module._web_mix(p, 4096);
        const a = new Float32Array(HEAPU8.buffer, p, 8192);
        for (let i = 0; i < a.length; i++) sum += a[i] * a[i];
      }
      Module._free(p);
      return Math.sqrt(sum / (8 * 8192));
    });
    if (!(loud > 0.001)) fail('the menu music is silent in the page (level ' + loud + ')');
    else console.log('the menu music plays (level ' + loud.toFixed(4) + ')');

    // SOUND: the sound volume three steps down, BACK, SAVE OPTIONS.
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft',
                       'ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter']);
    await page.waitForTimeout(2500);  // the page keeps saves a second after they are written
    const saved = await page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile('/save/korvadel/korvadel.cfg')); } catch (e) { return ''; }
    });
    const volume = (saved.match(/^sound_volume=(\d+)$/m) || [])[1];
    if (volume === undefined) fail('SAVE OPTIONS wrote no korvadel.cfg in the page');
    await page.close();

    // A reload finds it kept.
    page = await open(context, port, '');
    await steadyCanvas(page, 'the main menu after a reload');
    const kept = await page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile('/save/korvadel/korvadel.cfg')); } catch (e) { return ''; }
    });
    if (volume !== undefined) {
      if ((kept.match(/^sound_volume=(\d+)$/m) || [])[1] !== volume) fail('the saved sound volume is gone after a reload');
      else console.log(`the saved sound volume ${volume} is kept over a reload`);
    }
    await page.close();

    // One player starts the first level with keys: START, then the level
    // as the native renderer draws it at the same seed once all is still.
    page = await open(context, port, '?seed=' + seed);
    await steadyCanvas(page, 'the main menu');
    await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
    await page.waitForTimeout(2500);
    compare('level', await steadyCanvas(page, 'the first level'), levelPicture);
    await page.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures === 0 ? 'the page plays as the native game' : `${failures} failures`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => { console.log('FAIL: ' + e.message); process.exit(1); });
