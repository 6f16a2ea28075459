// The touch screen's way to play: buttons a finger holds for the game's held keys (drive, aim,
// fire, the trigger), taps for the weapons, the panel and the character commands by name, the
// time buttons of the bar and the keys, and fingers on the view as the mouse (a tap spawns, the
// brush paints or digs, a drag drops), a long press standing for the right button. Every one
// reaches the game through the very calls the keys and the mouse make, so recordings hold them.

const kLongPressMs = 450; // a finger held still this long on the view is the right button
const kSlopPx = 10; // CSS pixels a finger may wander before its press is a drag
const kColumnPx = 140; // a column of controls beside the view, in CSS pixels
const kTabPx = 48; // kept clear at the left for the palette's tab, beside the view
const kBelowPx = 260; // what the controls need under the view to stand there, in CSS pixels
const kViewW = 800;
const kViewH = 600;
const kPanelRowPx = 19; // the panel's boxes are this high in view pixels
const kFingerRowPx = 44; // ...and a finger wants rows this high on the screen
const kLeft = 0; // the browser's button numbers, as Pointer takes them
const kRight = 2;

// Every control, by group. A `vk` is a key held while a finger is on it (as the gamepad's
// buttons hold them: the gun turns with , and . held); a `char` is typed once per tap (the
// weapons as 1 and 2, the panel as p); an `action` is the page's own (the keys' and the bar's
// handlers); `mode` chooses what a finger on the view does.
const kControls = [
  { group: "tools", id: "panel", text: "panel", title: "the Rocks panel, the world paused (p)", char: "p" },
  { group: "tools", id: "commands", text: "commands", title: "every rock at once, and more: the keys' commands by name", run: "commands" },
  { group: "tools", id: "mode-spawn", text: "spawn", title: "a tap on the world makes the panel's rocks", mode: "spawn" },
  { group: "tools", id: "mode-brush", text: "brush", title: "a finger paints the world; brush again: it digs", mode: "brush" },
  { group: "tools", id: "mode-drop", text: "drop", title: "a drag drops ice (bullets after b); held still first, it paints", mode: "drop" },
  { group: "time", id: "undo", text: "undo", title: "undo (Ctrl+Z)", action: "undo" },
  { group: "time", id: "redo", text: "redo", title: "redo (Ctrl+Y)", action: "redo" },
  { group: "time", id: "rewind", text: "rewind", title: "held: the world runs backwards (Backspace)", rewind: true },
  { group: "time", id: "save", text: "save", title: "the world as a save, downloaded (Ctrl+S)", action: "saveNow" },
  { group: "time", id: "open", text: "open", title: "a save, a picture or a recording", run: "open" },
  { group: "time", id: "hide", text: "hide", title: "put the touch controls away", run: "hide" },
  { group: "move", id: "aim-up", text: "▲ aim", title: "turn the gun up (, held)", vk: 188 },
  { group: "move", id: "aim-down", text: "▼ aim", title: "turn the gun down (. held)", vk: 190 },
  { group: "move", id: "drive-left", text: "◀", title: "drive left (Left held)", vk: 37 },
  { group: "move", id: "drive-right", text: "▶", title: "drive right (Right held)", vk: 39 },
  { group: "fire", id: "weapon-before", text: "‹ weapon", title: "the weapon before (1)", char: "1" },
  { group: "fire", id: "weapon-after", text: "weapon ›", title: "the weapon after (2)", char: "2" },
  { group: "fire", id: "trigger", text: "trigger", title: "set off every proximity bomb (Enter held)", vk: 13 },
  { group: "fire", id: "fire", text: "fire", title: "fire the weapon the status line shows (Space held)", vk: 32 },
];

// The character commands in a player's words, by their keys; the game's note says what each did.
const kCommands = [
  ["g", "every rock gas"], ["l", "every rock liquid"], ["s", "every rock solid"],
  ["f", "every rock fire"], ["i", "every rock ice"], ["a", "rocks come alive"],
  ["r", "random types"], ["m", "random speeds"], ["e", "scatter the rocks"],
  ["=", "ten rocks more"], ["-", "ten rocks fewer"], ["t", "through the ground"],
  ["d", "darken the level"], ["c", "the level back"], ["b", "drops are bullets"],
  ["v", "drops are ice"], [",", "brush narrower"], [".", "brush wider"],
  ["3", "paint with air"],
];

// What a change of mode says.
const kModeNotes = {
  spawn: "a tap on the world makes the panel's rocks",
  paint: "the brush paints where your finger goes (brush again: it digs)",
  dig: "the brush digs where your finger goes (brush again: it paints)",
  drop: "a drag drops ice, or bullets after b; held still first, it paints",
};

// Fingers on the view as the window's mouse. One finger at a time holds the pointer for a
// stroke or a drag; a finger that stays still for a moment presses the right button instead.
class Fingers {
  constructor(touch) {
    this.touch = touch;
    this.page = touch.page;
    this.finger = null; // the finger holding the pointer: {id, down, started, button, timer}
  }

  // A finger down on the view (the page's own checks passed: the game is running, no replay).
  press(e) {
    const page = this.page;
    const p = page.placement.viewPixel(e);
    if (!p.inside) return;
    const mode = this.touch.mode();
    const over = page.w._wh_over_playfield(p.x, p.y) !== 0;
    if (this.finger !== null || page.mouse.capture) {
      // Another finger holds the pointer: this one may only tap rocks into being.
      if (mode === "spawn" && over && !page.mouse.capture) page.mouse.press(e, kLeft);
      return;
    }
    if (mode === "spawn" && over) {
      page.mouse.press(e, kLeft); // every button spawns alike: at once, no waiting to see
      return;
    }
    const finger = { id: e.pointerId, down: e, started: false, button: kLeft, anywhere: mode === "drop" };
    finger.timer = setTimeout(() => this.begin(finger, kRight), kLongPressMs);
    this.finger = finger;
  }

  begin(finger, button) {
    if (this.finger !== finger || finger.started) return;
    clearTimeout(finger.timer);
    finger.started = true;
    if (!this.touch.playing()) {
      this.finger = null;
      return;
    }
    finger.button = this.touch.mode() === "brush" && this.touch.dig ? kRight : button;
    if (button === kRight && navigator.vibrate) navigator.vibrate(15); // felt: the right button
    this.page.mouse.press(finger.down, finger.button, finger.anywhere);
  }

  move(e) {
    const f = this.finger;
    if (!f || e.pointerId !== f.id) return;
    if (!f.started) {
      if (Math.hypot(e.clientX - f.down.clientX, e.clientY - f.down.clientY) < kSlopPx) return;
      this.begin(f, kLeft);
    }
    if (this.page.mouse.capture) this.page.mouse.move(e);
  }

  // The finger lifted: a press that never became a drag is a tap, a dot or a single drop.
  release(e) {
    const f = this.finger;
    if (!f || e.pointerId !== f.id) return;
    if (!f.started) this.begin(f, kLeft);
    this.finger = null;
    if (this.page.mouse.capture && this.touch.playing()) this.page.mouse.release(e, f.button);
  }

  // The browser took the finger (a gesture of its own, the page hidden): what it began ends.
  cancel(e) {
    const f = this.finger;
    if (!f || e.pointerId !== f.id) return;
    clearTimeout(f.timer);
    this.finger = null;
    if (f.started && this.page.mouse.capture) this.page.mouse.release(e, f.button);
  }
}

export class Touch {
  constructor(page) {
    this.page = page;
    this.w = page.w;
    this.root = document.getElementById("touch");
    this.sheet = null; // the commands' sheet
    this.showButton = null; // offers the controls where they are not shown
    this.buttons = {}; // by control id
    this.fingers = new Fingers(this);
    this.held = new Map(); // pointerId -> the control a finger holds
    this.holders = new Map(); // key -> how many fingers hold it
    this.drop = false; // a finger on the view drops (the window's own drag) rather than spawns
    this.dig = false; // the brush digs rather than paints
    this.layout = ""; // "below" the view, "beside" it, or "" while not shown
    this.state = "";
    this.built = false;
  }

  // A touch screen as the main pointer shows the controls; one beside a mouse offers them.
  static touchScreen() {
    return window.matchMedia("(pointer: coarse)").matches;
  }
  static anyTouch() {
    return (navigator.maxTouchPoints || 0) > 0 || Touch.touchScreen();
  }

  shown() {
    const chosen = this.page.touchShown;
    return chosen === null ? Touch.touchScreen() : chosen;
  }

