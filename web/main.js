// The page's front end: paces the passes, turns the browser's keys, mouse and gamepads into the
// game's inputs, draws the view, lays out the panel, and keeps the window's own actions (help,
// stats, status line, sound, brush, fit, fullscreen, screenshot, recording, replay) and its time
// machine (undo, redo, rewinding, saves and level pictures as downloads and uploads).
import { Gamepads } from "./gamepads.js";
import { keepWorld, keptWorld } from "./keep.js";
import { typedCharacter, virtualKey } from "./keys.js";
import { Overlays } from "./overlays.js";
import { PanelView } from "./panel.js";
import { Pointer } from "./pointer.js";
import { Sound } from "./sound.js";

const kPassMs = 16; // one pass of the game's loop: 62.5 passes a second
const kMaxPassesPerFrame = 4; // a page held up longer than this does not make up the passes
const kFastReplay = 4; // passes a replay runs in the time of one at F8's pace
const kViewW = 800;
const kViewH = 600;
const kVolume = 80; // percent, as the window's default
const kSettingsKey = "wreckhaul.settings"; // the page's choices kept in the browser for the next visit

const kSaveTypes = { "image/png": ".png", "text/plain": ".sim" };
const kPngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const kRewound = 0; // what a rewound pass says (wh_rewind)
const kReplayStart = 1;

class Page {
  constructor(wasm) {
    this.w = wasm;
    this.canvas = document.getElementById("view");
    this.context = this.canvas.getContext("2d", { alpha: false });
    this.image = this.context.createImageData(kViewW, kViewH);
    // The view at its own size, for drawing it enlarged (see place) and for screenshots.
    this.source = document.createElement("canvas");
    this.source.width = kViewW;
    this.source.height = kViewH;
    this.sourceContext = this.source.getContext("2d", { alpha: false });
    this.enlarged = false;
    this.started = false;
    this.stage = document.getElementById("stage");
    this.frame = document.getElementById("frame");
    this.queue = []; // the inputs since the last event step, in the order they came
    this.next = 0; // when the next pass is due (performance.now)
    this.running = true;
    this.held = false; // held still from the console (see api): no passes until resumed
    this.help = false;
    this.brush = false;
    this.fit = false;
    this.muted = false;
    this.mouse = new Pointer(this);
    this.panel = new PanelView(this);
    this.overlays = new Overlays(this);
    this.pads = new Gamepads(this);
    this.sound = new Sound(this);
    this.replayName = "";
    this.panelBuilt = false;
    this.firstFrameMs = -1;
    this.pointer = null; // the view pixel under the pointer, while it is over the view
    this.rewinding = false; // Backspace held: each pass goes one back
    this.replayFast = false; // F8 in a replay: four passes at a time
    this.lastJump = null; // the last jump in time, for the tests and the console (see api)
    this.trace = null; // while traced: the pass count and hash after every pass, forward or back
  }

