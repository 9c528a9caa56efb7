// The web build's test (scripts/web.sh --test): the page in headless Chromium, driven in
// real time by puppeteer-core, against the desktop build.
//
//   1. A fresh browser profile: the page loads, a click starts it, and the main menu is
//      drawn as the desktop build draws it (its buttons and title where the desktop
//      build's off-screen screenshot has them). Start on a fresh save opens G-1.
//   2. Another fresh profile plays the G-1 playthrough (tests/app/green_run.txt) in the
//      page; the world hash it prints must be the desktop build's for the same script.
//   3. The same profile reloads the page: Start in the main menu now opens the green hub,
//      which the playthrough's save recorded, so the save survived the reload.
// Node runs the same program headless on the same script (same hash again) to compare
// its speed with the desktop build's. Sizes, load times and frame rates are printed.
//
// Environment: GRAVBALL_NATIVE (the desktop program, default build/gravball),
// GRAVBALL_SITE (default build-web/site), CHROMIUM (default: chromium on the PATH),
// PUPPETEER (the puppeteer-core folder).
"use strict";
const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const ROOT = path.resolve(__dirname, "../..");
const NATIVE = process.env.GRAVBALL_NATIVE || path.join(ROOT, "build/gravball");
const SITE = process.env.GRAVBALL_SITE || path.join(ROOT, "build-web/site");
const puppeteer = require(process.env.PUPPETEER || "puppeteer-core");

// The playthrough; its first lines name the command line it is played with.
const REPLAY = "green_run";
const REPLAY_HEAD = fs.readFileSync(path.join(ROOT, "tests/app", REPLAY + ".txt"), "utf8").slice(0, 2000);
const REPLAY_SCENE = /--scene (\S+)/.exec(REPLAY_HEAD)[1];
const REPLAY_FRAMES = Number(/--frames (\d+)/.exec(REPLAY_HEAD)[1]);
// The main menu is shot this many frames after the splash hands over to it, when it has
// come in and stands still.
const MENU_SETTLE_FRAMES = 140;
const VIEW = { width: 1280, height: 720 };

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on the PATH (set CHROMIUM)");
}

function nativeRun(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "gravball-web-native-"));
  const t0 = process.hrtime.bigint();
  const out = execFileSync(NATIVE, [...args, "--data-dir", data], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  fs.rmSync(data, { recursive: true, force: true });
  return { out, ms };
}

function hashOf(text) {
  const m = /world hash ([0-9a-f]{16})/.exec(text);
  return m ? m[1] : null;
}

// A PNG's pixels, for the 8-bit RGB and RGBA images that Chromium and SDL_image write.
function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString("latin1", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error("unsupported PNG");
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) px[(y * width + x) * 4 + k] = line[x * channels + k];
      px[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, px };
}

// The pixels of `img` within `tolerance` of the colour `rgb`, as a set of indices.
function mask(img, test) {
  const m = new Uint8Array(img.width * img.height);
  for (let i = 0; i < m.length; i++) m[i] = test(img.px[i * 4], img.px[i * 4 + 1], img.px[i * 4 + 2]) ? 1 : 0;
  return m;
}
function overlap(a, b) {
  let both = 0, either = 0;
  for (let i = 0; i < a.length; i++) {
    both += a[i] & b[i];
    either += a[i] | b[i];
  }
  return { iou: either ? both / either : 0, count: either };
}
const near = (r, g, b, [R, G, B], t) => Math.abs(r - R) <= t && Math.abs(g - G) <= t && Math.abs(b - B) <= t;
const buttonBlue = (r, g, b) => near(r, g, b, [0x2b, 0x4f, 0x86], 28);
const titleWhite = (r, g, b) => r > 200 && g > 200 && b > 200;

async function launch(profile) {
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--enable-unsafe-swiftshader", `--window-size=${VIEW.width},${VIEW.height}`];
  // Chromium refuses to start as root with its sandbox on; users' runs keep it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args,
    defaultViewport: VIEW });
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => gravball.state !== "loading", { timeout: 120000 });
  const state = await page.evaluate(() => gravball.state);
  if (state !== "ready") throw new Error("the page did not get ready: " + (await page.evaluate(() => gravball.error)));
  return { page, readyMs: Date.now() - t0 };
}