  build() {
    const groups = {};
    for (const name of ["tools", "time", "move", "fire"]) {
      groups[name] = document.createElement("div");
      groups[name].className = "touch-group touch-" + name;
      this.root.append(groups[name]);
    }
    for (const c of kControls) {
      const b = this.button(c.text, c.title);
      b.id = "touch-" + c.id;
      if (c.vk || c.char) b.classList.add("touch-game");
      b.addEventListener("pointerdown", (e) => this.press(e, c));
      for (const type of ["pointerup", "pointercancel", "lostpointercapture"]) {
        b.addEventListener(type, (e) => this.lift(e));
      }
      groups[c.group].append(b);
      this.buttons[c.id] = b;
    }
    this.buildSheet();
    this.showButton = this.button("touch controls", "buttons to play with your fingers");
    this.showButton.id = "touch-show";
    this.showButton.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      this.setShown(true);
    });
    document.body.append(this.showButton);
    // Held fingers let go when the page is left.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") this.letGo();
    });
    this.built = true;
  }

  button(text, title) {
    const b = document.createElement("button");
    b.type = "button";
    b.tabIndex = -1; // a finger's: the keys have their own
    b.textContent = text;
    b.title = title;
    b.setAttribute("aria-label", title);
    b.addEventListener("contextmenu", (e) => e.preventDefault());
    return b;
  }

  buildSheet() {
    const sheet = document.createElement("div");
    sheet.id = "touch-sheet";
    sheet.hidden = true;
    sheet.setAttribute("role", "dialog");
    sheet.setAttribute("aria-label", "commands");
    for (const [key, words] of kCommands) {
      const b = this.button("", `${words} (${key})`);
      b.dataset.key = key;
      const kbd = document.createElement("kbd");
      kbd.textContent = key;
      b.append(kbd, words);
      b.addEventListener("pointerdown", (e) => {
        e.preventDefault();
        this.command(key);
      });
      sheet.append(b);
    }
    const close = this.button("close", "close the commands");
    close.className = "touch-close";
    close.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      this.openSheet(false);
    });
    sheet.append(close);
    this.root.append(sheet);
    this.sheet = sheet;
  }

  setShown(on) {
    this.page.touchShown = on === Touch.touchScreen() ? null : on;
    this.page.keepSettings();
    if (!on) {
      this.letGo();
      this.openSheet(false);
    }
    this.page.placement.place();
  }

  // Where the controls stand, set before the view is placed: under the view where the screen has
  // room below it (a phone or tablet held upright), else in columns at its sides. The columns'
  // widths, for the placement to keep the view between them.
  arrange() {
    const none = { left: 0, right: 0 };
    if (!this.built) return none;
    const shown = this.shown();
    const body = document.body;
    this.root.hidden = !shown;
    this.showButton.hidden = shown || !Touch.anyTouch();
    body.classList.toggle("touch", shown);
    if (!shown) {
      this.setLayout("");
      return none;
    }
    // A panel box being typed into keeps the layout: the screen's keyboard takes its height.
    const typing = document.activeElement && document.activeElement.closest("#panel");
    if (!typing || this.layout === "") {
      const play = document.getElementById("play");
      const bar = document.getElementById("bar");
      const width = play.clientWidth;
      const room = window.innerHeight - bar.offsetHeight - (width * kViewH) / kViewW;
      this.setLayout(room >= kBelowPx ? "below" : "beside");
      if (this.layout === "below") {
        body.style.setProperty("--touch-view-height", Math.floor((width * kViewH) / kViewW) + "px");
      }
    }
    return this.layout === "beside" ? { left: kTabPx + kColumnPx, right: kColumnPx } : none;
  }

  setLayout(layout) {
    this.layout = layout;
    document.body.classList.toggle("touch-below", layout === "below");
    document.body.classList.toggle("touch-beside", layout === "beside");
  }

  // After the view is placed: beside it the controls lie over the frame; under it, the palette's
  // drawer reaches down over them.
  fit() {
    if (this.layout === "beside") {
      const r = document.getElementById("frame").getBoundingClientRect();
      Object.assign(this.root.style, { left: r.left + "px", top: r.top + "px",
                                       width: r.width + "px", height: r.height + "px" });
    } else {
      Object.assign(this.root.style, { left: "", top: "", width: "", height: "" });
    }
    document.body.style.setProperty("--touch-height", (this.layout === "below" ? this.root.offsetHeight : 0) + "px");
  }

  // What a finger on the view does now: the brush (F6 and the bar's Brush too), drop or spawn.
  mode() {
    return this.page.brush ? "brush" : this.drop ? "drop" : "spawn";
  }

  // A game's input may be given: as for the keys, not in a replay nor once the game has ended.
  playing() {
    return this.page.running && !this.w._wh_replaying();
  }

  press(e, c) {
    e.preventDefault();
    const page = this.page;
    if (!page.sound.opened) page.controls.openSound();
    if (c.vk || c.rewind) {
      e.currentTarget.setPointerCapture(e.pointerId);
      e.currentTarget.classList.add("held");
      this.held.set(e.pointerId, c);
      this.hold(c, true);
      return;
    }
    if (c.char) {
      if (this.playing()) page.input(() => this.w._wh_character(c.char.charCodeAt(0), 0));
    } else if (c.action) {
      page.controls.doAction(c.action);
    } else if (c.mode) {
      this.setMode(c.mode);
    } else if (c.run === "commands") {
      this.openSheet(this.sheet.hidden);
    } else if (c.run === "open") {
      document.getElementById("open-file").click(); // the bar's own chooser and its handler
    } else if (c.run === "hide") {
      this.setShown(false);
    }
  }

  // A finger lifted from a held button, or taken by the browser: the key lets go once no finger
  // holds it.
  lift(e) {
    const c = this.held.get(e.pointerId);
    if (!c) return;
    this.held.delete(e.pointerId);
    if (![...this.held.values()].includes(c)) this.buttons[c.id].classList.remove("held");
    this.hold(c, false);
  }

  letGo() {
    for (const [id] of [...this.held]) this.lift({ pointerId: id });
  }

  hold(c, down) {
    if (c.rewind) {
      const n = (this.holders.get("rewind") || 0) + (down ? 1 : -1);
      this.holders.set("rewind", n);
      if (down ? n === 1 : n === 0) this.page.controls.rewind(down);
      return;
    }
    const n = (this.holders.get(c.vk) || 0) + (down ? 1 : -1);
    this.holders.set(c.vk, n);
    if ((down ? n !== 1 : n !== 0) || !this.playing()) return;
    const vk = c.vk;
    this.page.input(() => (down ? this.w._wh_key_down(vk) : this.w._wh_key_up(vk)));
  }

  command(key) {
    this.openSheet(false);
    if (this.playing()) this.page.input(() => this.w._wh_character(key.charCodeAt(0), 0));
  }

  openSheet(open) {
    this.sheet.hidden = !open;
    document.body.classList.toggle("touch-sheet", open);
    this.buttons.commands.setAttribute("aria-expanded", String(open));
  }

  setMode(mode) {
    const page = this.page;
    const was = this.mode();
    if (mode === "brush") {
      this.dig = was === "brush" && !this.dig; // brush again: it digs, and again it paints
    }
    this.drop = mode === "drop";
    if ((mode === "brush") !== page.brush) {
      page.brush = mode === "brush";
      document.getElementById("brush").setAttribute("aria-pressed", String(page.brush));
    }
    page.overlays.showNote(kModeNotes[mode === "brush" ? (this.dig ? "dig" : "paint") : mode]);
  }

  // Each frame: which buttons show as chosen, and the panel grown for fingers.
  draw() {
    if (!this.built || this.root.hidden) {
      if (this.zoomed) this.zoomPanel(false);
      return;
    }
    const w = this.w;
    const mode = this.mode();
    const panel = w._wh_panel_visible() !== 0;
    const state = [mode, this.dig, panel, this.playing()].join();
    if (state !== this.state) {
      this.state = state;
      for (const m of ["spawn", "brush", "drop"]) {
        this.buttons["mode-" + m].setAttribute("aria-pressed", String(m === mode));
      }
      this.buttons["mode-brush"].textContent = mode === "brush" && this.dig ? "brush: dig" : "brush";
      this.buttons.panel.setAttribute("aria-pressed", String(panel));
      this.root.classList.toggle("waiting", !this.playing());
    }
    this.zoomPanel(panel);
  }

  // The panel grown about its corner until its rows are a finger high (or it fills the view above
  // the status line), moved only as far as keeps it there: its layout holds, only larger.
  zoomPanel(on) {
    const el = document.getElementById("panel");
    this.zoomed = on;
    if (!on) {
      el.style.transform = "";
      return;
    }
    const scale = this.page.canvas.getBoundingClientRect().width / kViewW;
    const width = el.offsetWidth;
    const height = el.offsetHeight;
    const status = document.getElementById("status");
    const floor = status.hidden ? kViewH : status.offsetTop;
    const most = Math.min(kViewW / width, floor / height);
    const k = Math.max(1, Math.min(most, kFingerRowPx / (kPanelRowPx * scale)));
    const left = parseFloat(el.style.left) || 0;
    const top = parseFloat(el.style.top) || 0;
    const dx = Math.min(0, kViewW - (left + width * k));
    const dy = Math.min(0, floor - (top + height * k));
    const transform = `translate(${dx}px, ${dy}px) scale(${k})`;
    if (el.style.transform !== transform) {
      el.style.transformOrigin = "0 0";
      el.style.transform = transform;
    }
  }
}
