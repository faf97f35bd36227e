// The live scoreboard's pages in a real browser: Debian's chromium, headless, driven by
// puppeteer-core, against the real qrt701-console with qrt7-devsim as its device. One browser for
// every page; every wait is for a condition in the page or a line of the program, never a fixed
// sleep. Screenshots of the scoreboard (TV and phone) and the overlay go to the build's artifacts.
//
//   QRT701_CONSOLE=... QRT7_DEVSIM=... QRT701_ARTIFACTS=... node tests/web/browser.test.js
// Exit status 77 (skipped) without chromium or without puppeteer-core (npm ci in tests/web).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const net = require('node:net');
const { spawn, execFileSync } = require('node:child_process');

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' }).trim() || null;
    } catch (e) {
      // not there
    }
  }
  return null;
}

const chromium = findChromium();
let puppeteer = null;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  puppeteer = null;
}
if (!chromium || !puppeteer) {
  console.log(!chromium ? 'skipped: chromium is not installed (scripts/install-deps installs it)'
    : 'skipped: puppeteer-core is not installed (scripts/install-deps runs npm ci in tests/web)');
  process.exit(77);
}

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');

const consoleBin = process.env.QRT701_CONSOLE;
const devsimBin = process.env.QRT7_DEVSIM;
const artifacts = process.env.QRT701_ARTIFACTS || path.join(os.tmpdir(), 'qrt701-web-artifacts');
fs.mkdirSync(artifacts, { recursive: true });

const started = Date.now();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qrt701-web-'));
fs.chmodSync(work, 0o700);
const children = new Set();

