// The browser version in Debian's Chromium, emulating a phone (touch, 390x844 at 3x): the page
// loads and draws, a tap starts the level, every finger on the screen reaches the game, each
// level's win script gives the native headless run's trace, the progress survives a reload, a
// damaged save is kept aside. Prints the figures of the page (first frame, frames a second,
// download size); they are reported, not checked.
//   node page.test.cjs BUILD_WEB NATIVE_BINARY CONTENT_DIR OUT_DIR
const { chromium } = require('playwright-core');
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.cjs');
const { decodePng } = require('./png.cjs');

const [webDir, nativeBinary, contentDir, outDir] = process.argv.slice(2);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The main scene's levels in their order (its level manager's levelSetupTemplates), each played
// through the page by its win script, on a phone of the same page size at 1x (the 3x phone's
// drawing is checked above; this is about the game). How fast each run goes is a figure: the
// red-light level's crowd of 455 runners is the most the page draws. Frames of 0.04 s keep the
// runs short in software rendering; the bandit's win script needs frames of 0.02 s to win (its
// girl clears the bullet by a hair).
const frameSteps = { bandit: '0.02' };
function levelTemplates(node) {
  if (!node || typeof node !== 'object') return null;
  if (Array.isArray(node.levelSetupTemplates)) return node.levelSetupTemplates;
  for (const value of Object.values(node)) {
    const found = levelTemplates(value);
    if (found) return found;
  }
  return null;
}
const levels = levelTemplates(JSON.parse(fs.readFileSync(path.join(contentDir, 'main.scene.json'), 'utf8')))
  .map(({ asset }) => asset.replace(/^levels\//, ''))
  .map((name) => ({ name, dt: frameSteps[name] }));
const levelPhone = { ...phone, deviceScaleFactor: 1 };
// A level's run: its whole script and the next level's start.
function winRun({ name, dt }, number) {
  const script = `content/solutions/${name}.win.script`;
  const times = fs.readFileSync(path.join(contentDir, '..', script), 'utf8').split('\n')
    .map((line) => parseFloat(line)).filter((t) => !Number.isNaN(t));
  return { script, level: String(number), dt: dt || '0.04', seed: '1', seconds: String(Math.max(...times) + 2) };
}
// A level's end waits for hundreds of frames drawn in software on a machine that may be busy.
const playTimeoutMs = 600000;

// A page of the game whose trace lines (console lines that are JSON) are collected.
async function openGame(context, query, page) {
  page = page || (await context.newPage());
  const game = { page, trace: [], logs: [] };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) game.trace.push(JSON.parse(text));
    else game.logs.push(text);
  });
  page.on('pageerror', (e) => game.logs.push('page error: ' + e.message));
  await goto(game, query);
  return game;
}

async function goto(game, query) {
  game.trace.length = 0;
  const search = new URLSearchParams({ trace: '-', ...query }).toString().replace(/=(&|$)/g, '$1');
  await game.page.goto(`${baseUrl}/?${search}`);
}

