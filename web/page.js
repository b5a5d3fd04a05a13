// The page around the game: the canvas, the cover that waits for a click
// (browsers start sound only after one), keys and pads handed to the game as
// its own key numbers, sound pulled from the game's mixer, saves kept in
// IndexedDB, full screen, and the tape buttons.
'use strict';

var canvas = document.getElementById('screen');
var context = canvas.getContext('2d', {alpha: false});
var image = null;           // ImageData over the game's shown pixels
var imageSource = 0;        // where in the game's memory they are

// Keys the page keeps from the browser (the game uses them all).
function keepFromBrowser(e) {
  return !(e.ctrlKey && (e.code === 'KeyR' || e.code === 'KeyQ')) && e.code !== 'F12';
}

var Module = {
  canvas: canvas,
  korvadelSeed: parseInt(new URLSearchParams(location.search).get('seed') || '0', 10) || 0,
  noInitialRun: true,
  // Network games: the game's datagrams go as WebSocket messages to the
  // lobby server's TCP port of the same number (korvadel-server takes them).
  websocket: {url: location.protocol === 'https:' ? 'wss://' : 'ws://', subprotocol: 'binary'},
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  preRun: [function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    Module.addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('the saves could not be read: ' + err);
      Module.removeRunDependency('saves');
    });
  }],
  onRuntimeInitialized: function () { korvadelReady(); },

  korvadelWindowSize: function () {
    return [Math.max(320, Math.floor(window.innerWidth * devicePixelRatio)),
            Math.max(240, Math.floor(window.innerHeight * devicePixelRatio))];
  },
  korvadelCanvasSize: function (w, h) {
    canvas.width = w;
    canvas.height = h;
    image = null;
    fitCanvas();
  },
  korvadelCanvasShow: function (ptr, w, h, x, y, rw, rh) {
    if (image === null || imageSource !== ptr || image.data.buffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h);
      imageSource = ptr;
    }
    context.putImageData(image, 0, 0, x, y, rw, rh);
  },
  korvadelReadPads: readPads,
  korvadelAudioStart: startAudio,
};

// The canvas at its own pixel size when it fits, else scaled down whole; CSS
// pixels are the window's device pixels divided by the ratio.
function fitCanvas() {
  var scale = Math.min(window.innerWidth / (canvas.width / devicePixelRatio),
                       window.innerHeight / (canvas.height / devicePixelRatio), 1);
  canvas.style.width = Math.floor(canvas.width / devicePixelRatio * scale) + 'px';
  canvas.style.height = Math.floor(canvas.height / devicePixelRatio * scale) + 'px';
}

var resizeTimer = null;
window.addEventListener('resize', function () {
  fitCanvas();
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(function () {
    var size = Module.korvadelWindowSize();
    if (Module._web_push_resize) Module._web_push_resize(size[0], size[1]);
  }, 150);
});

// Keys: the key's place (KeyboardEvent.code), as the game's number.
var codeBuffer = 0;
function keyNumber(code) {
  if (!codeBuffer) codeBuffer = Module._malloc(64);
  stringToUTF8(code, codeBuffer, 64);
  return Module._web_key_number(codeBuffer);
}
var held = {};
function onKey(e) {
  if (!started) return;
  if (e.code === 'Enter' && e.altKey) {
    if (e.type === 'keydown' && !e.repeat) toggleFullScreen();
    e.preventDefault();
    e.stopImmediatePropagation();
    return;
  }
  var key = keyNumber(e.code);
  if (keepFromBrowser(e)) {
    e.preventDefault();
    e.stopImmediatePropagation();
  }
  if (key === 0) return;
  var down = e.type === 'keydown';
  if (!down && !held[e.code]) return;
  held[e.code] = down;
  Module._web_push_key(down ? 1 : 0, key, e.altKey ? 1 : 0);
}
window.addEventListener('keydown', onKey, true);
window.addEventListener('keyup', onKey, true);
// Keys held when the page loses the focus are let go.
window.addEventListener('blur', function () {
  for (var code in held) {
    if (held[code]) {
      held[code] = false;
      var key = keyNumber(code);
      if (key) Module._web_push_key(0, key, 0);
    }
  }
});

// Pads: the browser's standard layout turned into the native pad's.
var padNamed = {};
function readPads() {
  if (!navigator.getGamepads) return;
  var list = navigator.getGamepads();
  var n = 0;
  for (var i = 0; i < list.length && n < 8; i++) {
    var p = list[i];
    if (!p || !p.connected) continue;
    var b = function (k) { return p.buttons[k] && p.buttons[k].pressed ? 1 : 0; };
    var axis = function (k) { return Math.round((p.axes[k] || 0) * 32767); };
    var trigger = function (k) { return p.buttons[k] ? Math.round(p.buttons[k].value * 65535 - 32768) : -32768; };
    var buttons, axes, hat;
    if (p.mapping === 'standard') {
      buttons = b(0) | b(1) << 1 | b(2) << 2 | b(3) << 3 | b(4) << 4 | b(5) << 5 | b(8) << 6 | b(9) << 7 |
                b(16) << 8 | b(10) << 9 | b(11) << 10;
      axes = [axis(0), axis(1), trigger(6), axis(2), axis(3), trigger(7)];
      hat = b(12) | b(15) << 1 | b(13) << 2 | b(14) << 3;
    } else {
      buttons = 0;
      for (var k = 0; k < 11 && k < p.buttons.length; k++) buttons |= b(k) << k;
      axes = [axis(0), axis(1), axis(2), axis(3), axis(4), axis(5)];
      hat = 0;
    }
    if (padNamed[n] !== p.id) {
      var name = Module._malloc(64);
      stringToUTF8(p.id.substring(0, 60), name, 64);
      Module._web_pad_name(n, name);
      Module._free(name);
      padNamed[n] = p.id;
    }
    Module._web_pad_state(n, 1, buttons, axes[0], axes[1], axes[2], axes[3], axes[4], axes[5], hat);
    n++;
  }
  for (; n < 8; n++) Module._web_pad_state(n, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Sound: the game's mixer fills each block the browser asks for.
var audio = null;
function startAudio(rate) {
  try {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 1;
    audio = new Context({sampleRate: rate});
    var frames = 2048;
    var node = audio.createScriptProcessor(frames, 0, 2);
    var mix = Module._malloc(frames * 8);
    node.onaudioprocess = function (e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      Module._web_mix(mix, frames);
      var samples = new Float32Array(HEAPU8.buffer, mix, frames * 2);
      for (var i = 0; i < frames; i++) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(audio.destination);
    if (audio.state !== 'running') audio.resume();
    return 0;
  } catch (err) {
    console.warn('no sound: ' + err);
    return 1;
  }
}

// Saves: written to IndexedDB a moment after the game writes them.
var saving = false;
setInterval(function () {
  if (!started || saving) return;
  saving = true;
  FS.syncfs(false, function (err) {
    saving = false;
    if (err) console.warn('the saves could not be kept: ' + err);
  });
}, 1000);

// Full screen from the button and Alt+Return.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(function () {});
}
document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);

// Tapes: the last level played to download, and a tape of your own to watch
// (it becomes the last tape, which the highscore browser plays).
function lastTapePath() {
  var mine = '/save/korvadel/last.tape';
  try { FS.stat(mine); return mine; } catch (e) { return null; }
}
document.getElementById('download').addEventListener('click', function () {
  var path = lastTapePath();
  if (!path) { alert('No level has been played yet.'); return; }
  var blob = new Blob([FS.readFile(path)], {type: 'application/octet-stream'});
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = 'last.tape';
  a.click();
  setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
});
document.getElementById('upload').addEventListener('change', function (e) {
  var file = e.target.files[0];
  if (!file) return;
  if (file.size > 16 * 1024 * 1024) { alert('That file is too large for a tape.'); return; }
  file.arrayBuffer().then(function (buf) {
    try { FS.mkdir('/save/korvadel'); } catch (err) {}
    FS.writeFile('/save/korvadel/watch.tape', new Uint8Array(buf));
    Module._web_watch_request();
    e.target.value = '';
  });
});

// The cover: the game starts at the first click or key.
var ready = false, started = false;
function korvadelReady() {
  ready = true;
  document.getElementById('cover-text').textContent = 'CLICK OR PRESS A KEY TO PLAY';
}
function start() {
  if (!ready || started) return;
  started = true;
  document.getElementById('cover').style.display = 'none';
  canvas.focus();
  callMain([]);
}
document.getElementById('cover').addEventListener('click', start);
window.addEventListener('keydown', function (e) { if (!started) { e.preventDefault(); start(); } }, true);
