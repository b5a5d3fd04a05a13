// The page's frame work at 1920 x 1080 with four players in headless
// chromium: BOMBERDASH on the first level for ten seconds with nobody at the
// keys, each frame's work counted from the game's waking to its frame on the
// page, printed beside the 50 ms a frame has (two frames a tick of 100 ms).
//   node frame_bench.js SITE [SECONDS]
'use strict';
const path = require('path');
const { chromium } = require('playwright-core');
const { serve, chromiumPath } = require('./site');

const site = path.resolve(process.argv[2]);
const seconds = parseInt(process.argv[3] || '10', 10);
serve(site).then(async (server) => {
  const exe = chromiumPath();
  const browser = await chromium.launch({executablePath: exe, headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required']});
  try {
    const context = await browser.newContext({viewport: {width: 1920, height: 1080}});
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7`);
    await page.waitForFunction(() => document.getElementById('cover-text').textContent.startsWith('CLICK'));
    await page.evaluate(() => {
      try { FS.mkdir('/save/korvadel'); } catch (e) { /* there */ }
      FS.writeFile('/save/korvadel/korvadel.cfg',
                   'screen_width=1920\nscreen_height=1080\nfullscreen=0\nsound_volume=0\nmusic_volume=0\n');
    });
    await page.keyboard.press('Space');
    await page.waitForTimeout(2000);
    for (const k of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter']) {
      await page.keyboard.down(k);
      await page.waitForTimeout(120);
      await page.keyboard.up(k);
      await page.waitForTimeout(250);
    }
    await page.waitForTimeout(3000);  // the curtain
    await page.evaluate(() => Module._web_frame_work_reset());
    await page.waitForTimeout(seconds * 1000);
    const [frames, mean, p95, max] = await page.evaluate(() => {
      const p = Module._malloc(32);
      Module._web_frame_work(p);
      const v = Array.from(new Float64Array(HEAPU8.buffer, p, 4));
      Module._free(p);
      return v;
    });
    const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
    console.log(`page frame ${size[0]}x${size[1]} 4 players: ${frames} frames in ${seconds} s, ` +
                `work mean ${mean.toFixed(2)} ms, p95 ${p95.toFixed(2)} ms, max ${max.toFixed(2)} ms ` +
                `(floor 50 ms: p95 ${(p95 / 50).toFixed(2)}x)`);
  } finally {
    await browser.close();
    server.close();
  }
});