async function waitFor(what, predicate, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = await predicate();
    if (found) return found;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const event = (game, ev, fields = {}) =>
  game.trace.find((e) => e.ev === ev && Object.entries(fields).every(([k, v]) => e[k] === v));
const waitForEvent = (game, ev, fields, timeoutMs) =>
  waitFor(`"${ev}" ${JSON.stringify(fields || {})} in the trace (logs: ${game.logs.slice(-5).join(' | ')})`,
    () => event(game, ev, fields), timeoutMs);
// Waits until the page has copied its files to IndexedDB.
const waitForPersisted = (game) =>
  waitFor('the files to reach IndexedDB', () => game.page.evaluate(() => !Module.persistBusy));

// The trace with the data folder's path replaced, since the two runs keep their files apart, and
// without the auto tier's steps, which follow how fast the machine draws.
function portable(trace, dataDir) {
  return trace.filter((e) => e.ev !== 'quality').map((e) => JSON.parse(JSON.stringify(e).split(dataDir).join('$DATA')));
}

// The native headless run of the same options, drawn at the page's canvas size.
function nativeTrace(run, size, dataDir) {
  const args = Object.entries(run).flatMap(([k, v]) => ['--' + k, k === 'script' ? path.join(contentDir, '..', v) : v]);
  return execFileSync(nativeBinary, ['--headless', '--data-dir', dataDir, '--content', contentDir, '--trace', '-',
                                     '--size', size.join('x'), ...args])
    .toString().trim().split('\n').map((l) => JSON.parse(l));
}

// Fingers on the canvas as a browser reports them: `changed` start, move or end in this event,
// `down` are all fingers on the screen after it ({ id, x, y } in page pixels).
async function touch(page, type, changed, down) {
  await page.evaluate(({ type, changed, down }) => {
    const canvas = document.getElementById('canvas');
    const list = (fingers) => fingers.map((f) => new Touch({
      identifier: f.id, target: canvas, clientX: f.x, clientY: f.y, pageX: f.x, pageY: f.y,
      screenX: f.x, screenY: f.y, radiusX: 8, radiusY: 8, force: 1 }));
    canvas.dispatchEvent(new TouchEvent(type, { touches: list(down), targetTouches: list(down),
      changedTouches: list(changed), bubbles: true, cancelable: true }));
  }, { type, changed, down });
}

// A screenshot holds a drawn scene: many colours, and bands of the picture unlike each other (sky
// or walls above the ground), not one flat fill. About 100 samples across the narrow side.
function checkPicture(file) {
  const { width, height, pixel } = decodePng(fs.readFileSync(file));
  const step = Math.max(1, Math.floor(Math.min(width, height) / 100));
  const colours = new Set();
  for (let y = 0; y < height; y += step) for (let x = 0; x < width; x += step) colours.add(pixel(x, y).join());
  assert(colours.size > 200, `${file}: only ${colours.size} colours`);
  const mean = (y0, y1) => {
    const sum = [0, 0, 0];
    let n = 0;
    for (let y = y0; y < y1; y += step, ++n) for (let x = 0; x < width; x += step) pixel(x, y).slice(0, 3).forEach((c, i) => { sum[i] += c; });
    return sum.map((c) => c / (n * Math.ceil(width / step)));
  };
  // Eight bands from top to bottom: smoke, a wall or the player's arm may fill the top or the
  // bottom quarter alike, but a drawn scene never fills every band with one colour.
  const bands = Array.from({ length: 8 }, (_, k) => mean(Math.floor(k * height / 8), Math.floor((k + 1) * height / 8)));
  const spread = Math.max(...[0, 1, 2].map((i) => Math.max(...bands.map((b) => b[i])) - Math.min(...bands.map((b) => b[i]))));
  assert(spread > 30, `${file}: every band alike (${bands.map((b) => b.map(Math.round).join(',')).join(' / ')})`);
  return { width, height, colours: colours.size };
}

async function framesPerSecond(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let frames = 0;
    const begin = performance.now();
    const step = (now) => {
      ++frames;
      if (now - begin < ms) requestAnimationFrame(step);
      else done((frames * 1000) / (now - begin));
    };
    requestAnimationFrame(step);
  }), ms);
}

// A touch on the centre of the interface element of that name, wherever the game lays it out.
async function tapElement(page, name) {
  const at = await page.evaluate((name) => {
    const centre = Module.ccall('speedgame_element_centre', 'string', ['string'], [name]);
    if (!centre) return null;
    const [x, y] = centre.split(' ').map(Number);
    const canvas = document.getElementById('canvas'), r = canvas.getBoundingClientRect();
    return { x: r.left + (x / canvas.width) * r.width, y: r.bottom - (y / canvas.height) * r.height };
  }, name);
  assert(at, `no interface element ${name}`);
  await page.touchscreen.tap(at.x, at.y);
}

// The page as a browser shows it while another tab or app is in front.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
const audioState = (page) => page.evaluate(() => Module.SDL2.audioContext.state);

const tests = [];
const test = (name, body) => tests.push({ name, body });
const figures = { levelFps: {}, levelTier: {} };
let browser, baseUrl, server;

test('the page fills a portrait phone screen, draws the level and a tap starts it', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  await waitFor('the first frame', () => game.page.evaluate(() => window.speedgameFirstFrame));
  const layout = await game.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { css: [r.width, r.height], pixels: [canvas.width, canvas.height],
             scrolls: document.scrollingElement.scrollHeight > innerHeight,
             loading: getComputedStyle(document.getElementById('loading')).display };
  });
  assert.deepStrictEqual(layout.css, [390, 844]);
  assert.strictEqual(layout.scrolls, false);
  assert.strictEqual(layout.loading, 'none');
  // Drawn at a capped density: more than the page's pixels, fewer than the screen's 3x.
  assert(layout.pixels[1] > 844 && layout.pixels[1] <= 1280, `canvas ${layout.pixels}`);
  figures.canvas = layout.pixels.join('x');
  const shot = path.join(outDir, 'page-start.png');
  await game.page.screenshot({ path: shot });
  figures.screenshotStart = shot;
  checkPicture(shot);

  await game.page.touchscreen.tap(195, 500);
  await waitForEvent(game, 'phase', { from: 'TapToStart', to: 'Simulation' });
  // Sound was let out at the end of that touch.
  await waitFor('the audio to run', () => game.page.evaluate(() => Module.SDL2.audioContext.state === 'running'));
  figures.fpsPhone = await framesPerSecond(game.page, 3000);
  const playing = path.join(outDir, 'page-playing.png');
  await game.page.screenshot({ path: playing });
  figures.screenshotPlaying = playing;
  checkPicture(playing);
  await context.close();
});