// A child process whose standard output is read line by line.
function run(bin, args, env) {
  const child = spawn(bin, args, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe'] });
  children.add(child);
  child.lines = [];
  child.waiters = [];
  let rest = '';
  const take = (chunk) => {
    rest += chunk;
    let nl;
    while ((nl = rest.indexOf('\n')) >= 0) {
      const line = rest.slice(0, nl);
      rest = rest.slice(nl + 1);
      child.lines.push(line);
      child.waiters = child.waiters.filter((w) => !w(line));
    }
  };
  child.stdout.setEncoding('utf8').on('data', take);
  child.stderr.setEncoding('utf8').on('data', take);
  child.on('exit', () => children.delete(child));
  // The first line from now on that matches.
  child.waitFor = (re, ms = 10000) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no line ${re} in ${ms} ms:\n  | ` +
      child.lines.slice(-30).join('\n  | '))), ms);
    child.waiters.push((line) => {
      const m = line.match(re);
      if (!m) return false;
      clearTimeout(timer);
      resolve(m);
      return true;
    });
  });
  child.type = (line) => child.stdin.write(line + '\n');
  child.stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return child;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The console program with its own settings folder; every COM port points nowhere but COM5.
function startProgram(name, extraArgs, devicePath) {
  const home = path.join(work, name);
  fs.mkdirSync(home, { recursive: true, mode: 0o700 });
  const env = {
    XDG_CONFIG_HOME: path.join(home, 'config'),
    HOME: home,
    XDG_RUNTIME_DIR: home,
    QT_QPA_PLATFORM: 'offscreen',
    QRT701_SOUND_DIR: path.join(home, 'no-sounds'),
  };
  for (let com = 1; com <= 16; com++) env['QRT701_COM' + com] = path.join(home, 'missing-com' + com);
  if (devicePath) env.QRT701_COM5 = devicePath;
  const program = run(consoleBin, ['+c05', 'cd00', '-w', ...extraArgs], env);
  program.address = program.waitFor(/^Anzeige: (http\S+)/).then((m) => m[1]);
  return program;
}

let browser;
let device;
let port;
let program;

before(async () => {
  assert.ok(consoleBin && devsimBin, 'QRT701_CONSOLE and QRT7_DEVSIM name the programs');
  const link = path.join(work, 'device');
  device = run(devsimBin, ['--link', link]);
  await device.waitFor(/^\/dev\//, 5000);
  port = await freePort();
  program = startProgram('main', ['--http=' + port], link);
  await program.waitFor(/^nul /, 15000);
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--user-data-dir=' + path.join(work, 'browser')],
  });
});

after(async () => {
  if (browser) await browser.close();
  await Promise.all([...children].map((c) => c.stop()));
  fs.rmSync(work, { recursive: true, force: true });
  console.log(`browser tests took ${((Date.now() - started) / 1000).toFixed(1)} s`);
});

// A page in a background tab is not painted: it comes to the front for its picture.
async function shoot(page, name, options = {}) {
  await page.bringToFront();
  await page.screenshot({ path: path.join(artifacts, name), ...options });
}

async function openPage(url, viewport) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(url);
  return page;
}

// Waits for a condition in the page. Polled by time, not by animation frame: a page in a background
// tab gets no frames.
// On a timeout it tells what the page showed and what the program said last.
async function until(page, condition, arg, timeout = 15000) {
  try {
    return await page.waitForFunction(condition, { polling: 50, timeout }, arg);
  } catch (e) {
    const shown = await page.evaluate(() => {
      const el = document.getElementById('board') || document.getElementById('page');
      return el ? JSON.stringify(el.dataset) : document.body.innerText.slice(0, 200);
    }).catch(() => '(page gone)');
    throw new Error(`${e.message}: waiting for ${condition}\n  page: ${shown}\n  program:\n  | ` +
      (program ? program.lines.slice(-20).join('\n  | ') : ''));
  }
}

const connected = () => (document.getElementById('board') || document.getElementById('page')).dataset.connected === 'true';
const TV = { width: 1920, height: 1080 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

test('the scoreboard shows the time while the run goes on and the result after the stop', async () => {
  const url = await program.address;
  assert.equal(url, `http://127.0.0.1:${port}/`);
  const tv = await openPage(url, TV);
  const phone = await openPage(url, PHONE);
  await until(tv, connected);
  await until(phone, connected);

  program.type('text ANNA');
  device.type('button 4');
  await program.waitFor(/^fre /);
  device.type('a 3');
  await until(tv, () => document.getElementById('board').dataset.phase === 'run');
  // The TV page is still in a background tab, without animation frames: the new phase comes with
  // its time all the same, never with the time of the phase before.
  const atTheStart = await tv.$eval('#board', (b) => b.dataset.digits);
  assert.match(atTheStart, /^[ \d]{2}[ :][ \d]\d\.\d $/, `at the start: "${atTheStart}"`);
  await tv.bringToFront(); // the page in front gets its animation frames
  // While the run goes on, the page's own clock moves the time on: it changes several times and
  // never goes backwards, the hundredths dark as on the display.
  const samples = await tv.evaluate(() => new Promise((resolve) => {
    const board = document.getElementById('board');
    const seen = [];
    (function look() {
      const d = board.dataset.digits;
      if (seen[seen.length - 1] !== d) seen.push(d);
      if (seen.length >= 6) resolve(seen);
      else requestAnimationFrame(look);
    })();
  }));
  const values = samples.map((d) => parseFloat(d.replace(/\s/g, '').replace(':', '')));
  for (let i = 1; i < values.length; i++) assert.ok(values[i] >= values[i - 1], `backwards: ${samples}`);
  for (const d of samples) assert.match(d, /^[ \d]{2}[ :][ \d]\d\.\d $/, `as the display shows it: "${d}"`);
  await shoot(tv, 'web-scoreboard-tv-running.png');

  device.type('c 2');
  const split = (await program.waitFor(/^lap\s+(\S+)/))[1];
  device.type('b 7');
  const fin = await program.waitFor(/^fin\s+(\S+)/);
  const shown = fin[1];
  for (const page of [tv, phone]) {
    await until(page, (t) => {
      const board = document.getElementById('board');
      return board.dataset.phase === 'fin' && board.dataset.result === t;
    }, shown);
  }
  assert.equal(await tv.$eval('#result-text', (e) => e.textContent), 'ANNA');
  assert.deepEqual(await tv.$$eval('#result-splits li', (li) => li.map((e) => e.textContent)), ['ZwZ 1' + split]);
  assert.equal((await tv.$eval('#board', (e) => e.dataset.digits)).trim(), shown);
  await shoot(tv, 'web-scoreboard-tv.png');
  await shoot(phone, 'web-scoreboard-phone.png');
  assert.deepEqual([...tv.errors, ...phone.errors], []);
  await tv.close();
  await phone.close();
});

