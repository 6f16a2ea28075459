// The page's front end: paces the passes, turns the browser's keys, mouse and gamepads into the
// game's inputs, draws the view, lays out the panel, and keeps the window's own actions (help,
// stats, status line, sound, brush, fit, fullscreen, screenshot, recording, replay).
"use strict";

const kPassMs = 16; // one pass of the game's loop: 62.5 passes a second
const kMaxPassesPerFrame = 4; // a page held up longer than this does not make up the passes
const kViewW = 800;
const kViewH = 600;
const kTwips = 15;
const kNoteMs = 4000;
const kHintMs = 6000;
const kVolume = 80; // percent, as the window's default
const kSettingsKey = "wreckhaul.settings"; // the page's choices kept in the browser for the next visit

// Virtual-key codes of the keys the browser names by their place (KeyboardEvent.code).
const kCodeKeys = {
  Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 16, ShiftRight: 16,
  ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20,
  Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
  ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
  NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDivide: 111, NumLock: 144,
  ScrollLock: 145, Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
  Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
};
// Keypad keys with Num Lock off act as the navigation keys printed on them; keypad 5 is Clear.
const kKeypadNavigation = [45, 35, 40, 34, 37, 12, 39, 36, 38, 33];
const kVkA = 65;
const kVkZero = 48;
const kVkNumpad0 = 96;
const kVkDecimal = 110;
const kVkDelete = 46;
const kVkF1 = 112;

// The characters a key types without text of its own, as the window reports them.
const kControlCharacters = { Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9 };

// The virtual-key code of a key event, 0 for a key the game is not told about.
function virtualKey(e) {
  if (e.key.length === 1 && /[a-z]/i.test(e.key)) {
    return kVkA + e.key.toLowerCase().charCodeAt(0) - 97; // the letter the layout types
  }
  let m = /^Digit([0-9])$/.exec(e.code);
  if (m) return kVkZero + Number(m[1]);
  m = /^F([0-9]{1,2})$/.exec(e.code);
  if (m && Number(m[1]) >= 1 && Number(m[1]) <= 12) return kVkF1 + Number(m[1]) - 1;
  m = /^Numpad([0-9])$/.exec(e.code);
  if (m) {
    const numLock = e.getModifierState && e.getModifierState("NumLock");
    return numLock ? kVkNumpad0 + Number(m[1]) : kKeypadNavigation[Number(m[1])];
  }
  if (e.code === "NumpadDecimal") {
    return e.getModifierState && e.getModifierState("NumLock") ? kVkDecimal : kVkDelete;
  }
  if (/^Key[A-Z]$/.test(e.code)) return kVkA + e.code.charCodeAt(3) - 65;
  return kCodeKeys[e.code] || 0;
}

// The panel's controls at their designed place and size (twips, on the panel), in tab order,
// then the labels that never take the focus.
const kPanel = { left: 0, top: 660, width: 3165, height: 2835 };
const kControls = [
  ["rndfullcount", "check", 2820, 1290, 285, 285],
  ["typelist", "list", 930, 450, 1125, 255],
  ["subtypelist", "list", 930, 720, 1125, 255],
  ["xdis", "text", 660, 1020, 615, 285],
  ["ydis", "text", 660, 1290, 615, 285],
  ["xt", "text", 660, 1590, 615, 285],
  ["yt", "text", 660, 1860, 615, 285],
  ["counttext", "text", 2190, 1020, 615, 285],
  ["fullcount", "text", 2190, 1290, 615, 285],
  ["countstep", "text", 2190, 1560, 615, 285],
  ["number", "text", 2190, 1860, 615, 285],
  ["rndxdis", "check", 1290, 1020, 285, 285],
  ["rndydis", "check", 1290, 1290, 285, 285],
  ["rndcount", "check", 2820, 1020, 285, 285],
  ["Type", "label", 210, 450, 765, 255],
  ["typelbl", "code", 2040, 450, 765, 255],
  ["Subtype", "label", 210, 720, 765, 255],
  ["subtypelbl", "code", 2040, 720, 765, 255],
  ["xdis", "label", 210, 1020, 525, 285],
  ["count", "label", 1740, 1020, 525, 285],
  ["ydis", "label", 210, 1290, 525, 285],
  ["full", "label", 1740, 1290, 525, 285],
  ["step", "label", 1740, 1560, 525, 285],
  ["xt", "label", 210, 1590, 525, 285],
  ["yt", "label", 210, 1860, 525, 285],
  ["#", "label", 1740, 1860, 525, 285],
];