test('every finger reaches the game: a second finger on SLOW wins over FAST, letting it go gives FAST back; a press vibrates', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
  });
  const game = await openGame(context, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  await game.page.touchscreen.tap(195, 500);
  await waitForEvent(game, 'phase', { to: 'SpeedManipulation' });
  // Where the 390x844 phone shows the two speed buttons.
  const slow = { id: 5, x: 117, y: 747 }, fast = { id: 9, x: 273, y: 747 };
  const speeds = () => game.trace.filter((e) => e.ev === 'speed' && e.agent === 'OldMan').map((e) => e.speed);
  const nextSpeed = async (what) => {
    const seen = speeds().length;
    return waitFor(what, () => speeds().length > seen && speeds()[seen], 10000);
  };
  // The buttons take a press once the old man is under the aim, a few frames into the stage.
  await waitFor('FAST to take the first finger', async () => {
    await touch(game.page, 'touchstart', [fast], [fast]);
    await new Promise((r) => setTimeout(r, 250));
    if (speeds().includes(2.5)) return true;
    await touch(game.page, 'touchend', [fast], []);
    return false;
  }, 20000);
  await touch(game.page, 'touchstart', [slow], [fast, slow]);
  const slowed = await nextSpeed('SLOW to apply');
  assert(slowed < 1, `SLOW pressed by the second finger gave speed ${slowed}`);
  await touch(game.page, 'touchend', [slow], [fast]);
  assert.strictEqual(await nextSpeed('FAST to apply again'), 2.5);
  await touch(game.page, 'touchend', [fast], []);
  assert.strictEqual(await nextSpeed('the speed to come back'), 1);
  // Each press that applied (FAST, SLOW, FAST again) gave a short pulse.
  const vibrations = await game.page.evaluate(() => window.vibrations);
  assert(vibrations.length >= 3 && vibrations.every((ms) => ms === 20), `vibrations ${vibrations}`);
  await context.close();
});

// One page load a level; the first level's page is loaded again to see the saved progress resume.
levels.forEach(({ name }, index) => test(`the ${name} level's win script through the page gives the ` +
                                         `native headless trace${index ? '' : '; a reload resumes the next level'}`, async () => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'speedgame-web-'));
  try {
    const number = index + 1;
    const run = winRun(levels[index], number);
    const context = await browser.newContext(levelPhone);
    const game = await openGame(context, run);
    await waitForEvent(game, 'level', { level: number }, playTimeoutMs);
    const begin = Date.now();
    // The size the game draws at (the canvas is let go when the game ends).
    const size = await game.page.evaluate(() => [canvas.width, canvas.height]);
    // A picture of the level once the game has taken the first touch.
    await waitForEvent(game, 'phase', { from: 'TapToStart' }, playTimeoutMs);
    const picture = path.join(outDir, `level-${name}.png`);
    await game.page.screenshot({ path: picture });
    checkPicture(picture);
    await waitForEvent(game, 'end', {}, playTimeoutMs);
    // One game frame a browser frame: the run's frames over the time it took.
    figures.levelFps[name] = (game.trace[game.trace.length - 1].frame * 1000) / (Date.now() - begin);
    const stepped = event(game, 'quality');
    figures.levelTier[name] = stepped ? `low from ${stepped.t} s` : 'high';

    assert.deepStrictEqual(portable(game.trace, '/data'), portable(nativeTrace(run, size, dataDir), dataDir));
    const saved = game.trace.filter((e) => e.ev === 'save' && e.ok).pop();
    assert(saved, 'the run saved the progress');
    assert(event(game, 'endgame', { victory: true }), `the ${name} win script did not win`);
    assert.strictEqual(saved.level, number + 1, `the victory saved ${JSON.stringify(saved)}`);
    if (index === 0) {
      await waitForPersisted(game);
      await goto(game, { seconds: '0.5', dt: '0.02' });
      await waitForEvent(game, 'end');
      assert(event(game, 'level', { level: saved.level }), `the reload plays level ${saved.level}`);
    }
    await context.close();
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
}));