test('the overlay has a transparent background, and the results page lists the run', async () => {
  const url = await program.address;
  const overlay = await openPage(url + 'overlay?layout=result&scale=1.5', TV);
  await until(overlay, connected);
  await until(overlay, () => document.getElementById('board').dataset.result !== '');
  const look = await overlay.evaluate(() => ({
    html: getComputedStyle(document.documentElement).backgroundColor,
    body: getComputedStyle(document.body).backgroundColor,
    scale: getComputedStyle(document.documentElement).getPropertyValue('--scale').trim(),
    layout: document.getElementById('board').dataset.layout,
    resultShown: getComputedStyle(document.getElementById('result')).display !== 'none',
  }));
  assert.deepEqual(look, { html: 'rgba(0, 0, 0, 0)', body: 'rgba(0, 0, 0, 0)', scale: '1.5', layout: 'result',
    resultShown: true });
  await shoot(overlay, 'web-overlay.png', { omitBackground: true });

  const results = await openPage(url + 'results', { width: 1280, height: 720 });
  await until(results, () => document.getElementById('page').dataset.count === '1');
  const row = await results.$eval('#rows tr', (tr) => [...tr.cells].map((c) => c.textContent));
  assert.equal(row[1], 'ANNA');
  assert.equal(row[2], await overlay.$eval('#board', (e) => e.dataset.result));
  await shoot(results, 'web-results.png');
  assert.deepEqual([...overlay.errors, ...results.errors], []);
  await overlay.close();
  await results.close();
});

test('the page shows the lost connection and comes back by itself when the program restarts', async () => {
  const url = await program.address;
  const page = await openPage(url, TV);
  await until(page, connected);
  await program.stop();
  await until(page, () => !document.getElementById('offline').hidden &&
    document.getElementById('board').classList.contains('offline'));
  await shoot(page, 'web-scoreboard-offline.png');
  const back = Date.now();
  program = startProgram('main', ['--http=' + port], path.join(work, 'device'));
  assert.equal(await program.address, url, 'the same address after the restart');
  await until(page, connected);
  await until(page, () => document.getElementById('offline').hidden);
  console.log(`reconnected ${((Date.now() - back) / 1000).toFixed(1)} s after the restart began`);
  await page.close();
});

test('on the network a wrong token shows nothing, the right one shows the scoreboard', async () => {
  const lanPort = await freePort();
  // Open to the network, on the loopback address only (tests never listen elsewhere).
  const lan = startProgram('lan', ['--lan=127.0.0.1', '--http=' + lanPort], null);
  const url = await lan.address;
  const token = new URL(url).searchParams.get('token');
  assert.match(token, /^[0-9a-f]{32}$/);
  const base = `http://127.0.0.1:${lanPort}/`;
  const wrong = await openPage(base + '?token=0123456789abcdef0123456789abcdef', TV);
  const refused = await wrong.evaluate(async () => {
    const status = (await fetch('/api/status' + location.search)).status;
    const socket = await new Promise((resolve) => {
      const ws = new WebSocket('ws://' + location.host + '/api/live' + location.search);
      ws.onopen = () => resolve('open');
      ws.onerror = () => resolve('refused');
    });
    return { status, socket, board: document.getElementById('board') !== null, text: document.body.innerText };
  });
  assert.deepEqual(refused, { status: 403, socket: 'refused', board: false, text: '403 Zugriff verweigert\n' });
  const right = await openPage(url, PHONE);
  await until(right, connected);
  assert.deepEqual(right.errors, []);
  await wrong.close();
  await right.close();
  await lan.stop();
});