  // The choices kept from the last visit: sound off, the status line, filling the page.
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
    const params = new URLSearchParams(location.search);
    const volume = Number(params.get("volume"));
    this.volume = params.has("volume") && Number.isInteger(volume) && volume >= 0 && volume <= 100
                ? volume : kVolume;
    if (params.has("mute")) this.muted = true;
  }

  keepSettings() {
    try {
      localStorage.setItem(kSettingsKey,
        JSON.stringify({ muted: this.muted, status: this.overlays.status, fit: this.fit }));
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

  // ---- the game ----

  seedFromClock() {
    const t = Date.now();
    return [t >>> 0, Math.floor(t / 4294967296) >>> 0];
  }

  // A seed from the page's address (?seed=N, any 64-bit whole number), else from the clock.
  seedFromAddress() {
    const text = new URLSearchParams(location.search).get("seed");
    if (text === null || !/^-?[0-9]+$/.test(text)) return this.seedFromClock();
    let v = BigInt(text);
    if (v < -(1n << 63n) || v >= 1n << 64n) return this.seedFromClock();
    v = BigInt.asUintN(64, v);
    return [Number(v & 0xffffffffn), Number(v >> 32n)];
  }

  restartClock() {
    this.next = performance.now();
  }

  clock() {
    return Math.floor(performance.now()) >>> 0;
  }

  // One pass as the window runs it: its work, then the event step: the clock read, the inputs
  // that came since the last one, the timer's tick, and the sounds it made.
  pass() {
    const w = this.w;
    const began = performance.now();
    const waiting = this.help; // the world waits while the help is open
    if (this.rewinding && !waiting) {
      this.rewindPass();
      return;
    }
    // A replay runs the pass's work from its lines; once it is over the game runs on its own.
    let replayed = false;
    if (!waiting && w._wh_replaying()) {
      const code = w._wh_replay_work();
      replayed = code === 0 || code === 2;
      if (!replayed) this.replayStopped(code);
    }
    if (!waiting && !replayed) {
      w._wh_read_clock(this.clock());
      w._wh_work();
    }
    const replaying = w._wh_replaying() !== 0;
    if (!waiting && !replaying) w._wh_read_clock(this.clock());
    const inputs = this.queue;
    this.queue = [];
    for (const input of inputs) {
      if (w._wh_ended()) break;
      if (!replaying) input.run(); // a replay plays alone
    }
    if (!waiting && !w._wh_ended()) {
      if (replaying) {
        const code = w._wh_replay_tick();
        if (code !== 0 && code !== 2) this.replayStopped(code);
      } else {
        w._wh_tick();
      }
    }
    w._wh_sound_hear();
    if (w._wh_ended()) this.gameEnded();
    this.overlays.measure(performance.now() - began);
    this.traced();
  }

  traced() {
    if (this.trace) this.trace.push({ passes: this.w._wh_passes(), hash: this.str(this.w._wh_hash()) });
  }

  // While Backspace is held a pass goes one pass back instead of forward: no work and no tick,
  // the inputs of the pass still delivered, as the window does.
  rewindPass() {
    const w = this.w;
    const code = w._wh_rewind();
    if (code === kRewound) {
      this.overlays.showNote(`Rewinding: pass ${w._wh_passes()} (let go of Backspace to play on from here)`);
    } else {
      this.overlays.showNote(code === kReplayStart ? "Rewound to the replay's start"
                                                   : "Rewound as far as the past is kept");
    }
    const replaying = w._wh_replaying() !== 0;
    const inputs = this.queue;
    this.queue = [];
    for (const input of inputs) {
      if (!replaying && !w._wh_ended()) input.run();
    }
    w._wh_sound_hear();
    this.traced();
  }

  gameEnded() {
    if (this.running) {
      this.running = false;
      this.finishRecording();
      this.keep();
      this.overlays.showNote("The game has ended (Esc). Press Enter, or click the view, for a new game.",
                    true);
    }
  }

  // ---- drawing ----

  draw() {
    const ptr = this.w._wh_view();
    this.image.data.set(this.w.HEAPU8.subarray(ptr, ptr + kViewW * kViewH * 4));
    if (this.enlarged) {
      this.sourceContext.putImageData(this.image, 0, 0);
      this.context.imageSmoothingEnabled = false;
      this.context.drawImage(this.source, 0, 0, this.canvas.width, this.canvas.height);
    } else {
      this.context.putImageData(this.image, 0, 0);
    }
    this.panel.draw();
    this.overlays.draw();
    if (this.firstFrameMs < 0) {
      this.firstFrameMs = performance.now();
      document.getElementById("loading").hidden = true;
    }
  }

  frameLoop(now) {
    if (this.running && !this.held) {
      let runs = 0;
      while (now >= this.next && runs < kMaxPassesPerFrame && this.running) {
        // A replay at four times the pace (F8) runs four passes in the time of one.
        const passes = this.replayFast && this.w._wh_replaying() && !this.rewinding ? kFastReplay : 1;
        for (let i = 0; i < passes && this.running; ++i) this.pass();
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

  // ---- the panel ----

  // ---- overlays ----

  toggleHelp() {
    this.help = !this.help;
    this.overlays.showHelp(this.help);
    this.restartClock();
  }

  // ---- the window's own actions ----

  windowKey(code) {
    switch (code) {
      case "F1": this.toggleHelp(); return true;
      case "F2": this.toggleSound(); return true;
      case "F3":
        this.overlays.toggleStats();
        return true;
      case "F4":
        this.overlays.status = !this.overlays.status;
        this.keepSettings();
        return true;
      case "F6": this.toggleBrush(); return true;
      case "F10": this.toggleFit(); return true;
      case "F11": this.toggleFullscreen(); return true;
      case "F12": this.screenshot(); return true;
      default: return false;
    }
  }

  toggleBrush() {
    this.brush = !this.brush;
    document.getElementById("brush").setAttribute("aria-pressed", String(this.brush));
    this.overlays.showNote(this.brush ? "Brush on: drag on the playfield to paint, right button digs"
                             : "Brush off: a click spawns the panel's rocks");
  }

  toggleFit() {
    this.fit = !this.fit;
    this.keepSettings();
    this.showFit();
    this.place();
  }

  showFit() {
    document.getElementById("fit").setAttribute("aria-pressed", String(this.fit));
  }

  toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {
        this.overlays.showNote("The browser did not allow fullscreen here");
      });
    }
  }

  // The view in whole factors (its pixels the sharpest), or filling the frame at its shape;
  // shrunk to fit a frame smaller than it.
  place() {
    const fw = this.frame.clientWidth;
    const fh = this.frame.clientHeight;
    const largest = Math.min(fw / kViewW, fh / kViewH);
    let scale = largest >= 1 && !this.fit ? Math.floor(largest) : largest;
    if (!(scale > 0)) scale = 1;
    const left = Math.floor((fw - kViewW * scale) / 2);
    const top = Math.floor((fh - kViewH * scale) / 2);
    this.stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    // At a size that is no whole factor the view is drawn at the next whole factor above the
    // screen's pixels and brought down smoothly, so its pixels stay even and crisp.
    const screenScale = scale * (window.devicePixelRatio || 1);
    const factor = Number.isInteger(screenScale) ? 1 : Math.ceil(screenScale);
    this.enlarged = factor > 1;
    if (this.canvas.width !== kViewW * factor) {
      this.canvas.width = kViewW * factor;
      this.canvas.height = kViewH * factor;
    }
    this.canvas.style.imageRendering = this.enlarged ? "auto" : "";
    if (this.started) this.draw();
  }

  // The view pixel under a pointer event, and whether it is on the view at all.
  viewPixel(e) {
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) * kViewW) / r.width);
    const y = Math.floor(((e.clientY - r.top) * kViewH) / r.height);
    return { x, y, inside: x >= 0 && y >= 0 && x < kViewW && y < kViewH };
  }

  download(blob, stem) {
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = `wreckhaul-${stem}-${stamp}${kSaveTypes[blob.type] || ""}`;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    return a.download;
  }

  // The 800 x 600 view with the panel as the game shows it, without the page's overlays.
  screenshot() {
    this.draw();
    const shot = document.createElement("canvas");
    shot.width = kViewW;
    shot.height = kViewH;
    const c = shot.getContext("2d");
    c.drawImage(this.enlarged ? this.source : this.canvas, 0, 0);
    if (this.w._wh_panel_visible()) this.panel.paint(c);
    shot.toBlob((blob) => {
      const name = this.download(blob, "screenshot");
      this.overlays.showNote("Screenshot downloaded as " + name);
    }, "image/png");
  }

  // ---- sound ----

  openSound() {
    this.sound.open(this.volume, this.muted);
  }

  showSound() {
    document.getElementById("sound").textContent = this.muted ? "Sound on" : "Sound off";
  }

  toggleSound() {
    this.muted = !this.muted;
    this.sound.setMuted(this.muted);
    this.keepSettings();
    this.showSound();
    this.overlays.showNote(this.muted ? "Sound off (F2 turns it on)" : "Sound on");
  }

  // ---- recording and replay ----

  startRecording() {
    this.finishRecordingQuietly();
    const seed = this.seedFromClock();
    this.w._wh_record_start(seed[0], seed[1]);
    this.queue = [];
    this.mouse.capture = null;
    this.running = true;
    this.restartClock();
    document.getElementById("record").textContent = "Stop recording";
    this.overlays.showNote("Recording a new game: Stop recording downloads it");
  }

  recordingText() {
    return this.str(this.w._wh_record_finish());
  }

  finishRecording() {
    if (!this.w._wh_recording()) return;
    const text = this.recordingText();
    document.getElementById("record").textContent = "Record";
    const name = this.download(new Blob([text], { type: "text/plain" }), "recording");
    this.overlays.showNote("Recording downloaded as " + name);
  }

  finishRecordingQuietly() {
    if (this.w && this.w._wh_recording()) this.finishRecording();
  }

  // A recording read whole and checked before anything of it plays; one that is refused leaves
  // the game as it was.
  playBytes(bytes, name) {
    this.finishRecordingQuietly();
    const ok = this.withBytes(bytes, (p, length) =>
      this.withString(name, (n) => this.w._wh_replay_open(p, length, n)));
    if (!ok) {
      this.overlays.showNote("Not played: " + this.str(this.w._wh_replay_error()));
      return false;
    }
    this.running = true;
    this.queue = [];
    this.restartClock();
    this.replayName = name;
    this.overlays.showNote("Playing " + name + " (Esc stops it)");
    return true;
  }

  replayStopped(code) {
    if (code === 3) {
      this.overlays.showNote("Replay stopped: " + this.str(this.w._wh_replay_error()));
    } else {
      this.overlays.showNote("Replay over: the game is yours");
    }
  }

  // ---- the time machine ----

  // Jumps in time are refused while a recording is made (it holds only play) and while a
  // replay plays (rewinding aside), as in the window.
  mayTravel(what) {
    if (this.w._wh_replaying()) {
      this.overlays.showNote(`${what}: not while a replay plays`);
      return false;
    }
    if (this.w._wh_recording()) {
      this.overlays.showNote(`${what}: not while recording (a recording holds only play)`);
      return false;
    }
    return true;
  }

  hash() {
    return this.str(this.w._wh_hash());
  }

  undo() {
    if (!this.mayTravel("Undo")) return;
    const before = this.hash();
    this.overlays.showNote(this.w._wh_undo() ? "Undone (Ctrl+Y goes forward again)" : "Nothing to undo");
    this.afterJump("undo", before);
  }

  redo() {
    if (!this.mayTravel("Redo")) return;
    const before = this.hash();
    this.overlays.showNote(this.w._wh_redo() ? "Redone" : "Nothing to redo");
    this.afterJump("redo", before);
  }

  // After the world has jumped: it holds the keys the player holds, a drag in progress ends, and
  // a world that plays again is run. What the jump was, the hash before and after it and the
  // seed of a new game are kept for the console.
  afterJump(what, before, seed = null) {
    this.w._wh_match_held_keys();
    this.lastJump = { what, before, after: this.hash(),
                      seed: seed && String((BigInt(seed[1]) << 32n) | BigInt(seed[0])) };
    this.mouse.capture = null;
    this.running = !this.w._wh_ended();
    this.overlays.endLastingNote();
    this.restartClock();
    this.draw();
  }

  newGame() {
    this.finishRecordingQuietly();
    const seed = this.seedFromClock();
    const before = this.hash();
    this.w._wh_new_game(seed[0], seed[1]);
    this.afterJump("new game", before, seed);
    this.overlays.showNote("A new game (Ctrl+Z goes back)");
  }

  // The world as a save, the desktop's own file: a PNG of the view with the world inside.
  // The save file's bytes, or null when it could not be made (wh_save_error says why).
  saveBytes() {
    const ptr = this.w._wh_save();
    const length = this.w._wh_save_length();
    return length === 0 ? null : this.w.HEAPU8.slice(ptr, ptr + length);
  }

  save() {
    const bytes = this.saveBytes();
    if (!bytes) {
      this.overlays.showNote("Not saved: " + this.str(this.w._wh_save_error()));
      return;
    }
    const name = this.download(new Blob([bytes], { type: "image/png" }), "save");
    this.overlays.showNote(`Saved: downloaded as ${name} (Open loads it)`);
  }

  // The world kept in the browser for the next visit, as the window keeps its autosave: when the
  // page is hidden or left and when the game ends; not a replay's world, which is the recording's.
  keep() {
    if (!this.started || this.w._wh_replaying()) return;
    const bytes = this.saveBytes();
    if (bytes) keepWorld(bytes);
  }

  // A plain visit plays on from the world the last one left; an address that asks for a seed or
  // a recording starts afresh.
  continueKept() {
    const bytes = keptWorld();
    if (!bytes || this.w._wh_recording() || this.w._wh_replaying()) return;
    const before = this.hash();
    const why = this.withBytes(bytes, (p, n) => this.str(this.w._wh_load(p, n, 0)));
    if (why !== "") {
      this.overlays.showNote("The world kept from the last visit could not be read: " + why);
      return;
    }
    this.afterJump("continue", before);
    this.overlays.showNote("Playing on from your last visit (New game starts afresh)");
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

  // A file chosen or dropped: a save loads, any other PNG picture becomes a new game's level,
  // anything else is read as a recording. Each is refused with its reason, the game untouched.
  async openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    return this.openBytes(bytes, file.name);
  }

  openBytes(bytes, name) {
    const png = kPngSignature.every((b, i) => bytes[i] === b);
    if (!png) return this.playBytes(bytes, name);
    const isSave = this.withBytes(bytes, (p, n) => this.w._wh_is_save(p, n)) !== 0;
    if (!this.mayTravel(isSave ? "Loading" : "Opening a picture")) return false;
    const seed = this.seedFromClock();
    const before = this.hash();
    const why = this.withBytes(bytes, (p, n) => this.str(isSave ? this.w._wh_load(p, n, 1)
                                                                : this.w._wh_open_level(p, n, seed[0], seed[1])));
    if (why !== "") {
      this.overlays.showNote(`Not opened: ${name}: ${why}`);
      return false;
    }
    this.afterJump(isSave ? "load" : "level", before, isSave ? null : seed);
    this.overlays.showNote(isSave ? `Loaded ${name} (Ctrl+Z goes back)`
                                  : "A new game on the picture (Ctrl+Z goes back)");
    return true;
  }

  // Backspace (rewinding), Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, and Ctrl+S: true when the key was one.
  // A panel box being typed into keeps Backspace and its own undo.
  timeKey(e, down, typing) {
    if (typing) return false;
    if (e.code === "Backspace" && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      if (!down) {
        // The past's held keys give way to the player's.
        if (this.rewinding && !this.w._wh_replaying()) this.w._wh_match_held_keys();
        this.rewinding = false;
      } else if (!e.repeat && this.running && (this.w._wh_replaying() || this.mayTravel("Rewind"))) {
        this.rewinding = true;
      }
      return true;
    }
    if (!(e.ctrlKey || e.metaKey) || e.altKey) return false;
    const key = e.key.toLowerCase();
    const undo = key === "z" && !e.shiftKey;
    const redo = key === "y" || (key === "z" && e.shiftKey);
    if (!undo && !redo && key !== "s") return false;
    e.preventDefault();
    if (!down || e.repeat) return true;
    if (undo) this.undo();
    else if (redo) this.redo();
    else this.save();
    return true;
  }

  // ---- input ----

  // An input for the game, delivered in the next event step.
  input(run) {
    this.queue.push({ run });
  }

  onKey(e, down) {
    if (!this.sound.opened && down) this.openSound();
    const typing = e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement;
    if (this.timeKey(e, down, typing)) return;
    if (e.ctrlKey || e.metaKey || (e.altKey && e.code !== "AltLeft" && e.code !== "AltRight")) {
      return; // the browser's own shortcuts
    }
    if (e.code === "F8" && this.w._wh_replaying()) {
      e.preventDefault();
      if (down && !e.repeat) {
        this.replayFast = !this.replayFast;
        this.overlays.showNote(this.replayFast ? "Replay at four times the pace (F8: back to one)"
                                               : "Replay at its own pace");
      }
      return;
    }
    if (/^F([0-9]|1[0-2])$/.test(e.code) && ["F5", "F7", "F8", "F9"].indexOf(e.code) < 0) {
      e.preventDefault();
      if (down && !e.repeat) this.windowKey(e.code);
      return;
    }
    if (!this.running) {
      if (down && (e.code === "Enter" || e.code === "NumpadEnter")) {
        e.preventDefault();
        this.newGame();
      }
      return;
    }
    if (this.w._wh_replaying()) {
      if (down && e.code === "Escape") {
        this.w._wh_replay_stop();
        this.overlays.showNote("Replay stopped: the game is yours");
        e.preventDefault();
      }
      return;
    }
    const vk = virtualKey(e);
    if (down) {
      const ch = typedCharacter(e);
      if (vk !== 0) this.input(() => this.w._wh_key_down(vk));
      if (ch >= 0) this.input(() => this.w._wh_character(ch));
    } else if (vk !== 0) {
      this.input(() => this.w._wh_key_up(vk));
    }
    // Keys that would scroll the page or move the focus stay with the game, unless a panel box is
    // being typed into.
    if (!typing || e.code === "Escape") e.preventDefault();
  }

  onPointerDown(e) {
    if (!this.sound.opened) this.openSound();
    this.canvas.focus({ preventScroll: true });
    if (document.activeElement && document.activeElement !== this.canvas) {
      document.activeElement.blur();
    }
    if (!this.running) {
      this.newGame();
      return;
    }
    if (this.help) {
      this.toggleHelp();
      return;
    }
    if (this.w._wh_replaying()) return;
    this.mouse.press(e, e.button);
  }

  // ---- wiring ----

  wire() {
    window.addEventListener("keydown", (e) => this.onKey(e, true), true);
    window.addEventListener("keyup", (e) => this.onKey(e, false), true);
    window.addEventListener("resize", () => this.place());
    document.addEventListener("fullscreenchange", () => this.place());
    const c = this.canvas;
    c.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      this.onPointerDown(e);
    });
    c.addEventListener("pointermove", (e) => {
      this.pointer = this.viewPixel(e);
      if (this.running && !this.w._wh_replaying()) this.mouse.move(e);
    });
    c.addEventListener("pointerup", (e) => {
      if (this.running && !this.w._wh_replaying()) this.mouse.release(e, e.button);
    });
    c.addEventListener("lostpointercapture", () => {
      this.mouse.capture = null;
    });
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    c.addEventListener("pointerleave", () => {
      this.pointer = null;
    });
    document.getElementById("help").addEventListener("pointerdown", () => this.toggleHelp());
    const click = (id, f) => document.getElementById(id).addEventListener("click", (e) => {
      e.currentTarget.blur();
      if (!this.sound.opened) this.openSound();
      f();
    });
    click("new-game", () => this.newGame());
    click("save", () => this.save());
    click("record", () => {
      if (this.w._wh_recording()) this.finishRecording();
      else this.startRecording();
    });
    click("screenshot", () => this.screenshot());
    click("sound", () => this.toggleSound());
    click("brush", () => this.toggleBrush());
    click("fit", () => this.toggleFit());
    click("fullscreen", () => this.toggleFullscreen());
    click("help-button", () => this.toggleHelp());
    const chooser = document.getElementById("open-file");
    chooser.addEventListener("change", () => {
      if (chooser.files.length > 0) this.openFile(chooser.files[0]);
      chooser.value = "";
    });
    // A key let go while the page had no focus never reaches it.
    window.addEventListener("blur", () => {
      this.rewinding = false;
    });
    // A file dropped anywhere on the page opens: a save, a picture or a recording.
    const f = this.frame;
    f.addEventListener("dragover", (e) => {
      e.preventDefault();
      f.classList.add("dropping");
    });
    f.addEventListener("dragleave", () => f.classList.remove("dropping"));
    f.addEventListener("drop", (e) => {
      e.preventDefault();
      f.classList.remove("dropping");
      if (e.dataTransfer.files.length > 0) this.openFile(e.dataTransfer.files[0]);
    });
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") this.keep();
    });
    window.addEventListener("pagehide", () => this.keep());
    window.addEventListener("beforeunload", (e) => {
      if (this.w._wh_recording()) {
        e.preventDefault();
        e.returnValue = "";
      }
    });
  }

  // What the page's tests and a curious player can ask from the console.
  api() {
    return {
      hash: () => this.hash(),
      passes: () => this.w._wh_passes(),
      firstFrameMs: () => this.firstFrameMs,
      soundsStarted: () => this.w._wh_sound_started(),
      playfield: () => ({ left: this.w._wh_playfield_left(), top: this.w._wh_playfield_top() }),
      // Holds the world still (no passes; inputs wait) until resumed, whatever happens to it.
      pause: () => {
        this.held = true;
        this.draw();
      },
      resume: () => {
        this.held = false;
        this.restartClock();
      },
      recordingText: () => this.recordingText(),
      replaying: () => this.w._wh_replaying() !== 0,
      playText: (text, name) => this.playBytes(new TextEncoder().encode(text), name),
      lastJump: () => this.lastJump,
      rewinding: () => this.rewinding,
      // From now on the pass count and hash after every pass, forward or rewound; the list so far.
      startTrace: () => {
        this.trace = [];
      },
      trace: () => this.trace,
      // The mean milliseconds of a pass of the world as it stands, over `passes` passes.
      timePasses: (passes) => {
        const t0 = performance.now();
        for (let i = 0; i < passes; ++i) {
          this.w._wh_work();
          this.w._wh_tick();
        }
        return (performance.now() - t0) / passes;
      },
    };
  }

  run() {
    this.loadSettings();
    this.showSound();
    this.showFit();
    this.panel.build();
    this.overlays.buildHelp();
    this.wire();
    this.place();
    const params = new URLSearchParams(location.search);
    if (params.has("record")) {
      const seed = this.seedFromAddress();
      this.w._wh_record_start(seed[0], seed[1]);
      document.getElementById("record").textContent = "Stop recording";
    } else {
      this.w._wh_start(...this.seedFromAddress());
    }
    this.restartClock();
    this.started = true;
    this.draw();
    this.canvas.focus({ preventScroll: true });
    window.wreckhaul = this.api();
    requestAnimationFrame((t) => this.frameLoop(t));
    if (!params.has("record") && !params.has("seed")) this.continueKept();
  }
}

function cannotStart(why) {
  document.getElementById("loading").textContent = "The game could not start: " + why;
}

if (typeof createWreckhaul !== "function") {
  cannotStart("wreckhaul.js did not load");
} else {
  createWreckhaul().then((wasm) => new Page(wasm).run(),
                         (error) => cannotStart(error && error.message ? error.message : error));
}