test('an app: its manifest names its icons, a first visit sends at most 1.5 MB, and after it the game plays without the network', async () => {
  const context = await browser.newContext(phone);
  const before = server.sent.length;
  const game = await openGame(context, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  figures.firstFrameColdMs = Math.round(await waitFor('the first frame', () => game.page.evaluate(() => window.speedgameFirstFrame)));
  // The worker takes the page's files into its cache (from the browser's: 304s) and controls it.
  await waitFor('the worker to control the page', () => game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  }));
  const visit = server.sent.slice(before);
  figures.transfer = {};
  for (const r of visit) figures.transfer[r.path] = (figures.transfer[r.path] || 0) + r.bytes;
  figures.transferBytes = visit.reduce((sum, r) => sum + r.bytes, 0);
  figures.transferEncoding = visit.find((r) => r.path === '/speedgame.wasm').encoding;
  assert(figures.transferBytes <= 1.5e6, `a first visit sent ${figures.transferBytes} bytes`);

  const manifest = await game.page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]').href;
    const json = await (await fetch(link)).json();
    const icons = [];
    for (const icon of json.icons) {
      const response = await fetch(new URL(icon.src, link));
      icons.push({ ...icon, status: response.status, type: response.headers.get('Content-Type'),
                   bytes: Array.from(new Uint8Array(await response.arrayBuffer())) });
    }
    return { ...json, icons };
  });
  assert.strictEqual(manifest.name, 'Speed Game');
  assert.strictEqual(manifest.orientation, 'portrait');
  assert(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
  assert(manifest.theme_color && manifest.background_color && manifest.short_name);
  assert.deepStrictEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    assert.strictEqual(icon.status, 200);
    assert.strictEqual(icon.type, 'image/png');
    const { width, height } = decodePng(Buffer.from(icon.bytes));
    assert.strictEqual(`${width}x${height}`, icon.sizes, icon.src);
  }

  // Warm: the files come from the worker's cache.
  await goto(game, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  figures.firstFrameWarmMs = Math.round(await waitFor('the first frame', () => game.page.evaluate(() => window.speedgameFirstFrame)));
  await waitForPersisted(game);

  await context.setOffline(true);
  const online = server.sent.length;
  await goto(game, { seconds: '0.5', dt: '0.02' });
  await waitForEvent(game, 'end');
  assert(event(game, 'level', { level: 1 }), 'offline, the reload plays level 1');
  assert.strictEqual(server.sent.length, online, 'offline, nothing reached the server');
  await context.close();
});

test('mid-level the page survives a lost WebGL context and going out of sight, in the same level', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  await game.page.touchscreen.tap(195, 500);
  await waitForEvent(game, 'phase', { from: 'TapToStart', to: 'Simulation' });
  await waitFor('the audio to run', async () => (await audioState(game.page)) === 'running');
  const levels = () => game.trace.filter((e) => e.ev === 'level').length;
  const levelsBefore = levels();

  await game.page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await waitForEvent(game, 'pause', { reason: 'context', on: true });
  await new Promise((r) => setTimeout(r, 300));
  assert(game.trace.every((e) => e.frame <= lost.frame || e.t === lost.t), 'game time went on while the context was lost');
  const restoring = await game.page.evaluate(() => {
    window.loseContext.restoreContext();
    return performance.now();
  });
  await waitForEvent(game, 'pause', { reason: 'context', on: false });
  // The time to the first frame drawn after everything was made again.
  figures.contextRestoredMs = Math.round(await game.page.evaluate(() => new Promise((drawn) =>
    requestAnimationFrame(() => requestAnimationFrame((now) => drawn(now))))) - restoring);
  const restored = path.join(outDir, 'page-restored.png');
  await game.page.screenshot({ path: restored });
  checkPicture(restored);
  // The level goes on: its aiming stage comes, and no level was made again.
  await waitForEvent(game, 'phase', { to: 'SpeedManipulation' });
  assert.strictEqual(levels(), levelsBefore, 'a level was made again');

  await setHidden(game.page, true);
  const hidden = await waitForEvent(game, 'pause', { reason: 'hidden', on: true });
  assert(game.trace.find((e) => e.ev === 'save' && e.ok && e.frame === hidden.frame), 'hiding saved at once');
  await waitFor('the audio to be suspended', async () => (await audioState(game.page)) === 'suspended');
  await new Promise((r) => setTimeout(r, 300));
  assert(game.trace.every((e) => e.frame <= hidden.frame || e.t === hidden.t), 'game time went on while hidden');
  await setHidden(game.page, false);
  await waitForEvent(game, 'pause', { reason: 'hidden', on: false });
  await waitFor('the audio to run again', async () => (await audioState(game.page)) === 'running');
  await waitFor('game time to go on', () => game.trace.some((e) => e.t > hidden.t));
  assert.strictEqual(levels(), levelsBefore);
  await context.close();
});

