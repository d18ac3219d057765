'use strict';
// Plays the browser build in Debian's headless Chromium, as a player would, and checks
// what the page and the program do; prints one line per check and the figures measured.
// Usage: node web_test.js SITE_URL PLAIN_URL KELD_TOOL SAMPLE_GAME WORK
// SITE_URL serves the site with the isolation headers, PLAIN_URL without any.
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [siteUrl, plainUrl, keldTool, sampleGame, work] = process.argv.slice(2);
const chromium = process.env.KELD_CHROMIUM || '/usr/bin/chromium';
const walkSeconds = Number(process.env.KELD_WEB_WALK_SECONDS || 20);
const kTicksPerSecond = 70.086;
const xt = { right: 0x4d, left: 0x4b };

let failures = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures += 1;
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const elapsed = (since) => ((Date.now() - since) / 1000).toFixed(2);

async function openBrowser(profile) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(work, 'profiles', profile),
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
    defaultViewport: { width: 1000, height: 1000 },
  });
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  const downloads = path.join(work, 'downloads', profile);
  fs.mkdirSync(downloads, { recursive: true });
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  return { browser, page, downloads };
}

const statusOf = (page) => page.$eval('#status', (element) => element.textContent).catch(() => '');

async function waitForStatus(page, accept, seconds, what) {
  const end = Date.now() + seconds * 1000;
  let status = '';
  while (Date.now() < end) {
    status = await statusOf(page);
    if (accept(status)) return status;
    await sleep(50);
  }
  throw new Error(`${what}: #status still says "${status}" after ${seconds} s`);
}
const isPlaying = (status) => status === 'playing';
const isReady = (status) => status.startsWith('Pick your game files');
// Playing, ended or stopped by a message: no longer on the way there.
const isSettled = (status) => !['', 'loading', 'storing the files', 'starting'].includes(status) && !isReady(status);

async function readProgramFile(page, file) {
  return page.evaluate((name) => {
    if (!FS.analyzePath(name).exists) return null;
    let text = '';
    for (const byte of FS.readFile(name)) text += String.fromCharCode(byte);
    return btoa(text);
  }, file).then((base64) => (base64 === null ? null : Buffer.from(base64, 'base64')));
}

async function press(page, key, holdMs = 80) {
  await page.keyboard.down(key);
  await sleep(holdMs);
  await page.keyboard.up(key);
}

async function waitForDownload(folder, suffix, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = fs.readdirSync(folder).filter((name) => name.endsWith(suffix));
    if (found.length > 0) return path.join(folder, found[0]);
    await sleep(100);
  }
  return null;
}

// The canvas as the player sees it, and how far it is from a 320×200 frame of keld-tool
// play: every frame pixel is compared with the canvas pixel at its centre.
async function canvasShot(page, file) {
  const canvas = await page.$('canvas#screen');
  return canvas.screenshot(file ? { path: file } : { encoding: 'base64' }).then((shot) =>
    file ? fs.readFileSync(file).toString('base64') : shot);
}

// True when the shot shows anything but black.
async function showsSomething(page, shot) {
  return page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 16 || data[i + 1] > 16 || data[i + 2] > 16) return true;
    return false;
  }, shot);
}

async function closestFrame(page, shot, frames) {
  return page.evaluate(async (shotBase64, frameList) => {
    async function pixels(base64, width, height) {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + base64)).blob());
      const canvas = new OffscreenCanvas(width || bitmap.width, height || bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return { data: context.getImageData(0, 0, canvas.width, canvas.height).data, width: canvas.width, height: canvas.height };
    }
    const screen = await pixels(shotBase64);
    let best = { index: -1, differing: Infinity };
    for (let index = 0; index < frameList.length; ++index) {
      const frame = await pixels(frameList[index], 320, 200);
      let differing = 0;
      for (let y = 0; y < 200; ++y) {
        const sy = Math.floor(((y + 0.5) * screen.height) / 200);
        for (let x = 0; x < 320; ++x) {
          const sx = Math.floor(((x + 0.5) * screen.width) / 320);
          const s = (sy * screen.width + sx) * 4;
          const f = (y * 320 + x) * 4;
          const distance = Math.abs(screen.data[s] - frame.data[f]) + Math.abs(screen.data[s + 1] - frame.data[f + 1]) +
            Math.abs(screen.data[s + 2] - frame.data[f + 2]);
          if (distance > 24) differing += 1;
        }
      }
      if (differing < best.differing) best = { index, differing };
      if (differing === 0) break;
    }
    return best;
  }, shot, frames);
}

