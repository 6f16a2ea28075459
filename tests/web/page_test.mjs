// The page as a player meets it, in headless Chromium: real keys, clicks and drags, the panel,
// recordings downloaded and played, screenshots; the world it reaches held against the native
// runner fed the same input, by state hash and pixel by pixel.
//   node page_test.mjs SITE_DIR NATIVE_SIM NATIVE_GAME WORK_DIR
import { execFileSync, spawn } from "node:child_process";
import { appendFileSync, cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { stampSite } from "../../web/site.mjs";
import { decodePng } from "./png.mjs";
import { serve } from "./serve.mjs";
import puppeteer from "puppeteer-core";

const [site, nativeSim, nativeGame, work] = process.argv.slice(2).map((p) => resolve(p));
const kChromium = process.env.CHROMIUM || "/usr/bin/chromium";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
const server = await serve(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: kChromium,
  headless: true,
  args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
});

// A fresh page at `query`, its first frame drawn, its downloads going to a folder of its own; in
// the browser's own context on the tests' site, or in `where`'s (see ownSite).
async function openPage(name, query, viewport = { width: 1000, height: 700 },
                        where = { context: browser, origin }) {
  const page = await where.context.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const downloads = join(work, name);
  mkdirSync(downloads, { recursive: true });
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads,
                                                  browserContextId: where.context.id });
  await page.goto(`${where.origin}/${query}`, { waitUntil: "load" });
  await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
  return { page, errors, downloads };
}

// A copy of the site on an origin of its own, so that its service worker and caches are its own,
// visited from a browser context of its own, where no other case has been.
async function ownSite(name) {
  const dir = join(work, `${name}-site`);
  cpSync(site, dir, { recursive: true });
  const server = await serve(dir);
  const context = await browser.createBrowserContext();
  const stop = () => {
    server.closeAllConnections();
    server.close();
  };
  return { dir, server, stop, context, origin: `http://127.0.0.1:${server.address().port}` };
}

// Waits until the page's service worker has kept the site and answers the page's requests.
async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
}

// What a tap on an element of the page finds: its middle, whether it lies on the screen and is
// the topmost thing there.
async function tapSpot(page, selector) {
  return page.$eval(selector, (el) => {
    const r = el.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    const top = document.elementFromPoint(x, y);
    return { x, y, shown: r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth &&
                          r.bottom <= innerHeight && top !== null && el.contains(top) };
  });
}

// Fingers on the page's touch screen through the browser's own touch events: each put down,
// moved and lifted on its own while the others stay down, as several fingers at once.
async function fingers(page) {
  const cdp = await page.createCDPSession();
  const down = new Map();
  let next = 1;
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    async down({ x, y }) {
      const point = { x, y, id: next++ };
      down.set(point.id, point);
      await send("touchStart", [...down.values()]);
      return point.id;
    },
    async move(id, { x, y }) {
      Object.assign(down.get(id), { x, y });
      await send("touchMove", [...down.values()]);
    },
    async up(id) {
      const point = down.get(id);
      down.delete(id);
      await send("touchEnd", [point]);
    },
    async tap(spot) {
      await this.up(await this.down(spot));
    },
  };
}

// Where a control of the touch screen's is, checked to be on the screen and not covered.
async function touchControl(page, selector) {
  const spot = await tapSpot(page, selector);
  check(spot.shown, `${selector} cannot be reached`);
  return spot;
}

// A download matching `pattern`, once it is complete.
async function waitForFile(dir, pattern, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const hit = readdirSync(dir).find((f) => pattern.test(f) && !f.endsWith(".crdownload"));
    if (hit) return join(dir, hit);
    await sleep(50);
  }
  throw new Error(`no download matching ${pattern} in ${dir}`);
}

// Waits until the page has run `n` more passes.
async function passesGoBy(page, n) {
  const from = await page.evaluate(() => window.wreckhaul.passes());
  await page.waitForFunction((to) => window.wreckhaul.passes() >= to, {}, from + n);
}

// The canvas's pixels as RGB bytes.
async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById("view");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array((d.length / 4) * 3);
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
      rgb[j] = d[i];
      rgb[j + 1] = d[i + 1];
      rgb[j + 2] = d[i + 2];
    }
    let s = "";
    for (let i = 0; i < rgb.length; i += 0x8000) {
      s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    }
    return btoa(s);
  });
  return Buffer.from(b64, "base64");
}

// Where view pixel (x, y) is on the screen.
async function screenPoint(page, x, y) {
  return page.evaluate((x, y) => {
    const r = document.getElementById("view").getBoundingClientRect();
    return { x: r.left + ((x + 0.5) * r.width) / 800, y: r.top + ((y + 0.5) * r.height) / 600 };
  }, x, y);
}

// The native runner on a script: its standard output, or its failure.
function runNative(script, dir) {
  try {
    return { out: execFileSync(nativeSim, [script], { cwd: dir, encoding: "latin1" }), status: 0 };
  } catch (e) {
    return { out: e.stdout, err: e.stderr, status: e.status };
  }
}

function differingPixels(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  }
  return n;
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// A page's recording `text`, played by the native runner in `dir`: its lines as a script reach
// the page's `hash`, and as a recording every checkpoint is met.
function recordingMatchesNative(dir, text, hash) {
  const lines = text.split("\n");
  writeFileSync(join(dir, "script.sim"), lines.slice(1).join("\n") + "hash\n");
  const native = runNative("script.sim", dir);
  check(native.status === 0, `the native runner refused the page's recording: ${native.err}`);
  const nativeHash = native.out.trim().split("\n").pop();
  check(nativeHash === hash, `page hash ${hash}, native ${nativeHash}`);
  writeFileSync(join(dir, "replay.sim"), text);
  const replay = runNative("replay.sim", dir);
  check(replay.status === 0, `the recording left the native game: ${replay.err}`);
}