test('the settings panel: sounds and music off stop every sound, and stay off after a reload', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, { seed: '1' });
  await waitForEvent(game, 'level', { level: 1 });
  assert(event(game, 'sound', { name: 'BgMusic', op: 'play' }), 'the music plays at first');
  await tapElement(game.page, 'SettingsButton');
  await waitForEvent(game, 'popup', { name: 'PopupPause', op: 'open' });
  assert(!event(game, 'phase'), 'the settings button started the level');
  await tapElement(game.page, 'SoundsSwitch');
  await waitForEvent(game, 'settings', { sounds: false, music: true, ok: true });
  await tapElement(game.page, 'MusicSwitch');
  await waitForEvent(game, 'settings', { sounds: false, music: false, ok: true });
  assert(event(game, 'sound', { name: 'BgMusic', op: 'stop' }), 'the music stops at once');
  const panel = path.join(outDir, 'page-settings.png');
  await game.page.screenshot({ path: panel });
  figures.screenshotSettings = panel;
  await waitForPersisted(game);

  // The music plays from the start and the first car sound comes within a second and a half.
  await goto(game, { seed: '1', seconds: '1.5', dt: '0.02', script: 'content/solutions/oldman.win.script' });
  await waitForEvent(game, 'end');
  assert(event(game, 'phase', { to: 'Simulation' }), 'the reload played');
  assert.deepStrictEqual(game.trace.filter((e) => e.ev === 'sound'), [], 'sounds in a silenced game');
  await context.close();
});

test('held sideways a phone shows the turn screen and the game waits; upright it plays inside the safe area', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  // A phone with a notch and a home bar.
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await (await context.newCDPSession(page)).send('Emulation.setSafeAreaInsetsOverride', { insets });
  const game = await openGame(context, { seed: '1' }, page);
  await waitForEvent(game, 'level', { level: 1 });
  await waitFor('the first frame', () => page.evaluate(() => window.speedgameFirstFrame));
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.top, r.bottom, r.left, r.right];
  });
  assert.deepStrictEqual(rect, [insets.top, 844 - insets.bottom, 0, 390]);
  const inset = path.join(outDir, 'page-insets.png');
  await page.screenshot({ path: inset });
  figures.screenshotInsets = inset;
  checkPicture(inset);

  await page.setViewportSize({ width: 844, height: 390 });
  const hidden = await waitForEvent(game, 'pause', { reason: 'hidden', on: true });
  assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex');
  const sideways = path.join(outDir, 'page-landscape.png');
  await page.screenshot({ path: sideways });
  figures.screenshotLandscape = sideways;
  // A touch on the turn screen reaches neither the game nor its sound.
  await page.touchscreen.tap(422, 300);
  await new Promise((r) => setTimeout(r, 200));
  assert(!event(game, 'phase'), 'a touch on the turn screen started the level');
  assert.strictEqual(await audioState(page), 'suspended');
  assert(game.trace.every((e) => e.frame <= hidden.frame || e.t === hidden.t));

  await page.setViewportSize({ width: 390, height: 844 });
  await waitForEvent(game, 'pause', { reason: 'hidden', on: false });
  await context.close();
});