function referenceFrames(seed, ticks) {
  const folder = path.join(work, `frames-seed-${seed}`);
  if (!fs.existsSync(folder)) {
    execFileSync(keldTool, ['play', sampleGame, '--seed', String(seed), '--ticks', String(ticks), '--every', '1',
      '--frames', folder], { stdio: 'ignore' });
  }
  return fs.readdirSync(folder).sort().map((name) => ({ tick: Number(name.slice(6, 12)),
    base64: fs.readFileSync(path.join(folder, name)).toString('base64') }));
}

// The CPU time of the browser and all its processes, in seconds.
function chromiumCpuSeconds(browserPid) {
  const parents = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch (error) {
      // a process that ended meanwhile
    }
  }
  let total = 0;
  for (const [pid, ticks] of times) {
    for (let p = pid; p > 1; p = parents.get(p) || 0) {
      if (p === browserPid) {
        total += ticks;
        break;
      }
    }
  }
  return total / 100; // clock ticks of the kernel's USER_HZ
}

// The ticks of the recording's events of these keys and kind, in order.
function recordingTicks(text, codes, kind) {
  return text.split('\n')
    .map((line) => line.split(' '))
    .filter((words) => words.length === 3 && words[1] === kind && codes.includes(Number(words[2])))
    .map((words) => Number(words[0]));
}

// Starts a game from the title, walks right and left by turns for walkSeconds (staying
// near the start, so that the level goes on), and measures the rate of ticks (from the
// recording's tick numbers against the wall clock) and the CPU used.
async function walk(browser, page, levelShot) {
  await startGame(page);
  if (levelShot) await canvasShot(page, levelShot);
  const pid = browser.process().pid;
  const cpuBefore = chromiumCpuSeconds(pid);
  const wallBefore = Date.now();
  const turns = Math.max(2, Math.round(walkSeconds / 1.5));
  for (let turn = 0; turn < turns; ++turn) {
    const key = turn % 2 === 0 ? 'ArrowRight' : 'ArrowLeft';
    const until = wallBefore + ((turn + 1) * walkSeconds * 1000) / turns;
    await page.keyboard.down(key);
    await sleep(until - Date.now());
    await page.keyboard.up(key);
  }
  const wall = (Date.now() - wallBefore) / 1000;
  const cpu = chromiumCpuSeconds(pid) - cpuBefore;
  return { wall, cpuShare: (100 * cpu) / wall };
}

// SDL's audio context runs (headless Chromium needs no click for it; a real browser takes
// the first click or key), and F11 puts the canvas into the browser's full screen and out.
async function soundAndFullScreen(page) {
  const audio = await page.evaluate(() => {
    const sdl = window.SDL3 || Module.SDL3;
    const context = sdl && sdl.audioContext;
    return context ? `${context.state} at ${context.sampleRate} Hz` : 'none';
  });
  check('the sound plays through an audio context', audio.startsWith('running at 44100'), audio);
  const fullScreen = () => page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : ''));
  await press(page, 'F11');
  await sleep(500);
  const on = await fullScreen();
  await press(page, 'F11');
  await sleep(500);
  const off = await fullScreen();
  check('F11 is the browser\'s full screen, on and off', on === 'screen' && off === '', `on: ${on || 'none'}, off: ${off || 'none'}`);
}

// The title reads the keys only once it has faded in, and Space only while it is down.
async function startGame(page) {
  await sleep(1500);
  await press(page, 'Space', 300);
  await sleep(4500); // the level's introduction (300 ticks) has gone, the level is on the screen
}

// Esc asks whether to quit only where the game reads its special keys (not during a
// death, for one): asked again until the program has ended.
async function quitGame(page) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await press(page, 'Escape');
    await sleep(600);
    await press(page, 'KeyY');
    for (let wait = 0; wait < 40; ++wait) {
      if ((await statusOf(page)) === 'ended') return;
      await sleep(50);
    }
  }
  throw new Error(`after Esc and Y five times #status still says "${await statusOf(page)}"`);
}

function replay(recording, extra = []) {
  return spawnSync(keldTool, ['play', sampleGame, '--replay', recording, ...extra], { encoding: 'utf8' });
}