const cases = {
  // A recorded game played with real keys, clicks, the panel and the brush: the recording the page
  // downloads replays natively to the same checkpoints, the same hash and the same view.
  async played_game_matches_the_native_runner() {
    const { page, errors, downloads } = await openPage("played", "?seed=2026");
    await page.click("#record");
    await page.focus("#view");
    await page.keyboard.down("ArrowRight");
    await passesGoBy(page, 40);
    await page.keyboard.up("ArrowRight");
    await page.keyboard.press("2"); // the next weapon
    await page.keyboard.down("Space");
    await passesGoBy(page, 20);
    await page.keyboard.up("Space");
    await page.keyboard.press("Equal"); // ten rocks at random places
    await page.keyboard.press("p"); // the panel, and the world paused
    await page.waitForSelector("#panel:not([hidden])");
    const typelist = await page.$("select[data-field=typelist]");
    await typelist.focus();
    await page.keyboard.press("ArrowDown"); // the first type, as a player steps through the list
    await page.keyboard.press("ArrowDown");
    await page.click("input[data-field=number]", { clickCount: 3 });
    await page.keyboard.type("5");
    await page.click("input[data-field=rndxdis]");
    await page.keyboard.press("Tab");
    const spawn = await screenPoint(page, 600, 200);
    const field = await page.evaluate(() => window.wreckhaul.playfield()); // still while paused
    await page.mouse.click(spawn.x, spawn.y); // five rocks spawned
    await page.keyboard.press("p"); // hidden again, the world running
    await page.keyboard.press("F6"); // the brush
    const from = await screenPoint(page, 400, 300);
    const to = await screenPoint(page, 520, 360);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down({ button: "right" });
    await page.mouse.move(to.x, to.y, { steps: 6 });
    await page.mouse.up({ button: "right" });
    await page.keyboard.press("g");
    await passesGoBy(page, 30);
    const sounds = await page.evaluate(() => window.wreckhaul.soundsStarted());
    check(sounds > 0, "the shots made no sound");
    await page.evaluate(() => window.wreckhaul.pause());
    const hash = await page.evaluate(() => window.wreckhaul.hash());
    const passes = await page.evaluate(() => window.wreckhaul.passes());
    const canvas = await canvasRgb(page);
    await page.click("#record"); // stop: the recording downloads
    const file = await waitForFile(downloads, /^wreckhaul-recording-.*\.sim$/);
    const text = readFileSync(file, "latin1");
    // The press lands on the playfield where the pointer was: view pixel (600, 200) in twips.
    const click = `click ${600 * 15 - field.left} ${200 * 15 - field.top} 1`;
    check(text.split("\n").includes(click), `no '${click}' in the recording`);
    for (const word of ["keydown 39", "char 112", "select typelist", "text number 5",
                        "check rndxdis 1", "click ", "brush ", "char 103"]) {
      check(text.includes(word), `the recording holds no '${word}'`);
    }
    // A recording only plays; the same lines without its header are a test script, which may
    // end by asking the runner for the hash and the view.
    const lines = text.split("\n");
    check(lines[0].startsWith("wreckhaul-replay "), "the recording does not begin with its header");
    writeFileSync(join(downloads, "native.sim"),
                  lines.slice(1).join("\n") + "hash\nview native.png\n");
    const native = runNative("native.sim", downloads);
    check(native.status === 0, `the native runner refused the page's recording: ${native.err}`);
    const nativeHash = native.out.trim().split("\n").pop();
    check(nativeHash === hash, `page hash ${hash}, native ${nativeHash}`);
    const picture = decodePng(readFileSync(join(downloads, "native.png")));
    const differ = differingPixels(canvas, picture.rgb);
    check(differ === 0, `${differ} pixels of the canvas differ from the native view`);
    check(errors.length === 0, errors.join("; "));
    return `${passes} passes, ${sounds} sounds, hash ${hash}, 480000 pixels alike`;
  },

  // Each command says what it did in a note, the same words as the window's; a click with no type
  // chosen says why nothing came; a key typed into a panel box says which command it also ran.
  async commands_tell_what_they_did() {
    const { page, errors } = await openPage("notes", "?seed=31");
    const note = () => page.$eval("#note", (n) => n.textContent);
    const noteIs = async (pattern, what) => {
      await page.waitForFunction((p) => new RegExp(p).test(document.getElementById("note").textContent),
                                 { timeout: 5000 }, pattern.source).catch(() => {});
      check(pattern.test(await note()), `${what}: ${await note()}`);
    };
    await page.focus("#view");
    // = first: once every rock is fire they may all have burnt out before it comes.
    await page.keyboard.press("Equal");
    await noteIs(/^10 rocks added at random places, copying the first rock \([a-z ]+\)$/, "=");
    await page.keyboard.press("f");
    await noteIs(/^every rock is now fire \(\d+ rocks\); fire burns out$/, "f");
    await page.keyboard.press("e");
    await noteIs(/^\d+ rocks scattered$/, "e");
    const spot = await screenPoint(page, 600, 200);
    await page.mouse.click(spot.x, spot.y);
    await noteIs(/^choose a type in the palette or the Rocks panel \(p\) first$/, "a click of type 0");
    await page.keyboard.press("p");
    await page.waitForSelector("#panel:not([hidden])");
    await noteIs(/^paused: the Rocks panel is open \(p again runs on\)$/, "p");
    await page.click("input[data-field=number]", { clickCount: 3 });
    await page.keyboard.type("2");
    await noteIs(/^'2' typed in the panel also works as a key: weapon 1: bullet; paint: red$/,
                 "2 typed into #");
    check(errors.length === 0, errors.join("; "));
    return await note();
  },

  // A controller through the browser's Gamepad API (a pad the test holds) drives the game with the
  // keys the window's controller map gives, recorded like any keys; unplugged, it lets go.
  async gamepad_acts_as_the_keys() {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const pad = { index: 0, id: "test pad", mapping: "standard", connected: true,
                    axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = { pad, plugged: true };
      Object.defineProperty(Navigator.prototype, "getGamepads", {
        value: () => (window.testPad.plugged ? [pad] : []),
      });
    });
    const downloads = join(work, "pad");
    mkdirSync(downloads, { recursive: true });
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await page.goto(`${origin}/?seed=11&record`, { waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
    const set = (f) => page.evaluate(f);
    const steps = [
      () => { window.testPad.pad.buttons[0].pressed = true; }, // A: fire
      () => { window.testPad.pad.buttons[0].pressed = false; },
      () => { window.testPad.pad.axes[0] = -0.9; }, // the stick well over to the left
      () => { window.testPad.pad.axes[0] = -0.4; }, // nearly back: still held
      () => { window.testPad.pad.axes[0] = -0.2; },
      () => { window.testPad.pad.buttons[2].pressed = true; }, // X: the previous weapon
      () => { window.testPad.pad.buttons[2].pressed = false; },
      () => { window.testPad.pad.buttons[1].pressed = true; }, // B: the trigger, held...
      () => { window.testPad.plugged = false; }, // ...as the pad is unplugged
    ];
    for (const step of steps) {
      await set(step);
      await passesGoBy(page, 3); // the pad is read once a frame: every step is seen
    }
    await page.evaluate(() => window.wreckhaul.pause());
    const text = await page.evaluate(() => window.wreckhaul.recordingText());
    const keys = text.split("\n").filter((l) => /^(keydown|keyup|char) /.test(l));
    const expected = ["keydown 32", "keyup 32", "keydown 37", "keyup 37", "char 49",
                      "keydown 13", "keyup 13"];
    check(keys.join() === expected.join(), `the pad gave ${keys.join(", ")}`);
    writeFileSync(join(downloads, "pad.sim"), text);
    const native = runNative("pad.sim", downloads);
    check(native.status === 0, `the native runner refused the recording: ${native.err}`);
    return keys.join(", ");
  },

  // A recording of the desktop window, chosen through the page's file chooser, plays to its end
  // with every checkpoint met and waits there on its card (watched again to the same world, Esc
  // closing the card and not the game, P playing on from before the end), also when dropped,
  // rewound and played on at four times the pace; a changed one stops where it leaves the
  // recorded game; a script that is not a replay is refused and the game goes on untouched.
  async desktop_recording_plays_in_the_page() {
    const desktop = join(work, "desktop.sim");
    const game = spawn(nativeGame, ["--seed", "77", "--record", desktop], {
      env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" },
      stdio: "ignore",
    });
    await sleep(1500);
    game.kill("SIGTERM");
    await new Promise((r) => game.on("exit", r));
    const text = readFileSync(desktop, "latin1");
    check(/^checkpoint \d+ [0-9a-f]{16}$/m.test(text.trim().split("\n").pop()),
          "the desktop recording has no final checkpoint");
    const lines = text.split("\n");
    const clockAt = lines.findLastIndex((l) => l.startsWith("clock "));
    const drifted = lines.map((l, i) => (i === clockAt ? `clock ${Number(l.slice(6)) + 1}` : l));
    writeFileSync(join(work, "drifted.sim"), drifted.join("\n"));
    writeFileSync(join(work, "script.sim"), "wreckhaul-replay 1\nseed 5\npass 3\ndump\n");

    const { page, errors } = await openPage("desktop", "?seed=1");
    const note = () => page.$eval("#note", (n) => n.textContent);
    const chooser = await page.$("#open-file");
    await chooser.uploadFile(desktop);
    await page.waitForFunction(() => window.wreckhaul.replaying());
    await page.waitForFunction(() => !window.wreckhaul.replaying(), { timeout: 20000 });
    // At its end the replay waits on its card; watched again from it, it reaches the same world.
    const world = () => page.evaluate(() => ({ hash: window.wreckhaul.hash(),
                                               passes: window.wreckhaul.passes() }));
    check((await page.evaluate(() => window.wreckhaul.replayEnd())) === 1, "no card at the end");
    await page.waitForSelector("#end-card:not([hidden])");
    const ended = await world();
    await sleep(200);
    check(JSON.stringify(await world()) === JSON.stringify(ended), "the world ran under the card");
    await page.click("#end-card button[data-action=watchAgain]");
    await page.waitForFunction(() => window.wreckhaul.replaying());
    check(await page.$eval("#end-card", (c) => c.hidden), "the card stayed up in the replay");
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 1, { timeout: 20000 });
    const again = await world();
    check(JSON.stringify(again) === JSON.stringify(ended),
          `watched again: ${JSON.stringify(again)}, first ${JSON.stringify(ended)}`);
    // Esc closes the card, not the game, which is then the player's.
    await page.keyboard.press("Escape");
    check((await note()).startsWith("Replay over"), `the card closed: ${await note()}`);
    check(await page.$eval("#end-card", (c) => c.hidden), "Esc left the card up");
    await passesGoBy(page, 5);

    // Dropped on the page, a recording plays too.
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], "dropped.sim", { type: "text/plain" }));
      document.getElementById("frame").dispatchEvent(
        new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    await page.waitForFunction(() => window.wreckhaul.replaying());
    check((await note()).startsWith("Playing 'dropped.sim'"), `the dropped file: ${await note()}`);
    // Backspace runs the replay back with its recording; let go, and F8's four times the pace,
    // it plays on to its end, every checkpoint after the rewound stretch met again.
    await passesGoBy(page, 40);
    const ahead = await page.evaluate(() => window.wreckhaul.passes());
    await page.keyboard.down("Backspace");
    await page.waitForFunction((at) => window.wreckhaul.passes() <= at - 20, { timeout: 10000 }, ahead);
    await page.keyboard.up("Backspace");
    check(await page.evaluate(() => window.wreckhaul.replaying()), "the rewound replay stopped");
    await page.keyboard.press("F8");
    check((await note()).startsWith("Replay at four times"), `F8: ${await note()}`);
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 1, { timeout: 20000 });
    // P on the card: the game is the player's from a few seconds before the end.
    const end = await page.evaluate(() => window.wreckhaul.passes());
    await page.keyboard.press("p");
    check((await note()).startsWith("the game is yours from a moment before the replay's end"),
          `P on the card: ${await note()}`);
    const back = await page.evaluate(() => window.wreckhaul.passes());
    check(back < end && !(await page.evaluate(() => window.wreckhaul.replaying())),
          `P on the card: pass ${back} of ${end}`);
    check(await page.$eval("#panel", (p) => p.hidden), "the card's p reached the game");

    await chooser.uploadFile(join(work, "drifted.sim"));
    await page.waitForFunction(() => !window.wreckhaul.replaying(), { timeout: 20000 });
    check(/Replay stopped: drifted\.sim:\d+: the replay left the recorded game at pass \d+/
          .test(await note()), `the changed recording: ${await note()}`);

    await page.evaluate(() => window.wreckhaul.pause());
    const before = await page.evaluate(() => window.wreckhaul.hash());
    await chooser.uploadFile(join(work, "script.sim"));
    await page.waitForFunction(() => document.getElementById("note").textContent.startsWith("Not"));
    check(/^Not played: script\.sim:4: 'dump' cannot be in a replay/.test(await note()),
          `the script: ${await note()}`);
    check((await page.evaluate(() => window.wreckhaul.hash())) === before,
          "a refused file changed the game");
    check(errors.length === 0, errors.join("; "));
    return `${lines.filter((l) => l.startsWith("checkpoint")).length} checkpoints met`;
  },

  // The time machine as a player meets it in the page. Backspace held runs the world back through
  // the very worlds it went through, pass by pass, and play goes on from there; Ctrl+S downloads
  // the desktop's own save file, which the native runner loads to the page's world; a native save
  // opened in the page is the native world, and Ctrl+Z and Ctrl+Y step over the load; a picture
  // made in the browser becomes the level of a new game, the same world as the native runner's.
  async time_machine_crosses_over() {
    const { page, errors, downloads } = await openPage("time", "?seed=31");
    const jump = () => page.evaluate(() => window.wreckhaul.lastJump());
    const traced = () => page.evaluate(() => window.wreckhaul.trace().length);
    const tracedGrows = async (n) => {
      const to = (await traced()) + n;
      await page.waitForFunction((to) => window.wreckhaul.trace().length >= to, { timeout: 20000 }, to);
    };
    await page.evaluate(() => window.wreckhaul.startTrace());
    await page.focus("#view");
    await page.keyboard.press("d"); // darken
    await page.keyboard.press("Equal"); // ten rocks
    await page.keyboard.down("ArrowRight");
    await passesGoBy(page, 70);
    await page.keyboard.up("ArrowRight");
    await passesGoBy(page, 3); // the arrow let go in the world before it runs back
    await page.keyboard.down("Backspace");
    await page.waitForFunction(() => window.wreckhaul.rewinding());
    await tracedGrows(40);
    await page.keyboard.up("Backspace");
    await tracedGrows(20);
    const trace = await page.evaluate(() => window.wreckhaul.trace());
    const forward = new Map();
    let back = 0;
    let lowest = Infinity;
    for (let i = 0; i < trace.length; ++i) {
      const { passes, hash } = trace[i];
      if (i > 0 && passes < trace[i - 1].passes) {
        ++back;
        lowest = Math.min(lowest, passes);
        check(forward.get(passes) === hash, `rewound to pass ${passes}: ${hash}, not ${forward.get(passes)}`);
      } else if (back === 0) {
        forward.set(passes, hash);
      }
    }
    const last = trace[trace.length - 1].passes;
    check(back >= 30, `only ${back} passes went back`);
    check(last > lowest, `play did not go on after Backspace: pass ${last}`);

    // Ctrl+S: the save, held against the native runner.
    await page.evaluate(() => window.wreckhaul.pause());
    const held = await page.evaluate(() => window.wreckhaul.hash());
    await page.keyboard.down("Control");
    await page.keyboard.press("s");
    await page.keyboard.up("Control");
    const saved = await waitForFile(downloads, /^wreckhaul-save-.*\.png$/);
    const picture = decodePng(readFileSync(saved));
    check(picture.width === 800 && picture.height === 600, `the save is ${picture.width} x ${picture.height}`);
    writeFileSync(join(downloads, "load.sim"), `load ${saved}\nhash\n`);
    const loaded = runNative("load.sim", downloads);
    check(loaded.status === 0 && loaded.out.trim() === held,
          `the native runner loaded the page's save to ${loaded.out} ${loaded.err || ""}, not ${held}`);

    // A native save opened in the page, undone and redone.
    writeFileSync(join(downloads, "other.sim"), "seed 99\npass 80\nchar 'e'\npass 5\nhash\nsave other.png\n");
    const other = runNative("other.sim", downloads);
    check(other.status === 0, `the native runner: ${other.err}`);
    const otherHash = other.out.trim();
    const chooser = await page.$("#open-file");
    await chooser.uploadFile(join(downloads, "other.png"));
    await page.waitForFunction(() => (window.wreckhaul.lastJump() || {}).what === "load");
    let j = await jump();
    check(j.before === held && j.after === otherHash, `the load went from ${j.before} to ${j.after}`);
    await page.keyboard.down("Control");
    await page.keyboard.press("z");
    await page.waitForFunction(() => window.wreckhaul.lastJump().what === "undo");
    j = await jump();
    check(j.after === held, `undoing the load gave ${j.after}, not ${held}`);
    await page.keyboard.press("y");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => window.wreckhaul.lastJump().what === "redo");
    j = await jump();
    check(j.after === otherHash, `redoing the load gave ${j.after}, not ${otherHash}`);

    // A picture of the player's own, drawn and encoded by the browser, with open air where it is
    // transparent: a new game on it, as the native runner makes it.
    const b64 = await page.evaluate(async () => {
      const c = document.createElement("canvas");
      c.width = 640;
      c.height = 240;
      const g = c.getContext("2d");
      g.fillStyle = "rgb(120, 90, 60)";
      g.fillRect(0, 150, 640, 90);
      g.fillStyle = "rgb(255, 0, 0)";
      g.fillRect(200, 110, 80, 40);
      g.fillStyle = "rgb(0, 0, 255)";
      g.fillRect(400, 130, 60, 20);
      g.clearRect(300, 160, 40, 40); // a transparent hole: open air
      const blob = await new Promise((r) => c.toBlob(r, "image/png"));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = "";
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    });
    writeFileSync(join(downloads, "picture.png"), Buffer.from(b64, "base64"));
    await chooser.uploadFile(join(downloads, "picture.png"));
    await page.waitForFunction(() => window.wreckhaul.lastJump().what === "level");
    j = await jump();
    writeFileSync(join(downloads, "level.sim"),
                  "level picture.png\nhash\npoint 3600 1950\npoint 6450 2100\npoint 4800 2700\n" +
                  "point 9000 3000\npoint 12000 2000\n");
    const level = execFileSync(nativeSim, ["--seed", j.seed, "level.sim"], { cwd: downloads, encoding: "latin1" })
      .trim().split("\n");
    check(level[0] === j.after, `the page's level world ${j.after}, the native ${level[0]}`);
    // Red, blue, the transparent hole as open air, the ground, and black beyond the picture.
    check(level.slice(1).join() === "255,16711680,0,3955320,0", `the picture read back as ${level.slice(1)}`);
    await page.keyboard.down("Control");
    await page.keyboard.press("z");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => window.wreckhaul.lastJump().what === "undo");
    check((await jump()).after === otherHash, "undoing the new game did not give the loaded world back");
    check(errors.length === 0, errors.join("; "));
    return `${back} passes rewound exactly, saves both ways, undo and redo, a level of 640 x 240`;
  },

  // How a world was made, watched in the page: a native save's making plays from its beginning to
  // the very world the native runner saved, at four times the pace; a remix (a save opened,
  // changed and saved again) plays from the save it began from; F7 again goes straight to the end;
  // and the page's own save carries a making the native verifier plays to its world.
  async saves_show_how_they_were_made() {
    const { page, errors, downloads } = await openPage("making", "?seed=4");
    writeFileSync(join(downloads, "made.sim"),
                  "seed 12\npass 40\nkeydown 39\npass 30\nkeyup 39\nchar 'p'\nselect typelist 3\n" +
                  "text number 9\nclick 20000 3000\npass 10\nchar 'p'\nclick 30000 2500\nundo\n" +
                  "pass 700\nchar 'e'\npass 60\nrewind 20\npass 5\nhash\nsave first.png\n" +
                  "load first.png\nchar 'g'\nbrush 20000 3000 23000 3600 1\npass 50\nhash\n" +
                  "save remix.png\n");
    const native = runNative("made.sim", downloads);
    check(native.status === 0, `the native runner: ${native.err}`);
    const [firstHash, remixHash] = native.out.trim().split("\n");
    const note = () => page.$eval("#note", (n) => n.textContent);
    const world = () => page.evaluate(() => window.wreckhaul.hash());
    const chooser = await page.$("#open-file");

    // Held still, so the world watched is the save's own.
    await page.evaluate(() => window.wreckhaul.pause());
    await chooser.uploadFile(join(downloads, "first.png"));
    await page.waitForFunction(() => (window.wreckhaul.lastJump() || {}).what === "load");
    check((await world()) === firstHash, `the save opened as ${await world()}`);
    await page.click("#making");
    await page.waitForFunction(() => window.wreckhaul.replaying());
    await page.evaluate(() => window.wreckhaul.resume());
    check((await note()).startsWith("Watching how this world was made, from a new game from seed 12"),
          `watching: ${await note()}`);
    await page.focus("#view");
    await page.keyboard.press("F8");
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 1, { timeout: 30000 });
    check((await world()) === firstHash, `the making reached ${await world()}, not ${firstHash}`);
    await page.keyboard.press("Escape");

    await page.evaluate(() => window.wreckhaul.pause());
    await chooser.uploadFile(join(downloads, "remix.png"));
    await page.waitForFunction((h) => window.wreckhaul.hash() === h, {}, remixHash);
    await page.keyboard.press("F7");
    await page.waitForFunction(() => window.wreckhaul.replaying());
    await page.evaluate(() => window.wreckhaul.resume());
    check(/^Watching how this world was made, from a save opened, from the save [0-9a-f]{64}/
          .test(await note()), `the remix: ${await note()}`);
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 1, { timeout: 30000 });
    check((await world()) === remixHash, `the remix's making reached ${await world()}`);
    // Watched again, F7 while it plays: straight to its end.
    await page.click("#end-card button[data-action=watchAgain]");
    await page.waitForFunction(() => window.wreckhaul.replaying());
    await page.keyboard.press("F7");
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 1);
    check((await note()).startsWith("At the end of its making"), `F7 again: ${await note()}`);
    check((await world()) === remixHash, `its end is ${await world()}`);
    await page.keyboard.press("Escape");

    // Played on in the page and saved: the native verifier plays the page's making to its world.
    await page.keyboard.press("e");
    await passesGoBy(page, 30);
    await page.evaluate(() => window.wreckhaul.pause());
    await page.keyboard.down("Control");
    await page.keyboard.press("s");
    await page.keyboard.up("Control");
    const saved = await waitForFile(downloads, /^wreckhaul-save-.*\.png$/);
    let verified;
    try {
      verified = execFileSync(nativeSim, ["--verify", saved], { encoding: "latin1" });
    } catch (e) {
      throw new Error(`the page's save does not verify: ${e.stderr}`);
    }
    check(/its making leads to the saved world/.test(verified), verified);
    check(errors.length === 0, errors.join("; "));
    return verified.trim().replace(/^.*: its/, "its");
  },

  // A plain visit plays on from the world the last one left, as the window's autosave does:
  // reloaded (and so left), the page comes back to the very world; an address with a seed starts
  // afresh.
  async a_plain_visit_plays_on_from_the_last() {
    const { page, errors } = await openPage("keep", "");
    await passesGoBy(page, 20);
    await page.keyboard.press("d");
    await page.keyboard.press("Equal");
    await passesGoBy(page, 20);
    await page.evaluate(() => window.wreckhaul.pause());
    const left = await page.evaluate(() => window.wreckhaul.hash());
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && (window.wreckhaul.lastJump() || {}).what === "continue",
                               { timeout: 10000 });
    const j = await page.evaluate(() => window.wreckhaul.lastJump());
    check(j.after === left, `came back to ${j.after}, not ${left}`);
    const note = await page.$eval("#note", (n) => n.textContent);
    check(note.startsWith("Playing on from your last visit"), `the note: ${note}`);
    await page.goto(`${origin}/?seed=12`, { waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
    await sleep(300);
    check((await page.evaluate(() => window.wreckhaul.lastJump())) === null, "a seeded visit continued");
    check(errors.length === 0, errors.join("; "));
    return "the world left came back";
  },

  // F1 opens the help at its keys card over the view, the world waiting; F1 again turns the
  // reference's pages, each fitting the view, and closes the help after the last; a click closes
  // it from any page and the world runs on.
  async help_holds_the_world() {
    const { page, errors } = await openPage("help", "?seed=6");
    await page.keyboard.press("F1");
    await page.waitForSelector("#help:not([hidden])");
    const at = await page.evaluate(() => window.wreckhaul.passes());
    await sleep(400);
    check((await page.evaluate(() => window.wreckhaul.passes())) === at, "the world ran under the help");
    const shown = () => page.$eval("#help", (h) => {
      const pages = [...h.querySelectorAll(".help-page")].filter((p) => !p.hidden);
      return { count: pages.length, text: pages.length > 0 ? pages[0].innerText : "",
               fits: h.scrollHeight <= h.clientHeight };
    });
    const pages = [
      ["page 1 of 5", "Left / Right arrows", "click the world", "Backspace (held)", "Ctrl+S, Save",
       "The page's own"],
      ["page 2 of 5", "xdis, ydis", "how many rocks one click makes", "count, full and step by type"],
      ["page 3 of 5", "proxbomb", "comet", "reactor"],
      ["page 4 of 5", "10 nuke", "Rock commands", "Gamepad"],
      ["page 5 of 5", "leaving the page", "Open", "The page"],
    ];
    for (let i = 0; i < pages.length; ++i) {
      if (i > 0) await page.keyboard.press("F1");
      const s = await shown();
      check(s.count === 1, `${s.count} pages shown at once`);
      for (const words of pages[i]) check(s.text.includes(words), `page ${i + 1} lacks '${words}'`);
      check(s.fits, `page ${i + 1} does not fit the view`);
    }
    check((await page.evaluate(() => window.wreckhaul.passes())) === at, "the world ran while the pages turned");
    await page.keyboard.press("F1");
    await page.waitForSelector("#help", { hidden: true });
    await page.keyboard.press("F1");
    await page.keyboard.press("F1");
    check((await shown()).text.includes("page 2 of 5"), "F1 twice did not reach the second page");
    const p = await screenPoint(page, 400, 300);
    await page.mouse.click(p.x, p.y);
    await page.waitForSelector("#help", { hidden: true });
    await page.waitForFunction((at) => window.wreckhaul.passes() > at, { timeout: 5000 }, at);
    check(errors.length === 0, errors.join("; "));
    return "five pages, each fitting, turned by F1; closed by F1 and by a click";
  },

  // A first visit shows a card of five things to try over the view, in the game's own words, the
  // world running under it; the first key puts it away and still reaches the game, and a reload
  // does not show it again. A browser context of its own: no other case's visit came first.
  async first_visit_shows_the_card_once() {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const open = async () => {
      await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
      await sleep(300);
    };
    await page.goto(`${origin}/?seed=5`, { waitUntil: "load" });
    await open();
    const card = () => page.$eval("#welcome", (w) => ({ hidden: w.hidden, text: w.innerText,
                                                        steps: w.querySelectorAll("li").length }));
    let c = await card();
    check(!c.hidden, "no card on the first visit");
    check(c.steps === 5, `${c.steps} steps on the card`);
    for (const words of ["five things to try", "drive with the arrows, fire with Space",
                         "pick a rock in the palette beside the view, then click the world",
                         "hold Backspace to rewind", "F1 for the rest"]) {
      check(c.text.includes(words), `the card lacks '${words}'`);
    }
    check(await page.$eval("#hint", (h) => h.hidden), "the hint shows beside the card");
    await passesGoBy(page, 10); // the world runs under the card
    const status = () => page.$eval("#status", (s) => s.textContent);
    const before = await status();
    await page.keyboard.press("2"); // the next weapon
    await page.waitForFunction((b) => document.getElementById("status").textContent !== b,
                               { timeout: 5000 }, before);
    c = await card();
    check(c.hidden, "the card stayed after a key");
    const after = await status();
    await page.reload({ waitUntil: "load" });
    await open();
    c = await card();
    check(c.hidden, "the card came back after a reload");
    check(errors.length === 0, errors.join("; "));
    await context.close();
    return `shown, put away by a key (${before.split("  ·  ")[0]} -> ${after.split("  ·  ")[0]}), not shown again`;
  },

  // A recording whose game ended with Esc stops on its card just before that Esc: the game goes
  // on, waiting, and a click on the card's close button gives it to the player.
  async recorded_esc_ends_on_the_card() {
    const { page, errors } = await openPage("esc-replay", "?seed=9");
    const text = "wreckhaul-replay 1\nseed 5\npass 60\nwork\nkeydown 27\nchar 27\ntick\n";
    check(await page.evaluate((t) => window.wreckhaul.playText(t, "esc.sim"), text),
          "the recording did not play");
    await page.waitForFunction(() => window.wreckhaul.replayEnd() === 2, { timeout: 10000 });
    await page.waitForSelector("#end-card:not([hidden])");
    const title = await page.$eval("#end-card p", (p) => p.textContent);
    check(title.includes("Esc"), `the card: ${title}`);
    const at = await page.evaluate(() => window.wreckhaul.passes());
    check(at === 61, `the card at pass ${at}`);
    await page.click("#end-card button[data-action=closeEndCard]");
    check(await page.$eval("#end-card", (c) => c.hidden), "the card stayed up");
    await passesGoBy(page, 10);
    check(!(await page.$eval("#note", (n) => n.textContent)).startsWith("the game has ended"),
          "the recorded Esc ended the game");
    check(errors.length === 0, errors.join("; "));
    return `stopped at pass ${at}, closed, played on`;
  },

  // Esc ends the game as in the window: nothing runs any more, and Enter starts a new one.
  async esc_ends_the_game_and_enter_starts_another() {
    const { page, errors } = await openPage("esc", "?seed=8");
    await page.waitForFunction(() => window.wreckhaul.passes() >= 30);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.getElementById("note").textContent.startsWith(
      "the game has ended (Esc). Your world is kept: your next visit plays on from it."));
    const at = await page.evaluate(() => window.wreckhaul.passes());
    await sleep(300);
    check((await page.evaluate(() => window.wreckhaul.passes())) === at, "the ended game ran on");
    await page.keyboard.press("Enter");
    // A new game counts its passes from the start again.
    await page.waitForFunction((at) => {
      const n = window.wreckhaul.passes();
      return n > 0 && n < at;
    }, { timeout: 5000 }, at);
    const now = await page.evaluate(() => window.wreckhaul.passes());
    check(errors.length === 0, errors.join("; "));
    return `ended at pass ${at}, a new game at ${now}`;
  },

  // F12 downloads the view as a PNG, the same pixels as the canvas; with the panel shown, the
  // panel is in the picture at its place, in its grey face, and the rest is the view's.
  async screenshot_is_the_view() {
    const { page, errors, downloads } = await openPage("shot", "?seed=3");
    await page.keyboard.press("p"); // the panel shown, the world paused: the view holds still
    await page.waitForSelector("#panel:not([hidden])");
    await sleep(100);
    const view = await canvasRgb(page);
    await page.keyboard.press("F12");
    const panelFile = await waitForFile(downloads, /^wreckhaul-screenshot-.*\.png$/);
    const panelShot = decodePng(readFileSync(panelFile));
    rmSync(panelFile); // the next may come in the same second, under the same name
    let outside = 0;
    let face = 0;
    for (let y = 0; y < 600; ++y) {
      for (let x = 0; x < 800; ++x) {
        const i = (y * 800 + x) * 3;
        const same = panelShot.rgb.subarray(i, i + 3).equals(view.subarray(i, i + 3));
        const inPanel = x < 211 && y >= 44 && y < 233; // view pixels, the playfield at 0, 0
        if (!inPanel && !same) ++outside;
        if (inPanel && panelShot.rgb[i] === 0xd4 && panelShot.rgb[i + 1] === 0xd0) ++face;
      }
    }
    check(outside === 0, `${outside} pixels outside the panel differ from the view`);
    check(face > (211 * 189) / 2, `only ${face} pixels of the panel's face in the picture`);

    await page.keyboard.press("p");
    await page.waitForSelector("#panel", { hidden: true });
    await page.evaluate(() => window.wreckhaul.pause());
    const canvas = await canvasRgb(page);
    await page.keyboard.press("F12");
    const shot = decodePng(readFileSync(await waitForFile(downloads, /^wreckhaul-screenshot-.*\.png$/)));
    check(shot.width === 800 && shot.height === 600, `a ${shot.width} x ${shot.height} picture`);
    const differ = differingPixels(canvas, shot.rgb);
    check(differ === 0, `${differ} pixels of the screenshot differ from the canvas`);
    check(errors.length === 0, errors.join("; "));
    return `800 x 600, the canvas's pixels; with the panel, ${face} pixels of its face`;
  },

  // The view grows by whole factors with square pixels; F10 fills the page at the view's shape;
  // the panel rides on the playfield at its designed place and size; F11 goes fullscreen and back.
  async view_scales_sharp_and_the_panel_sits_as_designed() {
    const { page, errors } = await openPage("scale", "?seed=4&record", { width: 1700, height: 1300 });
    const rect = () => page.$eval("#view", (c) => {
      const r = c.getBoundingClientRect();
      return { w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering,
               drawnW: c.width, drawnH: c.height };
    });
    let r = await rect();
    check(r.w === 1600 && r.h === 1200, `whole factors: ${r.w} x ${r.h}`);
    check(r.rendering === "pixelated", `image-rendering ${r.rendering}`);
    await page.keyboard.press("F10");
    r = await rect();
    check(Math.abs(r.w / r.h - 4 / 3) < 0.01 && r.w > 1600, `filling: ${r.w} x ${r.h}`);
    // Drawn at the next whole factor above its size on the screen, then brought down smoothly.
    check(r.drawnW === 2400 && r.drawnH === 1800 && r.rendering === "auto",
          `filling drawn ${r.drawnW} x ${r.drawnH}, ${r.rendering}`);
    await page.keyboard.press("F10");
    r = await rect();
    check(r.drawnW === 800 && r.rendering === "pixelated", `whole factors again: ${r.drawnW}, ${r.rendering}`);
    await page.keyboard.press("p");
    await page.waitForSelector("#panel:not([hidden])");
    const placed = await page.evaluate(() => {
      const v = document.getElementById("view").getBoundingClientRect();
      const box = (sel) => {
        const b = document.querySelector(sel).getBoundingClientRect();
        return [b.left - v.left, b.top - v.top, b.width, b.height].map((n) => Math.round(n / 2));
      };
      return { panel: box("#panel"), xdis: box("input[data-field=xdis]"),
               number: box("input[data-field=number]") };
    });
    // Designed in twips: the panel at (0, 660) on the playfield, 3165 x 2835; xdis at (660, 1020)
    // and # at (2190, 1860) on the panel, 615 x 285; fifteen twips to the pixel.
    check(placed.panel.join() === "0,44,211,189", `panel at ${placed.panel}`);
    check(placed.xdis.join() === "44,112,41,19", `xdis at ${placed.xdis}`);
    check(placed.number.join() === "146,168,41,19", `# at ${placed.number}`);
    // A press at twice the size lands on the view pixel under it, whichever of its four.
    const field = await page.evaluate(() => window.wreckhaul.playfield());
    const v = await page.$eval("#view", (c) => c.getBoundingClientRect().toJSON());
    await page.mouse.click(v.left + 2 * 500 + 1.5, v.top + 2 * 400 + 1.5);
    await sleep(100);
    const text = await page.evaluate(() => window.wreckhaul.recordingText());
    const click = `click ${500 * 15 - field.left} ${400 * 15 - field.top} 1`;
    check(text.split("\n").includes(click), `no '${click}' in the recording`);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);
    check(errors.length === 0, errors.join("; "));
    return "2x at 1700 x 1300, fit fills, panel placed, fullscreen on and off";
  },

  // The canvas is given only the parts of the view that changed, and then shows just what putting
  // all of it shows: at the view's own size and drawn enlarged (filling the page), while the
  // world stands, runs, and scrolls as the vehicle drives. A world standing still puts nothing.
  async view_drawn_where_it_changed_is_the_whole_view() {
    const { page, errors } = await openPage("changed", "?seed=7", { width: 1300, height: 900 });
    const results = [];
    for (const filling of [false, true]) {
      if (filling) await page.keyboard.press("F10");
      const drawnW = await page.$eval("#view", (c) => c.width);
      check(drawnW === (filling ? 1600 : 800), `the canvas drawn ${drawnW} wide`);
      await page.evaluate(() => window.wreckhaul.resume());
      await page.focus("#view");
      const before = await page.evaluate(() => window.wreckhaul.viewPut());
      await passesGoBy(page, 40); // the world alone: its stream, skeets and plane
      const standing = await page.evaluate(() => window.wreckhaul.viewPut());
      const share = (standing.pixels - before.pixels) / (standing.frames - before.frames) / 480000;
      check(share < 0.25, `a standing world put ${(100 * share).toFixed(0)} % of the view a frame`);
      // The vehicle drives until the view has scrolled for a while with it.
      const from = await page.evaluate(() => window.wreckhaul.playfield().left);
      await page.keyboard.down("ArrowRight");
      await page.waitForFunction((from) => window.wreckhaul.playfield().left !== from,
                                 { timeout: 10000 }, from)
        .catch(() => check(false, "the view did not scroll as the vehicle drove"));
      await passesGoBy(page, 30);
      await page.keyboard.up("ArrowRight");
      await page.keyboard.press("Equal"); // ten rocks at random places
      await passesGoBy(page, 30);
      await page.evaluate(() => window.wreckhaul.pause());
      const drawn = await canvasRgb(page);
      await page.evaluate(() => window.wreckhaul.redrawView());
      const whole = await canvasRgb(page);
      const differ = differingPixels(drawn, whole);
      check(differ === 0, `${differ} pixels of the canvas differ from the whole view put anew`);
      const still = await page.evaluate(() => window.wreckhaul.viewPut());
      await sleep(200);
      const after = await page.evaluate(() => window.wreckhaul.viewPut());
      check(after.frames === still.frames, "a world held still put more of the view");
      results.push(`${filling ? "filling" : "1x"}: ${(100 * share).toFixed(1)} % a frame standing`);
    }
    await page.keyboard.press("F10"); // whole factors again, as the page keeps for the next visit
    check(errors.length === 0, errors.join("; "));
    return results.join(", ");
  },

  // A page out of sight runs no passes, as browsers expect of a game: the world waits, and a
  // recording simply has no passes for that time; back in sight the world goes on from where it
  // stood, with none made up, and the recording plays natively to the same world.
  async hidden_page_runs_no_passes() {
    const { page, errors, downloads } = await openPage("hidden", "?seed=8&record");
    await page.focus("#view");
    await page.keyboard.press("Equal");
    await passesGoBy(page, 30);
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "hidden");
    const hidden = await page.evaluate(() => window.wreckhaul.passes());
    await sleep(800);
    const still = await page.evaluate(() => window.wreckhaul.passes());
    check(still === hidden, `${still - hidden} passes ran out of sight`);
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === "visible");
    const back = await page.evaluate(() => window.wreckhaul.passes());
    await sleep(300);
    const soon = await page.evaluate(() => window.wreckhaul.passes());
    // About 19 passes in 300 ms: none made up for the time out of sight.
    check(soon > back && soon - back < 40, `${soon - back} passes in the first 300 ms back`);
    await other.close();
    await passesGoBy(page, 10);
    await page.evaluate(() => window.wreckhaul.pause());
    const hash = await page.evaluate(() => window.wreckhaul.hash());
    await page.click("#record");
    const text = readFileSync(await waitForFile(downloads, /^wreckhaul-recording-.*\.sim$/), "latin1");
    recordingMatchesNative(downloads, text, hash);
    check(errors.length === 0, errors.join("; "));
    return `${hidden} passes before, none while hidden for 800 ms, ${soon - back} in 300 ms back`;
  },

  // Far along the level, the palette beside the view chooses a recipe and a click on the world
  // spawns its batch, which is seen; the recording holds the choice as the panel's inputs and
  // replays natively to the same hash, and without its click the world looks otherwise.
  async palette_choice_spawns_what_it_names() {
    const { page, errors, downloads } = await openPage("palette", "?seed=77", { width: 1280, height: 800 });
    check(await page.$eval("#palette", (p) => !p.hidden && !p.classList.contains("drawer")),
          "the palette is not beside the view at 1280 x 800");
    await page.click("#record");
    await page.focus("#view");
    await page.keyboard.down("ArrowRight");
    await passesGoBy(page, 150);
    await page.keyboard.up("ArrowRight");
    const bombs = await page.$$eval("#palette button", (bs) =>
      bs.findIndex((b) => b.textContent === "handful of bombs"));
    check(bombs >= 0, "no handful of bombs in the palette");
    await page.click(`#palette button[data-entry="${bombs}"]`);
    await page.waitForFunction((k) =>
      document.querySelector(`#palette button[data-entry="${k}"]`).getAttribute("aria-pressed") === "true",
      { timeout: 5000 }, bombs);
    const summary = await page.$eval("#palette-summary", (p) => p.textContent);
    check(summary === "click the world to make:\n8 x bomb", `the palette says '${summary}'`);
    const spot = await screenPoint(page, 400, 120);
    await page.mouse.click(spot.x, spot.y);
    await passesGoBy(page, 90); // the bombs have landed and burst
    await page.evaluate(() => window.wreckhaul.pause());
    const hash = await page.evaluate(() => window.wreckhaul.hash());
    const canvas = await canvasRgb(page);
    await page.click("#record");
    const file = await waitForFile(downloads, /^wreckhaul-recording-.*\.sim$/);
    const lines = readFileSync(file, "latin1").split("\n");
    for (const word of ["select typelist 9", "text number 8", "check rndxdis 1"]) {
      check(lines.includes(word), `the recording holds no '${word}'`);
    }
    const body = lines.slice(1);
    writeFileSync(join(downloads, "with.sim"), body.join("\n") + "\nhash\n");
    const native = runNative("with.sim", downloads);
    check(native.status === 0, `the native runner refused the page's recording: ${native.err}`);
    const nativeHash = native.out.trim().split("\n").pop();
    check(nativeHash === hash, `page hash ${hash}, native ${nativeHash}`);
    const noClick = body.filter((l) => !l.startsWith("click ") && !l.startsWith("checkpoint "));
    writeFileSync(join(downloads, "without.sim"), noClick.join("\n") + "\nview without.png\n");
    check(runNative("without.sim", downloads).status === 0, "the native runner refused the game without its click");
    const differ = differingPixels(canvas, decodePng(readFileSync(join(downloads, "without.png"))).rgb);
    check(differ > 150, `only ${differ} pixels show the batch`);
    check(errors.length === 0, errors.join("; "));
    return `hash ${hash} as native; the batch changed ${differ} pixels`;
  },

  // A page too narrow to keep the palette beside the view keeps it in a drawer: the tab opens it
  // over the view, Esc closes it without ending the game, and a choice closes it.
  async palette_is_a_drawer_where_the_page_is_narrow() {
    const { page, errors } = await openPage("drawer", "?seed=5", { width: 900, height: 700 });
    const shown = () => page.$eval("#palette", (p) => !p.hidden);
    check(await page.$eval("#palette", (p) => p.classList.contains("drawer")), "no drawer at 900 wide");
    check(!(await shown()), "the drawer is open at start");
    const view = await page.$eval("#view", (c) => c.getBoundingClientRect().width);
    check(view === 800, `the view is ${view} wide with the drawer`);
    await page.click("#palette-tab");
    check(await shown(), "the tab did not open the drawer");
    await page.keyboard.press("Escape");
    check(!(await shown()), "Esc did not close the drawer");
    await passesGoBy(page, 5); // the game runs on: Esc did not end it
    await page.click("#palette-tab");
    await page.click("#palette button[data-entry=\"1\"]");
    check(!(await shown()), "a choice did not close the drawer");
    check(errors.length === 0, errors.join("; "));
    return "drawer opens, Esc and a choice close it, the game runs on";
  },

  // Once visited, the page plays with its site gone: the service worker keeps every file of it,
  // answers for the page at any of its addresses (?seed=N), and keeps nothing of a server's answers
  // (api/): asked for one offline, the page gets no answer.
  async page_plays_offline_once_visited() {
    const own = await ownSite("offline");
    mkdirSync(join(own.dir, "api"));
    writeFileSync(join(own.dir, "api", "x"), "the server's answer");
    const { page, errors } = await openPage("offline", "?seed=5", undefined, own);
    await controlled(page);
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const files = names.length === 1 ? await (await caches.open(names[0])).keys() : [];
      return { names, files: files.map((r) => new URL(r.url).pathname.slice(1)).sort() };
    });
    const served = readdirSync(site).filter((n) => n !== "sw.js").sort();
    check(kept.names.length === 1, `caches: ${kept.names.join(", ")}`);
    check(kept.files.join() === served.join(),
          `kept ${kept.files.join(", ")}; the site has ${served.join(", ")}`);
    const api = () => page.evaluate(() => fetch("api/x").then((r) => r.text(), () => "no answer"));
    check((await api()) === "the server's answer", "api/x online did not reach the server");
    own.stop();
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
    await passesGoBy(page, 30);
    check((await api()) === "no answer", "api/x was answered with the server gone");
    await page.goto(`${own.origin}/?seed=9`, { waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
    await passesGoBy(page, 30);
    const passes = await page.evaluate(() => window.wreckhaul.passes());
    check(errors.length === 0, errors.join("; "));
    await own.context.close();
    return `${kept.files.length} files kept; reloaded and at ?seed=9 with no server, ${passes} passes`;
  },

  // A new build served takes over whole. A site caught half-updated, a file not the one its worker
  // was stamped with, is not kept: the version in use stays. The whole new one is kept, the old
  // one deleted, the open page told, and a reload runs the new files.
  async a_new_version_takes_over_whole() {
    const own = await ownSite("update");
    const { page, errors } = await openPage("update", "?seed=5", undefined, own);
    await controlled(page);
    const cacheNames = () => page.evaluate(() => caches.keys());
    const [first] = await cacheNames();
    // The worker a check for a new version brought: "activated", "redundant" (its install
    // failed), or none when the site is unchanged (its news comes just after the check's answer).
    const update = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const found = new Promise((r) => registration.addEventListener("updatefound",
        () => r(registration.installing), { once: true }));
      await registration.update();
      const worker = await Promise.race([found, new Promise((r) => setTimeout(() => r(null), 2000))]);
      if (!worker) return "none";
      while (worker.state !== "activated" && worker.state !== "redundant") {
        await new Promise((r) => worker.addEventListener("statechange", r, { once: true }));
      }
      return worker.state;
    });
    check((await update()) === "none", "a new worker for an unchanged site");
    const style = join(own.dir, "style.css");
    appendFileSync(style, "\n#bar-note { letter-spacing: 0.01em; }\n");
    stampSite(own.dir);
    appendFileSync(style, "/* changed after the stamp */\n");
    const half = await update();
    check(half === "redundant", `the half-updated site's worker: ${half}`);
    check((await cacheNames()).join() === first, `after a failed update: ${await cacheNames()}`);
    const barNote = () => page.$eval("#bar-note", (n) => n.textContent);
    check((await barNote()) === "", `told of a version not kept: ${await barNote()}`);
    const version = stampSite(own.dir);
    const whole = await update();
    check(whole === "activated", `the new version's worker: ${whole}`);
    const now = await cacheNames();
    check(now.length === 1 && now[0] !== first && now[0].endsWith(version), `caches now: ${now}`);
    await page.waitForFunction(() => document.getElementById("bar-note").textContent !== "");
    check((await barNote()) === "a new version is ready: reload", `the bar says '${await barNote()}'`);
    const note = await page.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
    check(note === "a new version is ready: reload", `the note: '${note}'`);
    own.stop(); // the new version comes from the cache
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.wreckhaul && window.wreckhaul.firstFrameMs() >= 0);
    const css = await page.evaluate(() => fetch("style.css").then((r) => r.text()));
    check(css.endsWith("/* changed after the stamp */\n"), "the reload did not run the new files");
    check((await barNote()) === "", "the reloaded page was told again");
    check(errors.length === 0, errors.join("; "));
    await own.context.close();
    return `half-updated refused; ${first} -> ${now[0]}, told, reloaded to it`;
  },

  // The manifest installs the page: valid, named, fullscreen, in the page's colours, and every
  // icon it names served by the site at its stated size.
  async manifest_installs_the_page() {
    const { page, errors } = await openPage("manifest", "?seed=5");
    const cdp = await page.createCDPSession();
    const app = await cdp.send("Page.getAppManifest");
    check(app.errors.length === 0, `the manifest: ${app.errors.map((e) => e.message).join("; ")}`);
    const manifest = JSON.parse(app.data);
    check(manifest.name === "Wreckhaul", `named ${manifest.name}`);
    check(["fullscreen", "standalone"].includes(manifest.display), `display ${manifest.display}`);
    const colours = await page.evaluate(() => ({
      meta: document.querySelector('meta[name="theme-color"]').content,
      body: getComputedStyle(document.body).backgroundColor,
    }));
    check(manifest.theme_color === "#2b3440" && manifest.background_color === "#2b3440" &&
          colours.meta === "#2b3440" && colours.body === "rgb(43, 52, 64)",
          `colours ${manifest.theme_color}, ${manifest.background_color}, ${JSON.stringify(colours)}`);
    const sizes = [];
    for (const icon of manifest.icons) {
      const answer = await fetch(new URL(icon.src, app.url));
      check(answer.ok, `${icon.src}: ${answer.status}`);
      const type = answer.headers.get("content-type");
      check(type === icon.type, `${icon.src} served as ${type}`);
      const bytes = Buffer.from(await answer.arrayBuffer());
      if (icon.type === "image/png") {
        const png = decodePng(bytes);
        check(icon.sizes === `${png.width}x${png.height}`,
              `${icon.src} is ${png.width} x ${png.height}, not ${icon.sizes}`);
      } else {
        check(icon.sizes === "any" && bytes.toString("utf8").includes("<svg"), `${icon.src}: ${icon.sizes}`);
      }
      sizes.push(icon.sizes);
    }
    check(sizes.includes("512x512") && sizes.includes("192x192"), `icons of ${sizes.join(", ")}`);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0,
          `not installable: ${installabilityErrors.map((e) => e.errorId).join(", ")}`);
    check(errors.length === 0, errors.join("; "));
    return `icons ${sizes.join(", ")}; installable`;
  },

  // On a phone either way up and on a tablet: nothing scrolls the page sideways, the view fits the
  // screen (and follows it turned), every action of the bar is reached (folded into its menu where
  // the row does not fit) and does its work, the first visit's card and the notes read at their
  // own size, the help fits the width, a finger scrolls it and a tap closes it, and the palette is
  // reached. Screenshots of each are left in the work folder.
  async page_fits_phones_and_tablets() {
    const kPhone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    const screens = [
      { name: "phone-portrait", width: 390, height: 844, ...kPhone, folds: true },
      { name: "phone-landscape", width: 844, height: 390, ...kPhone, folds: false },
      { name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true,
        hasTouch: true, folds: false },
    ];
    // Each action of the bar, and how to see it done.
    const actions = [
      ["#new-game", (p) => p.waitForFunction(() => (window.wreckhaul.lastJump() || {}).what === "new game")],
      ["#record", async (p) => {
        await p.waitForFunction(() => document.getElementById("record").textContent === "Stop recording");
        await p.evaluate(() => window.wreckhaul.recordingText()); // stopped, no download
      }],
      ["#save", (p, downloads) => waitForFile(downloads, /^wreckhaul-save-.*\.png$/)],
      ["#screenshot", (p, downloads) => waitForFile(downloads, /^wreckhaul-screenshot-.*\.png$/)],
      ["#sound", (p) => p.waitForFunction(() => document.getElementById("sound").textContent === "Sound on")],
      ["#brush", (p) => p.waitForSelector("#brush[aria-pressed=true]")],
      ["#fit", (p) => p.waitForSelector("#fit[aria-pressed=true]")],
      ["#help-button", (p) => p.waitForSelector("#help:not([hidden])")],
    ];
    // Last, as headless Chromium's fingers no longer scroll after its fullscreen.
    const fullscreen = ["#fullscreen", async (p) => {
      await p.waitForFunction(() => document.fullscreenElement !== null);
      await p.evaluate(() => document.exitFullscreen());
      await p.waitForFunction(() => document.fullscreenElement === null);
    }];
    const said = [];
    for (const screen of screens) {
      const own = { context: await browser.createBrowserContext(), origin };
      const { page, errors, downloads } = await openPage(screen.name, "?seed=21", screen, own);
      const shot = (what) => page.screenshot({ path: join(work, `${screen.name}${what}.png`) });
      const fits = async (what) => {
        const f = await page.evaluate(() => {
          const v = document.getElementById("view").getBoundingClientRect();
          const bar = document.getElementById("bar").getBoundingClientRect();
          return { scroll: document.scrollingElement.scrollWidth, width: innerWidth, height: innerHeight,
                   view: [v.left, v.top, v.right, v.bottom].map(Math.round), bar: bar.bottom };
        });
        const [l, t, r, b] = f.view;
        check(f.scroll <= f.width,
              `${screen.name}${what}: the page scrolls sideways (${f.scroll} > ${f.width})`);
        check(l >= 0 && t >= f.bar - 1 && r <= f.width && b <= f.height &&
              Math.abs((r - l) / (b - t) - 4 / 3) < 0.02, `${screen.name}${what}: the view at ${f.view}`);
        return f;
      };
      const readable = async (selector) => {
        const r = await page.$eval(selector, (el) => {
          const box = el.getBoundingClientRect();
          const scale = document.getElementById("view").getBoundingClientRect().width / 800;
          const inStage = document.getElementById("stage").contains(el);
          return { px: parseFloat(getComputedStyle(el).fontSize) * (inStage ? scale : 1),
                   inside: box.left >= 0 && box.right <= innerWidth && box.top >= 0 &&
                           box.bottom <= innerHeight };
        });
        check(r.px >= 11 && r.inside,
              `${screen.name}: ${selector} at ${r.px.toFixed(1)} px, on the screen: ${r.inside}`);
      };
      await shot("");
      let f = await fits("");
      await readable("#welcome");
      // On a touch screen the card names the buttons by the view, not keys.
      const words = await page.$eval("#welcome", (w) => w.innerText);
      check(/a tap puts this card away/.test(words) && !/Space|Backspace/.test(words),
            `${screen.name}: the card says '${words}'`);
      const folded = await page.$eval("#bar", (b) => b.classList.contains("folded"));
      check(folded === screen.folds, `${screen.name}: the bar ${folded ? "folded" : "in a row"}`);
      if (folded) {
        // The open menu is closed by a tap on the world or by Esc, and neither reaches the game:
        // no rocks asked for, no game ended.
        const world = await screenPoint(page, 600, 200);
        await page.tap("#menu-button");
        await page.touchscreen.tap(world.x, world.y);
        await page.waitForSelector("#bar-actions", { hidden: true });
        await page.tap("#menu-button");
        await page.keyboard.press("Escape");
        await page.waitForSelector("#bar-actions", { hidden: true });
        await passesGoBy(page, 10);
        const note = await page.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
        check(note === "", `${screen.name}: the game heard a press that closed the menu: '${note}'`);
      }
      // An action of the bar reached from its row or its menu, tapped, and seen done.
      const use = async ([selector, done]) => {
        if (folded) {
          await page.tap("#menu-button");
          await page.waitForSelector("#bar-actions", { visible: true });
          if (selector === "#new-game") await shot("-menu");
        }
        const spot = await tapSpot(page, selector);
        check(spot.shown, `${screen.name}: ${selector} cannot be reached`);
        await page.touchscreen.tap(spot.x, spot.y);
        await done(page, downloads);
        if (folded) await page.waitForSelector("#bar-actions", { hidden: true });
        if (selector === "#sound") await readable("#note");
      };
      for (const action of actions) await use(action);
      await shot("-help");
      // Over the page where the view is shown smaller than its pixels, else over the view.
      const help = await page.$eval("#help", (h) => ({ over: h.classList.contains("over-page"),
        small: document.getElementById("view").getBoundingClientRect().width < 799.5,
        fitsWidth: h.scrollWidth <= h.clientWidth, left: h.getBoundingClientRect().left,
        right: h.getBoundingClientRect().right }));
      check(help.over === help.small && help.fitsWidth && help.left >= 0 && help.right <= f.width,
            `${screen.name}: the help ${JSON.stringify(help)}`);
      await readable("#help td");
      const middle = await tapSpot(page, "#help");
      await page.touchscreen.touchStart(middle.x, middle.y + 60);
      await page.touchscreen.touchMove(middle.x, middle.y - 60);
      await page.touchscreen.touchEnd();
      // Once it has come to rest (a tap on a page still gliding only stops it).
      await page.waitForFunction(() => {
        const h = document.getElementById("help");
        return h.scrollTop > 0 || h.scrollHeight <= h.clientHeight;
      }, { timeout: 3000 }).catch(() => {});
      for (let at = -1, now = 0; now !== at; await sleep(150)) {
        at = now;
        now = await page.$eval("#help", (h) => h.scrollTop);
      }
      const scroll = await page.$eval("#help", (h) => ({ shown: !h.hidden, top: h.scrollTop,
                                                        over: h.scrollHeight > h.clientHeight }));
      check(scroll.shown, `${screen.name}: a finger's drag closed the help`);
      check(scroll.top > 0 || !scroll.over, `${screen.name}: a finger's drag did not scroll the help`);
      await page.touchscreen.tap(middle.x, middle.y);
      await page.waitForSelector("#help", { hidden: true });
      // Open… opens the file chooser, from the bar or its menu.
      if (folded) await page.tap("#menu-button");
      const chooserSpot = await tapSpot(page, "#bar .file");
      check(chooserSpot.shown, `${screen.name}: Open… cannot be reached`);
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }),
                                           page.touchscreen.tap(chooserSpot.x, chooserSpot.y)]);
      await chooser.cancel();
      // The palette: beside the view, or its drawer opened by its tab, each entry on the screen.
      const docked = await page.$eval("#palette", (p) => !p.classList.contains("drawer"));
      if (!docked) await page.tap("#palette-tab");
      const entry = await tapSpot(page, '#palette button[data-entry="1"]');
      check(entry.shown, `${screen.name}: the palette's entries cannot be reached`);
      await page.touchscreen.tap(entry.x, entry.y);
      await page.waitForSelector('#palette button[data-entry="1"][aria-pressed=true]');
      await use(fullscreen);
      f = await fits(" after every action");
      if (screen.name === "phone-portrait") {
        // Turned on its side, the page follows.
        await page.setViewport({ ...screen, width: screen.height, height: screen.width });
        await page.waitForFunction((was) => {
          const r = document.getElementById("view").getBoundingClientRect();
          return r.width !== was && r.bottom <= innerHeight;
        }, { timeout: 5000 }, f.view[2] - f.view[0]);
        await fits(" turned");
        await shot("-turned");
      }
      check(errors.length === 0, errors.join("; "));
      said.push(`${screen.name} view ${f.view[2] - f.view[0]} wide${folded ? ", bar folded" : ""}`);
      await own.context.close();
    }
    return said.join("; ");
  },

  // On a phone held upright the touch controls stand under the view and play as the keys do:
  // a finger on fire fires for as long as it stays, two fingers drive and fire at once, one lifted
  // lets go of its key alone; the weapons, the aim, the trigger and a command by its name. The
  // recording holds just the keys' inputs, and the native runner fed it reaches the page's hash and
  // every checkpoint.
  async fingers_play_as_the_keys_do() {
    const { page, errors } = await openPage("touch-keys", "?seed=2026&record",
                                            { width: 390, height: 844, isMobile: true, hasTouch: true });
    const hand = await fingers(page);
    const fire = await touchControl(page, "#touch-fire");
    let held = await hand.down(fire);
    await passesGoBy(page, 20);
    await hand.up(held);
    await hand.tap(await touchControl(page, "#touch-weapon-after"));
    const drive = await hand.down(await touchControl(page, "#touch-drive-right"));
    await passesGoBy(page, 10);
    held = await hand.down(fire);
    await passesGoBy(page, 20);
    await hand.up(held); // fire lifted, still driving
    await passesGoBy(page, 10);
    await hand.up(drive);
    held = await hand.down(await touchControl(page, "#touch-aim-up"));
    await passesGoBy(page, 10);
    await hand.up(held);
    await hand.tap(await touchControl(page, "#touch-trigger"));
    for (const key of ["=", "e"]) {
      await hand.tap(await touchControl(page, "#touch-commands"));
      await hand.tap(await touchControl(page, `#touch-sheet button[data-key="${key}"]`));
      check(await page.$eval("#touch-sheet", (s) => s.hidden), `the commands stayed open after ${key}`);
    }
    await page.waitForFunction(() => /^\d+ rocks scattered$/.test(document.getElementById("note").textContent),
                               { timeout: 5000 }).catch(() => {});
    const note = await page.$eval("#note", (n) => n.textContent);
    check(/^\d+ rocks scattered$/.test(note), `the note after scatter: ${note}`);
    await passesGoBy(page, 5);
    await page.evaluate(() => window.wreckhaul.pause());
    const hash = await page.evaluate(() => window.wreckhaul.hash());
    const text = await page.evaluate(() => window.wreckhaul.recordingText());
    const lines = text.split("\n");
    const keys = lines.filter((l) => /^(keydown|keyup|char) /.test(l));
    const expected = ["keydown 32", "keyup 32", "char 50", "keydown 39", "keydown 32", "keyup 32",
                      "keyup 39", "keydown 188", "keyup 188", "keydown 13", "keyup 13", "char 61",
                      "char 101"];
    check(keys.join() === expected.join(), `the fingers gave ${keys.join(", ")}`);
    // Held for as long as the finger stayed: the passes between fire's key going down and up.
    const passOf = (i) => lines.slice(0, i).reduce((n, l) =>
      n + (l === "work" ? 1 : l.startsWith("pass ") ? Number(l.slice(5)) : 0), 0);
    const fired = passOf(lines.indexOf("keyup 32")) - passOf(lines.indexOf("keydown 32"));
    check(fired >= 15, `fire was held for ${fired} passes`);
    const dir = join(work, "touch-keys");
    recordingMatchesNative(dir, text, hash);
    check(errors.length === 0, errors.join("; "));
    return `${keys.length} keys and commands, fire held ${fired} passes, hash ${hash} as native`;
  },

  // On a phone on its side, fingers on the view: the panel set by taps (rows a finger can hit,
  // the Type list reached and chosen, # raising the keyboard), a tap spawning there, a drag in drop
  // mode dropping and a long press there standing for the right button, and a drag in brush mode
  // digging, then painting, under the finger. The recording holds each where the finger was and replays
  // natively to the page's hash; undo then gives back the world from before the stroke.
  async fingers_on_the_view_spawn_drop_and_paint() {
    const { page, errors } = await openPage("touch-view", "?seed=2026&record",
                                            { width: 844, height: 390, isMobile: true, hasTouch: true });
    const hand = await fingers(page);
    const field = await page.evaluate(() => window.wreckhaul.playfield());
    const onField = (x, y) => `${x * 15 - field.left} ${y * 15 - field.top}`;
    const drag = async (from, to, steps) => {
      const id = await hand.down(await screenPoint(page, ...from));
      for (let i = 1; i <= steps; ++i) {
        await hand.move(id, await screenPoint(page, from[0] + ((to[0] - from[0]) * i) / steps,
                                              from[1] + ((to[1] - from[1]) * i) / steps));
      }
      await hand.up(id);
    };
    await hand.tap(await touchControl(page, "#touch-panel"));
    await page.waitForSelector("#panel:not([hidden])");
    const panel = await page.evaluate(() => {
      const box = (sel) => document.querySelector(sel).getBoundingClientRect();
      const v = box("#view");
      const p = box("#panel");
      return { row: box("input[data-field=number]").height, inView: p.left >= v.left - 1 &&
               p.top >= v.top - 1 && p.right <= v.right + 1 && p.bottom <= v.bottom + 1 };
    });
    check(panel.row >= 30 && panel.inView, `the panel for fingers: ${JSON.stringify(panel)}`);
    const focused = (sel) => page.evaluate((s) => document.activeElement === document.querySelector(s), sel);
    await hand.tap(await touchControl(page, "select[data-field=typelist]"));
    check(await focused("select[data-field=typelist]"), "a tap did not reach the Type list");
    await page.select("select[data-field=typelist]", "solid"); // as the phone's list picks it
    await hand.tap(await touchControl(page, "input[data-field=number]"));
    check(await focused("input[data-field=number]"), "a tap on # gave it no keyboard");
    await page.$eval("input[data-field=number]", (el) => el.select());
    await page.keyboard.type("4");
    await hand.tap(await touchControl(page, "#touch-panel"));
    await page.waitForSelector("#panel", { hidden: true });
    await hand.tap(await screenPoint(page, 600, 150)); // spawn, the mode a page starts in
    await hand.tap(await touchControl(page, "#touch-mode-drop"));
    await drag([650, 80], [700, 120], 4);
    const still = await hand.down(await screenPoint(page, 520, 90));
    await sleep(700); // a long press: the right button
    await hand.move(still, await screenPoint(page, 540, 100));
    await hand.up(still);
    const brush = await touchControl(page, "#touch-mode-brush");
    await hand.tap(brush);
    await hand.tap(brush); // brush again: it digs
    const digs = await page.$eval("#touch-mode-brush", (b) => b.textContent);
    check(digs === "brush: dig", `the brush's button says '${digs}'`);
    await drag([250, 180], [290, 200], 3);
    await hand.tap(brush); // and paints again
    await drag([300, 250], [420, 310], 6);
    await passesGoBy(page, 1); // the stroke delivered, and seen before the world moves on it
    await page.evaluate(() => window.wreckhaul.pause());
    const hash = await page.evaluate(() => window.wreckhaul.hash());
    const canvas = await canvasRgb(page);
    let painted = 0; // in the ground's paint, the paint a game starts with
    for (let t = 0.1; t < 0.95; t += 0.1) {
      const i = (Math.round(250 + 60 * t) * 800 + Math.round(300 + 120 * t)) * 3;
      if (canvas[i] === 100 && canvas[i + 1] === 100 && canvas[i + 2] === 0) ++painted;
    }
    check(painted >= 8, `only ${painted} of 9 points under the finger's stroke are painted`);
    const text = await page.evaluate(() => window.wreckhaul.recordingText());
    const lines = text.split("\n");
    for (const line of ["select typelist 3", "text number 4", `click ${onField(600, 150)} 1`,
                        `mousedown 1 ${650 * 15} ${80 * 15}`, `mouseup 1 ${700 * 15} ${120 * 15}`,
                        `mousedown 2 ${520 * 15} ${90 * 15}`,
                        `brush ${onField(250, 180)} ${onField(250, 180)} 2`,
                        `brush ${onField(300, 250)} ${onField(300, 250)} 1`]) {
      check(lines.includes(line), `the recording holds no '${line}'`);
    }
    const dir = join(work, "touch-view");
    recordingMatchesNative(dir, text, hash);
    // Undo: the world as it was when the stroke began, which the runner reaches fed everything
    // up to the stroke's first line.
    const stroke = lines.indexOf(`brush ${onField(300, 250)} ${onField(300, 250)} 1`);
    writeFileSync(join(dir, "before.sim"), lines.slice(1, stroke).join("\n") + "\nhash\n");
    const before = runNative("before.sim", dir).out.trim().split("\n").pop();
    await hand.tap(await touchControl(page, "#touch-undo"));
    const jump = await page.evaluate(() => window.wreckhaul.lastJump());
    check(jump && jump.what === "undo" && jump.after === before,
          `undo gave ${JSON.stringify(jump)}, not the world before the stroke, ${before}`);
    check(errors.length === 0, errors.join("; "));
    return `${painted} of 9 painted under the stroke, hash ${hash} as native, undone to ${before}`;
  },

  // The touch controls on a phone and a tablet either way up: each a finger wide (44 CSS pixels
  // at least), on the screen, over none of the others, the view or the palette's tab, whose drawer
  // opens over them with its entries in reach. Screenshots of each are left in the work folder.
  // Held, rewind runs the world back until the finger lifts; undo, redo, save and open do what the
  // keys and the bar do; hidden, the controls leave a button that brings them back. A desktop
  // without a touch screen shows none of it.
  async touch_controls_fit_and_keep_time() {
    const own = { context: await browser.createBrowserContext(), origin };
    const said = [];
    let phone = null; // the phone upright, last, keeps its page (and the downloads' folder)
    for (const [width, height] of [[844, 390], [820, 1180], [1180, 820], [390, 844]]) {
      const name = `touch-${width}x${height}`;
      const { page, errors, downloads } = await openPage(name, "?seed=21",
                                                         { width, height, isMobile: true, hasTouch: true }, own);
      await page.screenshot({ path: join(work, `${name}.png`) });
      const seen = await page.evaluate(() => {
        const box = (el) => {
          const r = el.getBoundingClientRect();
          return { id: el.id, l: r.left, t: r.top, r: r.right, b: r.bottom };
        };
        const tab = document.getElementById("palette-tab");
        return { controls: [...document.querySelectorAll("#touch .touch-group button")].map(box),
                 view: box(document.getElementById("view")), tab: tab.hidden ? null : box(tab) };
      });
      const meet = (a, b) => a.l < b.r - 0.5 && b.l < a.r - 0.5 && a.t < b.b - 0.5 && b.t < a.b - 0.5;
      const size = (c) => `${Math.round(c.r - c.l)} x ${Math.round(c.b - c.t)}`;
      check(seen.controls.length === 19, `${name}: ${seen.controls.length} controls`);
      for (const c of [...seen.controls, ...(seen.tab ? [seen.tab] : [])]) {
        check(c.r - c.l >= 44 && c.b - c.t >= 44, `${name}: ${c.id} is ${size(c)}`);
        check(c.l >= 0 && c.t >= 0 && c.r <= width && c.b <= height, `${name}: ${c.id} runs off the screen`);
      }
      for (const [i, c] of seen.controls.entries()) {
        check(!meet(c, seen.view), `${name}: ${c.id} lies over the view`);
        check(!seen.tab || !meet(c, seen.tab), `${name}: ${c.id} lies over the palette's tab`);
        for (const d of seen.controls.slice(i + 1)) check(!meet(c, d), `${name}: ${c.id} over ${d.id}`);
      }
      if (seen.tab) {
        await page.tap("#palette-tab");
        const last = await page.$$eval("#palette button", (bs) => bs.length - 1);
        for (const k of [0, last]) {
          await page.$eval(`#palette button[data-entry="${k}"]`, (b) => b.scrollIntoView({ block: "center" }));
          await touchControl(page, `#palette button[data-entry="${k}"]`);
        }
        await page.tap("#palette-tab");
      }
      check(errors.length === 0, errors.join("; "));
      const least = Math.min(...seen.controls.map((c) => Math.min(c.r - c.l, c.b - c.t)));
      said.push(`${name}: palette ${seen.tab ? "in its drawer" : "beside"}, controls ${Math.floor(least)} px and more`);
      if (width === 390) phone = { page, downloads };
      else await page.close();
    }

    // Time, on the phone upright.
    const { page, downloads } = phone;
    const hand = await fingers(page);
    const jump = () => page.evaluate(() => window.wreckhaul.lastJump() || {});
    await hand.tap(await touchControl(page, "#touch-commands"));
    await hand.tap(await touchControl(page, '#touch-sheet button[data-key="="]'));
    await passesGoBy(page, 3);
    await hand.tap(await touchControl(page, "#touch-undo"));
    const undone = await jump();
    check(undone.what === "undo" && undone.after !== undone.before, `undo: ${JSON.stringify(undone)}`);
    await hand.tap(await touchControl(page, "#touch-redo"));
    const redone = await jump();
    check(redone.what === "redo" && redone.after === undone.before, `redo: ${JSON.stringify(redone)}`);
    await passesGoBy(page, 60);
    const ahead = await page.evaluate(() => window.wreckhaul.passes());
    const rewind = await hand.down(await touchControl(page, "#touch-rewind"));
    await page.waitForFunction((at) => window.wreckhaul.rewinding() && window.wreckhaul.passes() <= at - 20,
                               { timeout: 10000 }, ahead);
    await hand.up(rewind);
    await page.waitForFunction(() => !window.wreckhaul.rewinding(), { timeout: 5000 });
    const back = await page.evaluate(() => window.wreckhaul.passes());
    await page.waitForFunction((at) => window.wreckhaul.passes() > at, { timeout: 5000 }, back);
    await hand.tap(await touchControl(page, "#touch-save"));
    await waitForFile(downloads, /^wreckhaul-save-.*\.png$/);
    const open = await touchControl(page, "#touch-open");
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), hand.tap(open)]);
    await chooser.cancel();
    // A finger's drag scrolls the palette's drawer, and nothing else: over the controls and the
    // view the page neither scrolls nor zooms.
    const swipe = async (spot) => {
      const id = await hand.down(spot);
      for (let i = 1; i <= 10; ++i) {
        await hand.move(id, { x: spot.x, y: spot.y - 20 * i });
        await sleep(16);
      }
      await hand.up(id);
      await sleep(300);
      return page.evaluate(() => ({ palette: document.getElementById("palette").scrollTop,
                                    page: document.scrollingElement.scrollTop + visualViewport.offsetTop,
                                    zoom: visualViewport.scale }));
    };
    for (const selector of ["#touch-aim-up", "#view"]) {
      const moved = await swipe(await tapSpot(page, selector));
      check(moved.page === 0 && moved.zoom === 1, `a drag on ${selector} moved the page: ${JSON.stringify(moved)}`);
    }
    await page.tap("#palette-tab");
    const scrolled = await swipe(await touchControl(page, '#palette button[data-entry="20"]'));
    check(scrolled.palette > 0 && scrolled.page === 0, `a drag on the drawer: ${JSON.stringify(scrolled)}`);
    await page.tap("#palette-tab");
    await hand.tap(await touchControl(page, "#touch-hide"));
    check(await page.$eval("#touch", (t) => t.hidden), "hide left the controls");
    await hand.tap(await touchControl(page, "#touch-show"));
    check(await page.$eval("#touch", (t) => !t.hidden), "the button did not bring the controls back");
    await own.context.close();

    const desktop = await openPage("touch-desktop", "?seed=21");
    check(await desktop.page.$eval("#touch", (t) => t.hidden) &&
          await desktop.page.$eval("#touch-show", (t) => t.hidden), "touch controls on a desktop");
    await desktop.page.close();
    return `${said.join("; ")}; rewound ${ahead} -> ${back}`;
  },
};

let failed = 0;
const started = Date.now();
// PAGE_TEST=NAME runs only the cases whose names hold NAME.
const chosen = Object.entries(cases).filter(([name]) => name.includes(process.env.PAGE_TEST || ""));
for (const [name, run] of chosen) {
  const t0 = Date.now();
  try {
    const said = await run();
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${said}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s): ${e.message}`);
  }
}
await browser.close();
server.close();
console.log(`page: ${chosen.length - failed} of ${chosen.length} passed ` +
            `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
process.exit(failed === 0 ? 0 : 1);