const frameCount = (page) => page.evaluate(() => Module._gravball_frame_count());
async function waitForFrame(page, frame, timeout) {
  await page.waitForFunction((f) => Module._gravball_frame_count() >= f, { timeout, polling: 50 }, frame);
}
async function waitForLine(page, pattern, timeout) {
  await page.waitForFunction((p) => gravball.output.some((l) => new RegExp(p).test(l)), { timeout, polling: 100 },
    pattern.source);
  return page.evaluate((p) => gravball.output.find((l) => new RegExp(p).test(l)), pattern.source);
}
// The scene of the game's first "Loading level: NAME" log line, or null.
async function firstLoad(page) {
  const line = await waitForLine(page, /Loading level: /, 20000).catch(() => null);
  const m = line && /Loading level: (.*)$/.exec(line);
  return m ? m[1] : null;
}
async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, 60));
  await page.keyboard.up(key);
  await new Promise((r) => setTimeout(r, 120));
}
// The main menu's Start, from the keyboard: the first arrow wakes the menu's controller
// navigation, which selects Start; Enter presses it.
async function pressStart(page) {
  await press(page, "ArrowDown");
  await press(page, "Enter");
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(__dirname, "serve.py"), SITE, "0", "--quiet"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.stdout.on("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error("the page's server stopped: " + code)));
  });
}