async function sampleSession(renderer, keep) {
  const { browser, page, downloads } = await openBrowser(`sample-${renderer}`);
  const started = Date.now();
  await page.goto(`${siteUrl}?renderer=${renderer}`);
  await waitForStatus(page, isReady, 30, 'the first visit');
  const pageReady = elapsed(started);
  const clicked = Date.now();
  await page.click('#sample');
  await waitForStatus(page, isPlaying, 30, 'the sample game');
  const playing = elapsed(clicked);
  let pictureSeconds = '';
  for (let attempt = 0; attempt < 200 && !pictureSeconds; ++attempt) {
    const at = elapsed(clicked);
    if (await showsSomething(page, await canvasShot(page))) pictureSeconds = at;
  }
  const recordingPath = await page.evaluate(() => {
    const files = FS.readdir('/recordings').filter((name) => name.endsWith('.recording'));
    return '/recordings/' + files[0];
  });
  const header = (await readProgramFile(page, recordingPath)).toString();
  const seed = Number(/^seed (-?\d+)$/m.exec(header)[1]);
  const frames = referenceFrames(seed, 700);

  // The title: the first canvas that is one of keld-tool's frames.
  let title = { index: -1, differing: Infinity };
  for (let attempt = 0; attempt < 40 && title.differing > 0; ++attempt) {
    const shot = await canvasShot(page, keep ? path.join(keep, 'web-title.png') : '');
    title = await closestFrame(page, shot, frames.map((frame) => frame.base64));
  }
  if (renderer === 'software') {
    console.log(`  page ready ${pageReady} s after loading; the sample game playing ${playing} s after the click; ` +
      `the title's first picture on the canvas ${pictureSeconds} s after the click`);
  }
  check(`${renderer}: the title is keld-tool play's frame`, title.differing === 0,
    title.index < 0 ? 'no frame' : `tick ${frames[title.index].tick}, ${title.differing} of 64000 pixels differ`);

  const figures = await walk(browser, page, keep ? path.join(keep, `web-level-${renderer}.png`) : '');
  if (renderer === 'software') await soundAndFullScreen(page);
  await page.click('#save-screenshot');
  const screenshot = await waitForDownload(downloads, '.png', 10);
  check(`${renderer}: the screenshot button downloads a picture`, screenshot !== null, screenshot || 'none');
  if (keep && screenshot) fs.copyFileSync(screenshot, path.join(keep, 'web-screenshot-download.png'));
  await quitGame(page);
  await page.click('#save-recording');
  const recording = await waitForDownload(downloads, '.recording', 10);
  await browser.close();
  if (!check(`${renderer}: the recording button downloads the recording`, recording !== null)) return;
  if (keep) fs.copyFileSync(recording, path.join(keep, `web-${renderer}.recording`));

  const text = fs.readFileSync(recording, 'utf8');
  const walkKeys = [xt.right, xt.left];
  const first = recordingTicks(text, walkKeys, 'down')[0];
  const last = recordingTicks(text, walkKeys, 'up').at(-1);
  const rate = (last - first) / figures.wall;
  check(`${renderer}: ticks a second while walking`, Math.abs(rate / kTicksPerSecond - 1) <= 0.005,
    `${rate.toFixed(3)} (${last - first} ticks in ${figures.wall.toFixed(2)} s; 70.086 ± 0.5 %)`);
  console.log(`  ${renderer}: Chromium's processes used ${figures.cpuShare.toFixed(1)} % of a core while walking`);

  const played = replay(recording);
  const endLine = text.split('\n').find((line) => line.startsWith('end '));
  check(`${renderer}: the page's recording replays headless to its end line`, played.status === 0 && !!endLine,
    played.status === 0 ? endLine : played.stderr.trim());
  // The same session without the walk shows another picture where the walk ended: the
  // arrow key moved the hero.
  const withoutWalk = path.join(work, `${renderer}-without-walk.recording`);
  fs.writeFileSync(withoutWalk, text.split('\n').filter((line) => !/ (down|up) (75|77)$/.test(line)).join('\n'));
  const up = recordingTicks(text, [xt.right], 'up')[0];
  const frameAt = (file, name) => {
    const folder = path.join(work, `${renderer}-${name}`);
    replay(file, ['--frames', folder, '--every', String(up)]);
    return fs.readFileSync(path.join(folder, `frame-${String(up).padStart(6, '0')}.png`));
  };
  const moved = !frameAt(recording, 'walked').equals(frameAt(withoutWalk, 'stood'));
  check(`${renderer}: Space started a game and the arrow key moved the hero`,
    /^level [1-9]/m.test(played.stdout) && moved, `the picture at tick ${up} ${moved ? 'differs' : 'is the same'} without the walk`);
  return figures;
}

function gameFiles(change) {
  const folder = path.join(work, `game-${change}`);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.cpSync(sampleGame, folder, { recursive: true });
  if (change === 'missing') fs.rmSync(path.join(folder, 'LEVEL03.GW2'));
  if (change === 'damaged') fs.truncateSync(path.join(folder, 'VELT.EXE'), 1000);
  return fs.readdirSync(folder).map((name) => path.join(folder, name));
}

function checkMessage(change) {
  const result = spawnSync(keldTool, ['check-game', path.join(work, `game-${change}`)], { encoding: 'utf8' });
  return result.stdout.trim();
}

async function pickFiles(page, files) {
  const input = await page.$('input#game-files');
  await input.uploadFile(...files);
}