test('a damaged save in IndexedDB starts a new record and is kept as a copy', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, { seconds: '0.1', dt: '0.02', level: '2' });
  await waitForEvent(game, 'end');
  await waitForPersisted(game);
  const damage = [0x6e, 0x6f, 0x74, 0x20, 0x61, 0x20, 0x73, 0x61, 0x76, 0x65, 0, 0xff, 0x13];
  await game.page.evaluate((bytes) => {
    Module.FS.writeFile('/data/player.kvel', new Uint8Array(bytes));
    Module.persistFiles();
  }, damage);
  await waitForPersisted(game);

  await goto(game, { seconds: '0.5', dt: '0.02' });
  await waitForEvent(game, 'end');
  assert(event(game, 'level', { level: 1 }), 'a new record starts at level 1');
  const warning = game.trace.find((e) => e.ev === 'log' && /cannot be read/.test(e.msg));
  assert(warning && /kept as \/data\/player\.kvel\.unreadable/.test(warning.msg), JSON.stringify(warning));
  await waitForPersisted(game);

  // The copy reached IndexedDB: it is there after one more reload, bytes unchanged.
  await goto(game, { seconds: '0.1', dt: '0.02' });
  await waitForEvent(game, 'end');
  const copy = await game.page.evaluate(() => Array.from(Module.FS.readFile('/data/player.kvel.unreadable')));
  assert.deepStrictEqual(copy, damage);
  await context.close();
});

test('without WebGL 2 the page says so', async () => {
  const noGl = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--disable-webgl'] });
  try {
    const page = await (await noGl.newContext(phone)).newPage();
    await page.goto(baseUrl + '/');
    const text = await page.locator('#message').innerText();
    assert(/needs WebGL 2/.test(text), text);
  } finally {
    await noGl.close();
  }
});

test('a game that cannot start shows why on the page', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(baseUrl + '/?level=0');
  const message = page.locator('#message');
  await message.waitFor({ state: 'visible' });
  assert(/--level must be 1 or more/.test(await message.innerText()), await message.innerText());
  await context.close();
});

test('figures: first frame over 5 cold loads, frames a second at 390x844', async () => {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(baseUrl + '/');
    firsts.push(await waitFor('the first frame', () => page.evaluate(() => window.speedgameFirstFrame)));
    await context.close();
  }
  firsts.sort((a, b) => a - b);
  figures.firstFrameMs = firsts.map(Math.round);
  figures.firstFrameMedianMs = Math.round(firsts[2]);

  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
  const game = await openGame(context, {});
  await waitForEvent(game, 'level', { level: 1 });
  await game.page.touchscreen.tap(195, 500);
  await waitForEvent(game, 'phase', { from: 'TapToStart', to: 'Simulation' });
  figures.fps390x844 = await framesPerSecond(game.page, 3000);
  await context.close();
});

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  server = await serve(webDir);
  baseUrl = server.url;
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  let failed = 0;
  // SPEEDGAME_WEB_TESTS=PATTERN runs only the tests whose name it matches.
  const only = process.env.SPEEDGAME_WEB_TESTS ? new RegExp(process.env.SPEEDGAME_WEB_TESTS) : null;
  for (const t of tests.filter((t) => !only || only.test(t.name))) {
    const begin = Date.now();
    try {
      await t.body();
      console.log(`ok    ${t.name} (${((Date.now() - begin) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL  ${t.name}\n      ${(e.stack || e).toString().split('\n').slice(0, 12).join('\n      ')}`);
    }
  }
  await browser.close();
  server.close();
  console.log('figures (reported, not checked):');
  console.log(`  first frame after navigation: median ${figures.firstFrameMedianMs} ms of ${JSON.stringify(figures.firstFrameMs)} (goal <= 400)`);
  console.log(`  frames a second (SwiftShader): ${(figures.fps390x844 || 0).toFixed(1)} at 390x844, ` +
              `${(figures.fpsPhone || 0).toFixed(1)} on the 3x phone (canvas ${figures.canvas}) (goal >= 30)`);
  console.log('  frames a second playing each win script at 390x844: ' +
              Object.entries(figures.levelFps).map(([name, fps]) => `${name} ${fps.toFixed(1)} (${figures.levelTier[name]})`).join(', '));
  console.log(`  a first visit sends ${((figures.transferBytes || 0) / 1e6).toFixed(3)} MB (${figures.transferEncoding}) ` +
              `${JSON.stringify(figures.transfer)} (at most 1.5 MB, checked)`);
  console.log(`  first frame: cold ${figures.firstFrameColdMs} ms, warm from the worker's cache ${figures.firstFrameWarmMs} ms; ` +
              `the level drawn again ${figures.contextRestoredMs} ms after a lost context came back`);
  console.log(`  screenshots: ${figures.screenshotStart} ${figures.screenshotPlaying} ${figures.screenshotSettings} ` +
              `${figures.screenshotLandscape} ${figures.screenshotInsets}`);
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(failed ? `${failed} of ${tests.length} browser tests failed` : `all ${tests.length} browser tests passed`);
  process.exit(failed ? 1 : 0);
})();