async function main() {
  const sizes = {};
  for (const f of ["gravball.wasm", "gravball.js", "gravball.data"])
    sizes[f] = zlib.gzipSync(fs.readFileSync(path.join(SITE, f)), { level: 9 }).length;
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log("gzipped: " + Object.entries(sizes).map(([f, n]) => `${f} ${(n / 1e6).toFixed(2)} MB`).join(", ") +
    `, together ${(total / 1e6).toFixed(2)} MB`);
  check("wasm, js and data under 3 MB gzipped together", total < 3e6, `${(total / 1e6).toFixed(2)} MB`);

  const scriptPath = path.join(ROOT, "tests/app", REPLAY + ".txt");
  const replayArgs = ["--headless", "--scene", REPLAY_SCENE, "--frames", String(REPLAY_FRAMES)];
  const native = nativeRun([...replayArgs, "--input", scriptPath]);
  const nativeHash = hashOf(native.out);
  check("the desktop build replays " + REPLAY, nativeHash !== null, nativeHash || native.out.slice(-200));

  // Node: the same program, the script from the page's data.
  const nodeRuns = [];
  let nodeHash = null;
  for (let i = 0; i < 3; i++) {
    const t0 = process.hrtime.bigint();
    const out = execFileSync(process.execPath, ["--no-experimental-fetch", path.join(SITE, "gravball.js"),
      ...replayArgs, "--input", `/replays/${REPLAY}.txt`], { cwd: SITE, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    nodeRuns.push(Number(process.hrtime.bigint() - t0) / 1e6);
    nodeHash = hashOf(out);
  }
  const nativeRuns = [native.ms];
  for (let i = 0; i < 2; i++) nativeRuns.push(nativeRun([...replayArgs, "--input", scriptPath]).ms);
  const best = (a) => Math.min(...a);
  check("node replays to the desktop build's world hash", nodeHash === nativeHash, `${nodeHash} vs ${nativeHash}`);
  console.log(`replay of ${REPLAY_FRAMES} frames headless: node ${best(nodeRuns).toFixed(0)} ms, desktop ` +
    `${best(nativeRuns).toFixed(0)} ms (best of 3, start included): node takes ` +
    `${(best(nodeRuns) / best(nativeRuns)).toFixed(1)}x as long`);

  // The frame at which the splash hands over to the main menu, as the desktop build has it.
  const splash = /loaded MainMenu at frame (\d+)/.exec(nativeRun(["--headless", "--scene", "Splash", "--frames", "1200"]).out);
  check("the desktop build's splash opens the main menu", splash !== null);
  const MENU_FRAME = Number(splash ? splash[1] : 279);
  const MENU_SHOT_FRAME = MENU_FRAME + MENU_SETTLE_FRAMES;
  const shotDir = fs.mkdtempSync(path.join(os.tmpdir(), "gravball-web-test-"));
  const nativeShot = path.join(shotDir, "menu-desktop.png");
  nativeRun(["--screenshot", nativeShot, "--scene", "Splash", "--frames", String(MENU_SHOT_FRAME),
    "--size", `${VIEW.width}x${VIEW.height}`]);

  const { server, url } = await serve();
  const profiles = [];
  const profile = () => {
    const p = fs.mkdtempSync(path.join(os.tmpdir(), "gravball-web-profile-"));
    profiles.push(p);
    return p;
  };
  try {
    // 1. The main menu, on a fresh profile.
    let browser = await launch(profile());
    try {
      const { page, readyMs } = await openPage(browser, url);
      const t0 = Date.now();
      await page.click("#start");
      await waitForFrame(page, MENU_FRAME, 60000);
      const menuMs = Date.now() - t0;
      console.log(`page load to ready ${readyMs} ms; click to main menu (frame ${MENU_FRAME}, after the splash) ` +
        `${menuMs} ms; together ${readyMs + menuMs} ms`);
      await waitForFrame(page, MENU_SHOT_FRAME, 60000);
      const webShot = path.join(shotDir, "menu-web.png");
      await page.screenshot({ path: webShot });
      const web = decodePng(fs.readFileSync(webShot));
      const desk = decodePng(fs.readFileSync(nativeShot));
      const buttons = overlap(mask(web, buttonBlue), mask(desk, buttonBlue));
      const title = overlap(mask(web, titleWhite), mask(desk, titleWhite));
      check("the main menu's buttons are where the desktop build draws them",
        buttons.iou > 0.9 && buttons.count > 5 * 300 * 40, `overlap ${buttons.iou.toFixed(3)} of ${buttons.count} px`);
      check("the main menu's white text is where the desktop build draws it", title.iou > 0.6 && title.count > 5000,
        `overlap ${title.iou.toFixed(3)} of ${title.count} px`);
      await pressStart(page);
      const opened = await firstLoad(page);
      check("Start on a fresh save opens G-1", opened === "G-1", opened || "no scene loaded");
    } finally {
      await browser.close();
    }

    // 2. The playthrough, then 3. the reload, on one profile.
    const kept = profile();
    browser = await launch(kept);
    try {
      const { page } = await openPage(browser,
        `${url}?replay=${REPLAY}&scene=${REPLAY_SCENE}&frames=${REPLAY_FRAMES}`);
      await page.click("#start");
      // The frame rate in G-1 (from frame 300 of the playthrough, for 5 s): game frames and
      // the browser's display frames.
      await waitForFrame(page, 300, 60000);
      const a = { t: Date.now(), f: await frameCount(page) };
      const displayFrames = await page.evaluate(() => new Promise((resolve) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => (performance.now() - t0 < 5000 ? (n++, requestAnimationFrame(tick)) : resolve(n));
        requestAnimationFrame(tick);
      }));
      const b = { t: Date.now(), f: await frameCount(page) };
      const fps = (1000 * (b.f - a.f)) / (b.t - a.t);
      console.log(`G-1 in the page: ${fps.toFixed(1)} game frames a second, ${(displayFrames / 5).toFixed(1)} ` +
        `display frames a second`);
      const line = await waitForLine(page, /^replayed /, 120000);
      check("the page replays " + REPLAY + " to the desktop build's world hash", hashOf(line) === nativeHash,
        `${hashOf(line)} vs ${nativeHash}`);
      // The hub's arrival saved; wait until that save is in the browser's storage.
      await page.waitForFunction(() => gravball.state === "ended" && gravball.persisted > 0, { timeout: 20000 });
      const saved = await page.evaluate(() => {
        const folder = "/libsdl/gravball/gravball/preferences";
        return FS.analyzePath(folder).exists ? new TextDecoder().decode(FS.readFile(folder)) : "";
      });
      check("the playthrough's save is in the page's data folder", saved.includes("gameSave1"));

      await page.goto(url);
      await page.waitForFunction(() => gravball.state === "ready", { timeout: 120000 });
      await page.click("#start");
      await waitForFrame(page, MENU_SHOT_FRAME, 60000);
      await pressStart(page);
      const opened = await firstLoad(page);
      check("after a reload, Start opens the hub that the save recorded", opened === REPLAY_SCENE,
        opened || "no scene loaded");
    } finally {
      await browser.close();
    }
  } finally {
    server.kill();
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  }
  console.log(`screenshots in ${shotDir}`);
}

main()
  .catch((e) => {
    failed++;
    console.log("FAIL " + (e && e.stack ? e.stack : e));
  })
  .finally(() => {
    console.log(`web: ${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });
