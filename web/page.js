// The page's front end: paces the passes through the game's driver, draws the view, and holds
// the parts that turn the browser's keys, pointer and gamepads into the game's inputs (controls;
// fingers: touch), place the view (placement), and keep worlds and files (worlds).
import { Controls } from "./controls.js";
import { EndCard } from "./endcard.js";
import { Gamepads } from "./gamepads.js";
import { Overlays } from "./overlays.js";
import { Palette } from "./palette.js";
import { PanelView } from "./panel.js";
import { Placement } from "./placement.js";
import { Pointer } from "./pointer.js";
import { Sound } from "./sound.js";
import { Touch } from "./touch.js";
import { Welcome } from "./welcome.js";
import { Worlds } from "./worlds.js";

const kPassMs = 16; // one pass of the game's loop: 62.5 passes a second
const kMaxPassesPerFrame = 4; // a page held up longer than this does not make up the passes
const kViewW = 800;
const kViewH = 600;
const kVolume = 80; // percent, as the window's default
const kSettingsKey = "wreckhaul.settings"; // the page's choices kept in the browser for the next visit

export class Page {
  constructor(wasm) {
    this.w = wasm;
    this.canvas = document.getElementById("view");
    // Desynchronized: what is put on the canvas goes to the screen without waiting for the page's
    // next paint, which also spares the page's thread the canvas's copy at every frame.
    this.context = this.canvas.getContext("2d", { alpha: false, desynchronized: true });
    this.image = null; // the view's bytes in the module, as a picture for the canvas
    this.imageAt = 0;
    // The view at its own size, for drawing it enlarged (see Placement) and for screenshots.
    this.source = document.createElement("canvas");
    this.source.width = kViewW;
    this.source.height = kViewH;
    this.sourceContext = this.source.getContext("2d", { alpha: false });
    this.enlarged = false;
    this.viewLost = true; // the canvas holds none of the view: the next drawing puts all of it
    this.viewPut = { frames: 0, pixels: 0 }; // how much of the view went to the canvas, and when
    this.started = false;
    this.queue = []; // the inputs since the last event step, in the order they came
    this.next = 0; // when the next pass is due (performance.now)
    this.running = true;
    this.held = false; // held still from the console (see api): no passes until resumed
    this.help = 0; // the help's page shown, from 1 (its keys card); 0 while closed
    this.brush = false;
    this.fit = false;
    this.muted = false;
    this.mouse = new Pointer(this);
    this.panel = new PanelView(this);
    this.palette = new Palette(this);
    this.overlays = new Overlays(this);
    this.endCard = new EndCard(this);
    this.welcome = new Welcome(this);
    this.pads = new Gamepads(this);
    this.sound = new Sound(this);
    this.touch = new Touch(this);
    this.touchShown = null; // the touch controls shown (true) or not, or as the screen is (null)
    this.placement = new Placement(this);
    this.worlds = new Worlds(this);
    this.controls = new Controls(this);
    this.firstFrameMs = -1;
    this.pointer = null; // the view pixel under the pointer, while it is over the view
    this.trace = null; // while traced: the pass count and hash after every pass, forward or back
  }

  // The choices kept from the last visit: sound off, the status line, filling the page, the touch
  // controls.
  loadSettings() {
    let kept = {};
    try {
      kept = JSON.parse(localStorage.getItem(kSettingsKey) || "{}") || {};
    } catch {
      kept = {}; // storage refused or holding something else: the defaults
    }
    this.muted = kept.muted === true;
    this.overlays.status = kept.status !== false;
    this.fit = kept.fit === true;
    this.touchShown = typeof kept.touch === "boolean" ? kept.touch : null;
    const params = new URLSearchParams(location.search);
    const volume = Number(params.get("volume"));
    this.volume = params.has("volume") && Number.isInteger(volume) && volume >= 0 && volume <= 100
                ? volume : kVolume;
    if (params.has("mute")) this.muted = true;
  }

  keepSettings() {
    try {
      localStorage.setItem(kSettingsKey,
        JSON.stringify({ muted: this.muted, status: this.overlays.status, fit: this.fit,
                         touch: this.touchShown }));
    } catch {
      // storage refused (a private window, say): the choices last for this visit
    }
  }

  str(ptr) {
    return this.w.UTF8ToString(ptr);
  }
  withString(s, f) {
    const n = this.w.lengthBytesUTF8(s) + 1;
    const p = this.w._malloc(n);
    this.w.stringToUTF8(s, p, n);
    try {
      return f(p);
    } finally {
      this.w._free(p);
    }
  }
  // Runs f(pointer, length) over a copy of the bytes in the module's memory.
  withBytes(bytes, f) {
    const p = this.w._malloc(Math.max(1, bytes.length));
    this.w.HEAPU8.set(bytes, p);
    try {
      return f(p, bytes.length);
    } finally {
      this.w._free(p);
    }
  }

  restartClock() {
    this.next = performance.now();
  }

  clock() {
    return Math.floor(performance.now()) >>> 0;
  }

  // What the game has to tell the player, as notes.
  showNews() {
    const news = this.str(this.w._wh_news());
    for (const line of news.split("\n")) {
      if (line !== "") this.overlays.showNote(line);
    }
  }

  // One pass as the window runs it: its work (or a pass back, or the replay's), then the event
  // step: the clock read, the inputs that came since the last one, the timer's tick, the sounds.
  pass() {
    const w = this.w;
    const began = performance.now();
    w._wh_work(this.clock(), this.help ? 1 : 0);
    w._wh_events(this.clock());
    const inputs = this.queue;
    this.queue = [];
    for (const input of inputs) input.run();
    w._wh_tick();
    w._wh_sound_hear();
    this.showNews();
    if (w._wh_ended()) this.gameEnded();
    this.overlays.measure(performance.now() - began);
    if (this.trace) this.trace.push({ passes: w._wh_passes(), hash: this.worlds.hash() });
  }

  gameEnded() {
    if (this.running) {
      this.running = false;
      this.worlds.finishRecording();
      // As the window says on ending: where the world went, and how to play on from it.
      const kept = this.worlds.keep() ? " Your world is kept: your next visit plays on from it." : "";
      this.overlays.showNote(`the game has ended (Esc).${kept} Enter, or a click on the view, starts ` +
                             "a new game.", true);
    }
  }

  // The view: only what changed since the canvas last had it (all of it once the canvas was made
  // anew, which clears it), copied out of the module and put on the canvas rectangle by
  // rectangle; nothing at all while the world stands still.
  drawView() {
    const w = this.w;
    const n = w._wh_view_changes();
    if (n === 0 && !this.viewLost) return;
    // The module's own bytes as the picture put on the canvas, no copy made; looked at anew when
    // its memory grew (which leaves the old view of it empty).
    const view = w._wh_view();
    if (!this.image || this.image.data.buffer !== w.HEAPU8.buffer || this.imageAt !== view) {
      this.image = new ImageData(new Uint8ClampedArray(w.HEAPU8.buffer, view, kViewW * kViewH * 4),
                                 kViewW, kViewH);
      this.imageAt = view;
    }
    const changed = new Int32Array(w.HEAPU8.buffer, w._wh_view_changed(), 4 * n);
    const rects = this.viewLost ? [0, 0, kViewW, kViewH] : changed;
    this.viewLost = false;
    const k = this.canvas.width / kViewW;
    ++this.viewPut.frames;
    for (let i = 0; i < rects.length; i += 4) {
      const [x, y, rw, rh] = [rects[i], rects[i + 1], rects[i + 2], rects[i + 3]];
      this.viewPut.pixels += rw * rh;
      if (this.enlarged) {
        // At a whole factor, nearest pixel: each rectangle lands on whole canvas pixels.
        this.sourceContext.putImageData(this.image, 0, 0, x, y, rw, rh);
        this.context.imageSmoothingEnabled = false;
        this.context.drawImage(this.source, x, y, rw, rh, x * k, y * k, rw * k, rh * k);
      } else {
        this.context.putImageData(this.image, 0, 0, x, y, rw, rh);
      }
    }
  }

  draw() {
    this.drawView();
    this.panel.draw();
    this.palette.draw();
    this.touch.draw();
    this.overlays.draw();
    this.endCard.draw();
    if (this.firstFrameMs < 0) {
      this.firstFrameMs = performance.now();
      document.getElementById("loading").hidden = true;
    }
  }

  frameLoop(now) {
    if (this.running && !this.held) {
      let runs = 0;
      while (now >= this.next && runs < kMaxPassesPerFrame && this.running) {
        this.pass();
        this.next += kPassMs;
        ++runs;
      }
      if (now - this.next > kPassMs * kMaxPassesPerFrame) this.next = now;
    } else if (!this.running) {
      this.queue = []; // an ended game takes no more inputs
    }
    this.pads.poll();
    this.draw();
    requestAnimationFrame((t) => this.frameLoop(t));
  }

  // An input for the game, delivered in the next event step.
  input(run) {
    this.queue.push({ run });
  }

  // F1: the help opens at its keys card, turns to its next page, and closes after the last.
  nextHelpPage() {
    this.help = this.overlays.nextHelpPage(this.help);
    this.overlays.showHelp(this.help);
    this.restartClock();
  }

  closeHelp() {
    this.help = 0;
    this.overlays.showHelp(0);
    this.restartClock();
  }

  // What the page's tests and a curious player can ask from the console.
  api() {
    const w = this.w;
    return {
      hash: () => this.worlds.hash(),
      passes: () => w._wh_passes(),
      firstFrameMs: () => this.firstFrameMs,
      soundsStarted: () => w._wh_sound_started(),
      playfield: () => ({ left: w._wh_playfield_left(), top: w._wh_playfield_top() }),
      // Holds the world still (no passes; inputs wait) until resumed, whatever happens to it.
      pause: () => {
        this.held = true;
        this.draw();
      },
      resume: () => {
        this.held = false;
        this.restartClock();
      },
      // The frames that put some of the view on the canvas, and the view pixels they put.
      viewPut: () => ({ ...this.viewPut }),
      // The whole view put on the canvas anew, as after the canvas is made again.
      redrawView: () => {
        this.viewLost = true;
        this.drawView();
      },
      recordingText: () => this.worlds.recordingText(),
      replaying: () => w._wh_replaying() !== 0,
      // A replay at its end, waiting on its card: 1 its last pass played, 2 its Esc; 0 for none.
      replayEnd: () => w._wh_replay_end(),
      playText: (text, name) => {
        this.worlds.finishRecordingQuietly();
        return this.worlds.openBytes(new TextEncoder().encode(text), name);
      },
      lastJump: () => this.worlds.lastJump,
      rewinding: () => w._wh_rewinding() !== 0,
      // From now on the pass count and hash after every pass, forward or rewound; the list so far.
      startTrace: () => {
        this.trace = [];
      },
      trace: () => this.trace,
      // The mean milliseconds of a pass of the world as it stands, over `passes` passes.
      timePasses: (passes) => {
        const t0 = performance.now();
        for (let i = 0; i < passes; ++i) {
          w._wh_work(0, 0);
          w._wh_events(0);
          w._wh_tick();
        }
        return (performance.now() - t0) / passes;
      },
    };
  }

  run() {
    this.loadSettings();
    this.controls.showSound();
    this.placement.showFit();
    this.panel.build();
    this.palette.build();
    this.overlays.buildHelp();
    this.welcome.build();
    this.controls.wire();
    this.touch.build();
    this.placement.place();
    const params = new URLSearchParams(location.search);
    const seed = this.worlds.seedFromAddress();
    if (params.has("record")) {
      this.w._wh_record_start(seed[0], seed[1]);
      document.getElementById("record").textContent = "Stop recording";
    } else {
      this.w._wh_start(seed[0], seed[1]);
    }
    this.restartClock();
    this.started = true;
    this.draw();
    this.canvas.focus({ preventScroll: true });
    window.wreckhaul = this.api();
    // A hidden page is given no frames, so no passes run (the browser expects that of a game, and
    // no timer runs any): the world waits as it does while the help is open, a recording simply
    // has no passes for that time and a replay goes on where it stood. Back in sight, the passes
    // start from then, with none made up.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") this.restartClock();
    });
    requestAnimationFrame((t) => this.frameLoop(t));
    if (!params.has("record") && !params.has("seed")) this.worlds.continueKept();
  }
}