async function playersFiles(keep) {
  const { browser, page } = await openBrowser('players-files');
  const elsewhere = [];
  const origin = new URL(siteUrl).origin;
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:')) elsewhere.push(url);
  });
  await page.goto(siteUrl);
  await waitForStatus(page, isReady, 30, 'the first visit');
  const all = gameFiles('complete');
  await pickFiles(page, all);
  const status = await waitForStatus(page, isSettled, 30, 'the 18 files');
  check(`#game-files with the sample's ${all.length} files plays`, status === 'playing', status);
  for (const change of ['missing', 'damaged']) {
    const files = gameFiles(change);
    const expected = checkMessage(change);
    await pickFiles(page, files);
    await page.waitForNavigation({ waitUntil: 'load' });
    const shown = await waitForStatus(page, (s) => s.startsWith('This port needs'), 30, `one file ${change}`);
    check(`#game-files with one file ${change} shows the check's message`, shown.includes(expected),
      shown.split('\n').join(' | '));
    if (keep && change === 'missing') await page.screenshot({ path: path.join(keep, 'web-missing-file.png'), fullPage: true });
  }
  check('the page asks for nothing beyond the site\'s own files', elsewhere.length === 0, elsewhere.join(' '));
  await browser.close();
}

async function persistence() {
  const { browser, page } = await openBrowser('persistence');
  await page.goto(siteUrl);
  await waitForStatus(page, isReady, 30, 'the first visit');
  await page.click('#sample');
  await waitForStatus(page, isPlaying, 30, 'the sample game');
  await sleep(500);
  await press(page, 'F9');
  await sleep(500);
  const reloaded = Date.now();
  await page.reload();
  await waitForStatus(page, isPlaying, 30, 'the second visit');
  const again = elapsed(reloaded);
  const settings = (await readProgramFile(page, '/libsdl/KeldPort/KELD/keld.ini') || '').toString();
  check('F9 then a reload: keld.ini keeps square pixels', /^square_pixels=1$/m.test(settings), settings.trim().split('\n').join(' '));
  check('the second visit plays without picking the files again', true, `playing ${again} s after the reload`);

  // A record made and the tab reloaded as soon as the file is written. The points come
  // from the game's own testing aid (H held, F12), which acts only while a level is being
  // played: where the keys fell into the level's introduction or a death instead, the game
  // is ended and started again.
  const panelPath = '/libsdl/KeldPort/KELD/CTLPANEL.GW2';
  let record = -1;
  let games = 0;
  while (record < 1600 && games < 3) {
    games += 1;
    await startGame(page);
    await page.keyboard.down('KeyH');
    await press(page, 'F12');
    await page.keyboard.up('KeyH');
    await sleep(300);
    await press(page, 'F5');
    await sleep(300);
    await press(page, 'KeyY');
    for (let attempt = 0; attempt < 80 && record < 1600; ++attempt) {
      const panel = await readProgramFile(page, panelPath);
      if (panel && panel.length === 14) record = panel.readUInt32LE(10);
      if (record < 1600) await sleep(25);
    }
  }
  await page.reload();
  await waitForStatus(page, isPlaying, 30, 'the visit after the record');
  const panel = await readProgramFile(page, panelPath);
  const kept = panel ? panel.readUInt32LE(10) : -1;
  check('a high score made right before a reload survives it', record >= 1600 && kept === record,
    `made ${record} (in game ${games}), after the reload ${kept}`);
  await browser.close();
}

async function plainServer(keep) {
  const { browser, page } = await openBrowser('plain-server');
  await page.goto(plainUrl);
  await waitForStatus(page, isReady, 30, 'the first visit to the plain server');
  await page.click('#sample');
  const status = await waitForStatus(page, isSettled, 30, 'the sample game there');
  let shown = false;
  for (let attempt = 0; attempt < 100 && !shown; ++attempt) {
    shown = await showsSomething(page, await canvasShot(page, keep ? path.join(keep, 'web-plain-server.png') : ''));
  }
  const isolated = await page.evaluate(() => self.crossOriginIsolated);
  check('served by python3 -m http.server (no headers) the page plays', status === 'playing' && isolated && shown,
    `${status}; isolated by the service worker: ${isolated}; a picture on the canvas: ${shown}`);
  await browser.close();
}

(async () => {
  const keep = process.env.KELD_WEB_KEEP || '';
  if (keep) fs.mkdirSync(keep, { recursive: true });
  const cases = [
    () => sampleSession('software', keep),
    () => sampleSession('opengles2', keep),
    () => playersFiles(keep),
    () => persistence(),
    () => plainServer(keep),
  ];
  for (const run of cases) {
    try {
      await run();
    } catch (error) {
      check('a browser session', false, error.message);
    }
  }
  console.log(failures === 0 ? 'all browser checks passed' : `${failures} browser checks failed`);
  process.exit(failures === 0 ? 0 : 1);
})();