const kSaveTypes = { "image/png": ".png", "text/plain": ".sim" };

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
    this.help = false;
    this.brush = false;
    this.fit = false;
    this.status = true;
    this.muted = false;
    this.audio = null;
    this.capture = null; // the drag that holds the pointer: {kind: "window"|"brush", button, x, y}
    this.pads = new Map(); // gamepad index -> what it holds
    this.meter = { start: 0, passes: 0, work: 0, worst: 0, last: null };
    this.replayName = "";
    this.panelBuilt = false;
    this.firstFrameMs = -1;
    this.pointer = null; // the view pixel under the pointer, while it is over the view
    this.noteUntil = 0; // when the note shown goes (performance.now)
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
    this.status = kept.status !== false;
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
        JSON.stringify({ muted: this.muted, status: this.status, fit: this.fit }));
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

  start(seed) {
    this.finishRecordingQuietly();
    if (this.noteUntil === Infinity) document.getElementById("note").hidden = true;
    this.w._wh_start(seed[0], seed[1]);
    this.queue = [];
    this.capture = null;
    this.restartClock();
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
    this.measure(performance.now() - began);
  }

  gameEnded() {
    if (this.running) {
      this.running = false;
      this.finishRecording();
      this.showNote("The game has ended (Esc). Press Enter, or click the view, for a new game.",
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
    this.drawPanel();
    this.drawOverlays();
    if (this.firstFrameMs < 0) {
      this.firstFrameMs = performance.now();
      document.getElementById("loading").hidden = true;
    }
  }

  frameLoop(now) {
    if (this.running) {
      let runs = 0;
      while (now >= this.next && runs < kMaxPassesPerFrame && this.running) {
        this.pass();
        this.next += kPassMs;
        ++runs;
      }
      if (now - this.next > kPassMs * kMaxPassesPerFrame) this.next = now;
    } else {
      this.queue = []; // an ended game takes no more inputs
    }
    this.pollPads();
    this.draw();
    requestAnimationFrame((t) => this.frameLoop(t));
  }

  // ---- the panel ----

  buildPanel() {
    const panel = document.getElementById("panel");
    panel.style.width = kPanel.width / kTwips + "px";
    panel.style.height = kPanel.height / kTwips + "px";
    this.controls = {};
    for (const [name, kind, left, top, width, height] of kControls) {
      let el;
      if (kind === "list") {
        el = document.createElement("select");
        el.addEventListener("change", () => {
          const list = name === "typelist" ? 0 : 1;
          const at = el.selectedIndex;
          this.input(() => this.w._wh_list_select(list, at));
        });
      } else if (kind === "text") {
        el = document.createElement("input");
        el.type = "text";
        el.spellcheck = false;
        el.addEventListener("input", () => {
          const text = el.value;
          this.input(() =>
            this.withString(name, (f) => this.withString(text, (t) => this.w._wh_text_edit(f, t))));
        });
      } else if (kind === "check") {
        el = document.createElement("input");
        el.type = "checkbox";
        el.addEventListener("change", () => {
          const ticked = el.checked ? 1 : 0;
          this.input(() => this.withString(name, (f) => this.w._wh_check(f, ticked)));
        });
      } else {
        el = document.createElement("label");
        el.textContent = kind === "label" ? name : "0";
      }
      el.classList.add("c");
      if (kind !== "label") el.dataset.field = name;
      el.setAttribute("aria-label", name);
      el.style.left = left / kTwips + "px";
      el.style.top = top / kTwips + "px";
      el.style.width = width / kTwips + "px";
      el.style.height = height / kTwips + "px";
      panel.appendChild(el); // over the frame drawn by the fieldset, at its designed place
      if (kind !== "label") this.controls[name] = { el, kind };
    }
    // The panel's controls take presses for themselves: none spawns rocks under it.
    for (const type of ["pointerdown", "mousedown", "contextmenu"]) {
      panel.addEventListener(type, (e) => e.stopPropagation());
    }
    this.panelBuilt = true;
  }

  drawPanel() {
    const w = this.w;
    const panel = document.getElementById("panel");
    const visible = w._wh_panel_visible() !== 0;
    if (panel.hidden === visible) panel.hidden = !visible;
    if (!visible) return;
    panel.style.left = (w._wh_playfield_left() + kPanel.left) / kTwips + "px";
    panel.style.top = (w._wh_playfield_top() + kPanel.top) / kTwips + "px";
    for (const name in this.controls) {
      const { el, kind } = this.controls[name];
      if (kind === "list") {
        const list = name === "typelist" ? 0 : 1;
        const count = w._wh_list_count(list);
        if (el.options.length !== count) {
          el.replaceChildren();
          for (let i = 0; i < count; ++i) {
            el.add(new Option(this.str(w._wh_list_entry(list, i))));
          }
        }
        const selected = w._wh_list_selected(list);
        if (el.selectedIndex !== selected && this.queue.length === 0) el.selectedIndex = selected;
      } else {
        // A box being typed into keeps what the player typed until the game has it.
        if (document.activeElement === el || this.queue.length > 0) continue;
        this.withString(name, (f) => {
          if (kind === "text") {
            const text = this.str(w._wh_panel_text(f));
            if (el.value !== text) el.value = text;
          } else if (kind === "check") {
            el.checked = w._wh_panel_ticked(f) !== 0;
          } else {
            el.textContent = this.str(w._wh_panel_text(f));
          }
        });
      }
    }
  }

  // ---- overlays ----

  drawOverlays() {
    const status = document.getElementById("status");
    status.hidden = !this.status;
    if (this.status) {
      const pass = this.w._wh_replaying() ? this.w._wh_passes() : -1;
      const text = this.str(this.w._wh_status(pass)).trim().split("\n").join("  ·  ");
      if (status.textContent !== text) status.textContent = text;
    }
    const stats = document.getElementById("stats");
    if (!stats.hidden) {
      const m = this.meter.last;
      stats.textContent = this.str(this.w._wh_stats(m ? 1 : 0, m ? m.perSecond : 0,
        m ? m.meanMs : 0, m ? m.worstMs : 0));
    }
    const circle = document.getElementById("brush-circle");
    const showCircle = this.brush && this.pointer && this.pointer.inside;
    if (circle.hidden === showCircle) circle.hidden = !showCircle;
    if (showCircle) {
      const width = Math.max(1, this.w._wh_brush_width());
      circle.style.left = this.pointer.x + 0.5 + "px";
      circle.style.top = this.pointer.y + 0.5 + "px";
      circle.style.width = circle.style.height = width + "px";
    }
    const note = document.getElementById("note");
    if (!note.hidden && performance.now() > this.noteUntil) note.hidden = true;
    const hint = document.getElementById("hint");
    if (!hint.hidden && performance.now() > kHintMs) hint.hidden = true;
  }

  measure(ms) {
    const m = this.meter;
    const now = performance.now();
    if (m.start === 0) m.start = now;
    ++m.passes;
    m.work += ms;
    m.worst = Math.max(m.worst, ms);
    if (now - m.start >= 1000) {
      m.last = { perSecond: (m.passes * 1000) / (now - m.start), meanMs: m.work / m.passes,
                 worstMs: m.worst };
      Object.assign(m, { start: now, passes: 0, work: 0, worst: 0 });
    }
  }

  // A note for a few seconds, or until the next one when it says what to do next.
  showNote(text, lasting = false) {
    const note = document.getElementById("note");
    note.textContent = text;
    note.hidden = false;
    this.noteUntil = lasting ? Infinity : performance.now() + kNoteMs;
  }

  buildHelp() {
    const help = document.getElementById("help");
    let table = null;
    const rows = this.str(this.w._wh_help()).split("\n").filter((l) => l.length > 0);
    const page = [
      "\fPage",
      "F1\tthis help, the world waiting while it is open; F1 again or a click closes it",
      "F2\tsound off / on (the first key or click lets the page play sound)",
      "F3\tstats: passes per second, pass time, rockcount, stage",
      "F4\tthe status line on / off",
      "F6\tbrush on / off: drag on the playfield to paint, right button digs",
      "F10\tthe view in whole factors (sharpest) or filling the page",
      "F11\tfullscreen on / off",
      "F12\tscreenshot: a PNG download of the 800 x 600 view",
      "Record, Play recording\ta recorded game as a download; a recording chosen or dropped on the page plays",
    ];
    for (const line of rows.concat(page)) {
      if (line.startsWith("\f")) {
        const h = document.createElement("h2");
        h.textContent = line.slice(1);
        table = document.createElement("table");
        help.append(h, table);
      } else {
        const [input, meaning] = line.split("\t");
        const tr = table.insertRow();
        tr.insertCell().textContent = input;
        tr.insertCell().textContent = meaning;
      }
    }
  }

  toggleHelp() {
    this.help = !this.help;
    document.getElementById("help").hidden = !this.help;
    document.getElementById("hint").hidden = true;
    this.restartClock();
  }

  // ---- the window's own actions ----

  windowKey(code) {
    switch (code) {
      case "F1": this.toggleHelp(); return true;
      case "F2": this.toggleSound(); return true;
      case "F3": {
        const stats = document.getElementById("stats");
        stats.hidden = !stats.hidden;
        return true;
      }
      case "F4":
        this.status = !this.status;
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
    this.showNote(this.brush ? "Brush on: drag on the playfield to paint, right button digs"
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
        this.showNote("The browser did not allow fullscreen here");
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
    if (this.w._wh_panel_visible()) this.paintPanel(c);
    shot.toBlob((blob) => {
      const name = this.download(blob, "screenshot");
      this.showNote("Screenshot downloaded as " + name);
    }, "image/png");
  }

  // The panel drawn into a picture: its face, frame, captions and controls' contents.
  paintPanel(c) {
    const panel = document.getElementById("panel");
    const x0 = parseFloat(panel.style.left);
    const y0 = parseFloat(panel.style.top);
    c.save();
    c.fillStyle = "#d4d0c8";
    c.fillRect(x0, y0, kPanel.width / kTwips, kPanel.height / kTwips);
    c.strokeStyle = "#808080";
    c.strokeRect(x0 + 1.5, y0 + 7.5, kPanel.width / kTwips - 3, kPanel.height / kTwips - 9);
    c.font = "11px monospace";
    c.textBaseline = "middle";
    c.fillStyle = "#d4d0c8";
    c.fillRect(x0 + 6, y0, 36, 14);
    c.fillStyle = "#000";
    c.fillText("Rocks", x0 + 8, y0 + 7);
    for (const [name, kind, left, top, width, height] of kControls) {
      const x = x0 + left / kTwips;
      const y = y0 + top / kTwips;
      const w = width / kTwips;
      const h = height / kTwips;
      let text = kind === "label" ? name : "";
      const control = this.controls[name];
      if (kind !== "label" && control) {
        const el = control.el;
        if (kind === "list") text = el.selectedIndex >= 0 ? el.options[el.selectedIndex].text : "";
        else if (kind === "text") text = el.value;
        else if (kind === "code") text = el.textContent;
        if (kind === "list" || kind === "text" || kind === "check") {
          c.fillStyle = "#fff";
          c.fillRect(x, y, w, h);
          c.strokeStyle = "#808080";
          c.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
          if (kind === "check" && el.checked) {
            c.fillStyle = "#000";
            c.fillRect(x + 5, y + 5, w - 10, h - 10);
          }
        }
      }
      c.fillStyle = "#000";
      c.save();
      c.beginPath();
      c.rect(x, y, w, h);
      c.clip();
      c.fillText(text, x + (kind === "text" || kind === "list" ? 3 : 0), y + h / 2);
      c.restore();
    }
    c.restore();
  }

  // ---- sound ----

  // Browsers let a page play sound only after the player has pressed something.
  openSound() {
    if (this.audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const audio = new Context();
    this.w._wh_sound_open(audio.sampleRate);
    this.w._wh_sound_volume(this.volume);
    this.w._wh_sound_muted(this.muted ? 1 : 0);
    const frames = 1024;
    const node = audio.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (e) => {
      const left = e.outputBuffer.getChannelData(0);
      const right = e.outputBuffer.getChannelData(1);
      const ptr = this.w._wh_sound_render(left.length) >>> 1;
      const samples = this.w.HEAP16;
      for (let i = 0; i < left.length; ++i) {
        left[i] = samples[ptr + 2 * i] / 32768;
        right[i] = samples[ptr + 2 * i + 1] / 32768;
      }
    };
    node.connect(audio.destination);
    this.audio = { context: audio, node };
  }

  showSound() {
    document.getElementById("sound").textContent = this.muted ? "Sound on" : "Sound off";
  }

  toggleSound() {
    this.muted = !this.muted;
    this.w._wh_sound_muted(this.muted ? 1 : 0);
    this.keepSettings();
    this.showSound();
    this.showNote(this.muted ? "Sound off (F2 turns it on)" : "Sound on");
  }

  // ---- recording and replay ----

  startRecording() {
    this.finishRecordingQuietly();
    const seed = this.seedFromClock();
    this.w._wh_record_start(seed[0], seed[1]);
    this.queue = [];
    this.capture = null;
    this.running = true;
    this.restartClock();
    document.getElementById("record").textContent = "Stop recording";
    this.showNote("Recording a new game: Stop recording downloads it");
  }

  recordingText() {
    return this.str(this.w._wh_record_finish());
  }

  finishRecording() {
    if (!this.w._wh_recording()) return;
    const text = this.recordingText();
    document.getElementById("record").textContent = "Record";
    const name = this.download(new Blob([text], { type: "text/plain" }), "recording");
    this.showNote("Recording downloaded as " + name);
  }

  finishRecordingQuietly() {
    if (this.w && this.w._wh_recording()) this.finishRecording();
  }

  async playFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    this.playBytes(bytes, file.name);
  }

  // A recording read whole and checked before anything of it plays; one that is refused leaves
  // the game as it was.
  playBytes(bytes, name) {
    this.finishRecordingQuietly();
    const p = this.w._malloc(Math.max(1, bytes.length));
    this.w.HEAPU8.set(bytes, p);
    const ok = this.withString(name, (n) => this.w._wh_replay_open(p, bytes.length, n));
    this.w._free(p);
    if (!ok) {
      this.showNote("Not played: " + this.str(this.w._wh_replay_error()));
      return false;
    }
    this.running = true;
    this.queue = [];
    this.restartClock();
    this.replayName = name;
    this.showNote("Playing " + name + " (Esc stops it)");
    return true;
  }

  replayStopped(code) {
    if (code === 3) {
      this.showNote("Replay stopped: " + this.str(this.w._wh_replay_error()));
    } else {
      this.showNote("Replay over: the game is yours");
    }
  }

  // ---- input ----

  // An input for the game, delivered in the next event step.
  input(run) {
    this.queue.push({ run });
  }

  onKey(e, down) {
    if (!this.audio && down) this.openSound();
    if (e.ctrlKey || e.metaKey || (e.altKey && e.code !== "AltLeft" && e.code !== "AltRight")) {
      return; // the browser's own shortcuts
    }
    if (/^F([0-9]|1[0-2])$/.test(e.code) && ["F5", "F7", "F8", "F9"].indexOf(e.code) < 0) {
      e.preventDefault();
      if (down && !e.repeat) this.windowKey(e.code);
      return;
    }
    if (!this.running) {
      if (down && (e.code === "Enter" || e.code === "NumpadEnter")) {
        e.preventDefault();
        this.start(this.seedFromClock());
        this.running = true;
      }
      return;
    }
    if (this.w._wh_replaying()) {
      if (down && e.code === "Escape") {
        this.w._wh_replay_stop();
        this.showNote("Replay stopped: the game is yours");
        e.preventDefault();
      }
      return;
    }
    const typing = e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement;
    const vk = virtualKey(e);
    if (down) {
      const ch = kControlCharacters[e.code] !== undefined ? kControlCharacters[e.code]
               : e.key.length === 1 ? e.key.charCodeAt(0) : -1;
      if (vk !== 0) this.input(() => this.w._wh_key_down(vk));
      if (ch >= 0 && ch <= 255) this.input(() => this.w._wh_character(ch));
    } else if (vk !== 0) {
      this.input(() => this.w._wh_key_up(vk));
    }
    // Keys that would scroll the page or move the focus stay with the game, unless a panel box is
    // being typed into.
    if (!typing || e.code === "Escape") e.preventDefault();
  }

  onPointerDown(e) {
    if (!this.audio) this.openSound();
    this.canvas.focus({ preventScroll: true });
    if (document.activeElement && document.activeElement !== this.canvas) {
      document.activeElement.blur();
    }
    if (!this.running) {
      this.start(this.seedFromClock());
      this.running = true;
      return;
    }
    if (this.help) {
      this.toggleHelp();
      return;
    }
    if (this.w._wh_replaying()) return;
    this.press(e, e.button);
  }

  // A button going down: while a drag holds the pointer it is the drag's; otherwise on the
  // playfield it spawns (or starts the brush), and on the uncovered window it starts a drag.
  press(e, domButton) {
    const button = [1, 4, 2][domButton] || 0;
    if (button === 0) return;
    const p = this.viewPixel(e);
    if (!p.inside && !this.capture) return;
    if (this.capture) {
      if (this.capture.kind === "window") {
        this.input(() => this.w._wh_window_mouse(0, button, p.x, p.y));
      }
      return;
    }
    const overPlayfield = this.w._wh_over_playfield(p.x, p.y) !== 0;
    if (overPlayfield && this.brush && (button === 1 || button === 2)) {
      this.capture = { kind: "brush", button, x: p.x, y: p.y };
      this.canvas.setPointerCapture(e.pointerId);
      this.input(() => this.w._wh_brush(p.x, p.y, p.x, p.y, button));
      return;
    }
    if (overPlayfield) {
      this.input(() => this.w._wh_playfield_press(p.x, p.y, button));
      return;
    }
    this.capture = { kind: "window", button, x: p.x, y: p.y };
    this.canvas.setPointerCapture(e.pointerId);
    this.input(() => this.w._wh_window_mouse(0, button, p.x, p.y));
  }

  release(e, domButton) {
    const button = [1, 4, 2][domButton] || 0;
    if (!this.capture || button === 0) return;
    const p = this.viewPixel(e);
    if (this.capture.kind === "brush") {
      if (button === this.capture.button) this.endCapture(e);
      return;
    }
    this.endCapture(e);
    this.input(() => this.w._wh_window_mouse(2, button, p.x, p.y));
  }

  endCapture(e) {
    this.capture = null;
    if (this.canvas.hasPointerCapture(e.pointerId)) this.canvas.releasePointerCapture(e.pointerId);
  }

  onPointerMove(e) {
    this.pointer = this.viewPixel(e);
    if (!this.running || this.w._wh_replaying()) return;
    // A second button pressed or let go during a drag comes as a move naming it.
    if (e.button >= 0 && e.type === "pointermove") {
      const mask = [1, 4, 2][e.button] || 0;
      if (mask !== 0 && (e.buttons & mask) !== 0) this.press(e, e.button);
      else if (mask !== 0) this.release(e, e.button);
      return;
    }
    const p = this.viewPixel(e);
    if (this.capture && this.capture.kind === "brush") {
      const c = this.capture;
      const from = { x: c.x, y: c.y };
      c.x = p.x;
      c.y = p.y;
      this.input(() => this.w._wh_brush(from.x, from.y, p.x, p.y, c.button));
      return;
    }
    if (!p.inside && !this.capture) return;
    if (this.capture || this.w._wh_over_playfield(p.x, p.y) === 0) {
      const held = e.buttons & 7;
      this.input(() => this.w._wh_window_mouse(1, held, p.x, p.y));
    }
  }

  // ---- gamepads: the same keys as the window's controller map ----

  pollPads() {
    if (!navigator.getGamepads) return;
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || pad.mapping !== "standard") continue;
      seen.add(pad.index);
      if (!this.pads.has(pad.index)) this.pads.set(pad.index, { held: {}, stick: 0 });
      this.padState(this.pads.get(pad.index), pad);
    }
    for (const [index, state] of this.pads) {
      if (!seen.has(index)) {
        this.padRelease(state);
        this.pads.delete(index);
      }
    }
  }

  padHold(state, vk, on) {
    if (!!state.held[vk] === on) return;
    state.held[vk] = on;
    if (this.w._wh_replaying()) return;
    this.input(() => (on ? this.w._wh_key_down(vk) : this.w._wh_key_up(vk)));
  }

  padState(state, pad) {
    const b = (i) => pad.buttons[i] && pad.buttons[i].pressed;
    // The stick counts once well over to a side and lets go only when nearly back.
    const x = pad.axes[0] || 0;
    const on = 16000 / 32767;
    const off = 10000 / 32767;
    const leftStick = state.stick < 0 ? x < -off : x <= -on;
    const rightStick = state.stick > 0 ? x > off : x >= on;
    state.stick = leftStick ? -1 : rightStick ? 1 : 0;
    this.padHold(state, 37, leftStick || b(14));
    this.padHold(state, 39, rightStick || b(15));
    this.padHold(state, 188, b(4));
    this.padHold(state, 190, b(5));
    this.padHold(state, 32, b(0));
    this.padHold(state, 13, b(1));
    const presses = state.presses || {};
    const pressed = (i) => b(i) && !presses[i];
    if (pressed(2)) this.input(() => this.w._wh_character(49));
    if (pressed(3)) this.input(() => this.w._wh_character(50));
    if (pressed(9)) this.input(() => this.w._wh_character(112));
    if (pressed(8)) this.toggleHelp();
    state.presses = { 2: b(2), 3: b(3), 8: b(8), 9: b(9) };
  }

  padRelease(state) {
    for (const vk of Object.keys(state.held)) this.padHold(state, Number(vk), false);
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
    c.addEventListener("pointermove", (e) => this.onPointerMove(e));
    c.addEventListener("pointerup", (e) => {
      if (this.running && !this.w._wh_replaying()) this.release(e, e.button);
    });
    c.addEventListener("lostpointercapture", () => {
      this.capture = null;
    });
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    c.addEventListener("pointerleave", () => {
      this.pointer = null;
    });
    document.getElementById("help").addEventListener("pointerdown", () => this.toggleHelp());
    const click = (id, f) => document.getElementById(id).addEventListener("click", (e) => {
      e.currentTarget.blur();
      if (!this.audio) this.openSound();
      f();
    });
    click("new-game", () => {
      this.start(this.seedFromClock());
      this.running = true;
    });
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
    const chooser = document.getElementById("replay-file");
    chooser.addEventListener("change", () => {
      if (chooser.files.length > 0) this.playFile(chooser.files[0]);
      chooser.value = "";
    });
    // A recording dropped anywhere on the page plays.
    const f = this.frame;
    f.addEventListener("dragover", (e) => {
      e.preventDefault();
      f.classList.add("dropping");
    });
    f.addEventListener("dragleave", () => f.classList.remove("dropping"));
    f.addEventListener("drop", (e) => {
      e.preventDefault();
      f.classList.remove("dropping");
      if (e.dataTransfer.files.length > 0) this.playFile(e.dataTransfer.files[0]);
    });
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
      hash: () => this.str(this.w._wh_hash()),
      passes: () => this.w._wh_passes(),
      firstFrameMs: () => this.firstFrameMs,
      soundsStarted: () => this.w._wh_sound_started(),
      playfield: () => ({ left: this.w._wh_playfield_left(), top: this.w._wh_playfield_top() }),
      pause: () => {
        this.running = false;
        this.draw();
      },
      recordingText: () => this.recordingText(),
      replaying: () => this.w._wh_replaying() !== 0,
      playText: (text, name) => this.playBytes(new TextEncoder().encode(text), name),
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
    this.buildPanel();
    this.buildHelp();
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
  }
}

createWreckhaul().then((wasm) => new Page(wasm).run());
