// The page plays a network game in Debian's chromium, headless, through a
// native korvadel-server on loopback, with net_server set to that server:
// - join: a native machine (korvadel-netpeer) has opened a room; the page
//   goes OPTIONS → EXTRAS → NETWORK → JOIN BY CODE with keys, types the
//   room's code (from CODE_FILE), and plays the level the host starts (its
//   player standing still) until the host goes back to the lobby;
// - host: the page picks HOST GAME ON SERVER, and once the server's log
//   (LOG_FILE) says a machine joined its room, START; after a few seconds of
//   play Escape twice takes both back to the lobby;
// - watch: two native machines play in a room; the page goes WATCH BY
//   CODE, types the code (from CODE_FILE) and watches until the host goes
//   back to the lobby.
// The page's tape of the level is written to TAPE_OUT, for the caller to
// replay against the native machine's.
//   node net_test.js join SITE SERVER_PORT CODE_FILE TAPE_OUT
//   node net_test.js host SITE SERVER_PORT LOG_FILE TAPE_OUT
//   node net_test.js watch SITE SERVER_PORT CODE_FILE TAPE_OUT
'use strict';
const fs = require('fs');
const { chromium } = require('playwright-core');
const { serve, launch } = require('./site');

const [mode, site, serverPort, file, tapeOut] = process.argv.slice(2);


async function press(page, keys) {
  for (const k of keys) {
    await page.keyboard.down(k);
    await page.waitForTimeout(100);
    await page.keyboard.up(k);
    await page.waitForTimeout(150);
  }
}

// Waits for a line of a file (at most ms).
async function lineOfFile(name, re, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const lines = fs.existsSync(name) ? fs.readFileSync(name, 'utf8').split('\n') : [];
    const l = lines.find((x) => re.test(x));
    if (l) return l;
    if (Date.now() > end) throw new Error(what + ' did not come within ' + ms / 1000 + ' s');
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Waits for a line of the game's output (at most ms).
function lineOf(lines, re, ms, what) {
  return new Promise((resolve, reject) => {
    const end = Date.now() + ms;
    const look = () => {
      const l = lines.find((x) => re.test(x));
      if (l) return resolve(l);
      if (Date.now() > end) return reject(new Error(what + ' did not come within ' + ms / 1000 + ' s'));
      setTimeout(look, 100);
    };
    look();
  });
}

async function main() {
  const server = await serve(site);
  const port = server.address().port;
  const browser = await launch(chromium);
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const lines = [];
  let page = null;
  try {
    page = await context.newPage();
    page.on('console', (m) => { lines.push(m.text()); if (process.env.KORVADEL_NET_TEST_LOG) console.log('page: ' + m.text()); });
    page.on('pageerror', (e) => { throw new Error('page error: ' + e.message); });
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => document.getElementById('cover-text').textContent.startsWith('CLICK'),
                               null, {timeout: 30000});
    // The server as a player would set it on the SERVER row, before the game reads its extras.
    await page.evaluate((p) => {
      try { FS.mkdir('/save/korvadel'); } catch (e) { /* there */ }
      FS.writeFile('/save/korvadel/korvadel-extras.cfg', `net_server=127.0.0.1:${p}\n`);
    }, serverPort);
    await page.keyboard.press('Space');  // the cover's "press a key"
    await page.waitForTimeout(2500);
    await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);  // OPTIONS
    await press(page, ['ArrowUp', 'Enter']);  // EXTRAS, the last row
    await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);  // NETWORK
    if (mode === 'join' || mode === 'watch') {
      const code = fs.readFileSync(file, 'utf8').trim();
      await press(page, mode === 'join' ? ['ArrowDown'] : ['ArrowDown', 'ArrowDown']);  // JOIN / WATCH BY CODE
      await press(page, code.split('').map((c) => (/[0-9]/.test(c) ? 'Digit' : 'Key') + c.toUpperCase()));
      await press(page, ['Enter']);
      console.log('the page ' + (mode === 'join' ? 'joins' : 'watches') + ' room ' + code);
    } else {
      await press(page, ['Enter']);  // HOST GAME ON SERVER
      const opened = await lineOfFile(file, / room [0-9A-Z]{4} opened by /, 15000, 'the page\'s room');
      console.log('the page hosts room ' + opened.match(/ room ([0-9A-Z]{4}) /)[1]);
      await lineOfFile(file, / joined as slot 1/, 30000, 'a machine in the page\'s room');
      await page.waitForTimeout(1500);  // the lobby hears of it from the server
      await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);  // START
      await page.waitForTimeout(4000);
      await press(page, ['Escape', 'Escape']);  // back to the lobby, on every machine
    }
    const said = await lineOf(lines, /^network game: /, 60000, 'the end of the network game');
    console.log('page: ' + said);
    await page.waitForTimeout(2000);  // the tape is written as the level ends
    const tape = await page.evaluate(() => {
      try { return Array.from(FS.readFile('/save/korvadel/last.tape')); } catch (e) { return null; }
    });
    if (tape === null) throw new Error('the page wrote no tape of the network game');
    fs.writeFileSync(tapeOut, Buffer.from(tape));
    await page.close();
  } catch (e) {
    // What the page showed when it went wrong, beside its tape.
    if (page !== null) await page.screenshot({path: tapeOut + '.png'}).catch(() => {});
    throw e;
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => process.exit(0), (e) => { console.log('FAIL: ' + e.message); process.exit(1); });
