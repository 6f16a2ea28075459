// The browser's events on their way into the game: keys (the page's own actions, from the game's
// table of them, and the game's keys as inputs), the pointer on the view, the bar's buttons and
// files dropped on the page.
import { typedCharacter, virtualKey } from "./keys.js";

export class Controls {
  constructor(page) {
    this.page = page;
    this.w = page.w;
  }

  // ---- the page's own actions (the game's table of them) ----

  // The action a key asks for, with whether it works in a replay; null when the key is the game's.
  actionOf(e) {
    const key = /^[a-z]$/i.test(e.key) ? "Key" + e.key.toUpperCase() : e.code;
    const ctrl = e.ctrlKey || e.metaKey ? 1 : 0;
    const text = this.page.str(this.page.withString(key, (k) => this.w._wh_action(k, ctrl, e.shiftKey ? 1 : 0)));
    if (text === "") return null;
    const [name, replay] = text.split(" ");
    return { name, inReplay: replay === "replay", ctrl: ctrl !== 0 };
  }

  // True when the key was one of the page's own actions. A panel box being typed into keeps
  // Backspace and its own undo; in a replay, and on the card it ends on, only the actions that
  // work there act.
  action(e, down, typing) {
    if (e.altKey) return false;
    const a = this.actionOf(e);
    if (!a || (typing && (a.ctrl || a.name === "rewind"))) return false;
    const replay = this.w._wh_replaying() || this.w._wh_replay_end() !== 0;
    if (replay ? !a.inReplay : a.name === "fastReplay") return false;
    e.preventDefault();
    if (a.name === "rewind") {
      if (!down || !e.repeat) this.rewind(down);
    } else if (down && !e.repeat) {
      this.doAction(a.name);
    }
    return true;
  }

  // Backspace, or the touch screen's rewind, pressed or let go: the world runs backwards while it
  // is held; an ended game does not.
  rewind(down) {
    if (down && !this.page.running) return;
    this.w._wh_rewind_key(down ? 1 : 0);
    this.page.showNews();
  }

  doAction(name) {
    const page = this.page;
    switch (name) {
      case "help": page.nextHelpPage(); break;
      case "sound": this.toggleSound(); break;
      case "stats": page.overlays.toggleStats(); break;
      case "statusLine":
        page.overlays.status = !page.overlays.status;
        page.keepSettings();
        break;
      case "brush": this.toggleBrush(); break;
      case "fit": page.placement.toggleFit(); break;
      case "fullscreen": page.placement.toggleFullscreen(); break;
      case "screenshot": page.placement.screenshot(); break;
      case "undo": page.worlds.undo(); break;
      case "redo": page.worlds.redo(); break;
      case "saveNow": page.worlds.save(); break;
      case "fastReplay":
        this.w._wh_fast_replay();
        page.showNews();
        break;
      case "watchMaking": page.worlds.watchMaking(); break;
      case "watchAgain":
      case "playOnBeforeEnd":
      case "closeEndCard":
        page.endCard.choose(name); // Enter, P, Esc on a replay's end card
        break;
      default: break;
    }
  }

  toggleBrush() {
    const page = this.page;
    page.brush = !page.brush;
    document.getElementById("brush").setAttribute("aria-pressed", String(page.brush));
    page.overlays.showNote(page.brush ? "Brush on: drag on the playfield to paint, right button digs"
                                      : "Brush off: a click spawns the panel's rocks");
  }

  openSound() {
    this.page.sound.open(this.page.volume, this.page.muted);
  }

  showSound() {
    document.getElementById("sound").textContent = this.page.muted ? "Sound on" : "Sound off";
  }

  toggleSound() {
    const page = this.page;
    page.muted = !page.muted;
    page.sound.setMuted(page.muted);
    page.keepSettings();
    this.showSound();
    page.overlays.showNote(page.muted ? "Sound off (F2 turns it on)" : "Sound on");
  }

  onKey(e, down) {
    const page = this.page;
    if (!page.sound.opened && down) this.openSound();
    const typing = e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement;
    if (down && e.code === "Escape" && page.palette.closeDrawer()) {
      e.preventDefault(); // Esc closes the palette's drawer and nothing else
      return;
    }
    if (this.action(e, down, typing)) return;
    if (e.ctrlKey || e.metaKey || (e.altKey && e.code !== "AltLeft" && e.code !== "AltRight")) {
      return; // the browser's own shortcuts
    }
    if (!page.running) {
      if (down && (e.code === "Enter" || e.code === "NumpadEnter")) {
        e.preventDefault();
        page.worlds.newGame();
      }
      return;
    }
    if (this.w._wh_replaying()) {
      if (down && e.code === "Escape") {
        this.w._wh_replay_stop();
        page.showNews();
        e.preventDefault();
      }
      return;
    }
    const vk = virtualKey(e);
    if (down) {
      const ch = typedCharacter(e);
      if (vk !== 0) page.input(() => this.w._wh_key_down(vk));
      // Typed into the panel, a command's key runs it as well; its note says so.
      const inPanel = typing && e.target.closest("#panel") !== null ? 1 : 0;
      if (ch >= 0) page.input(() => this.w._wh_character(ch, inPanel));
    } else if (vk !== 0) {
      page.input(() => this.w._wh_key_up(vk));
    }
    // Keys that would scroll the page or move the focus stay with the game, unless a panel box is
    // being typed into.
    if (!typing || e.code === "Escape") e.preventDefault();
  }

  onPointerDown(e) {
    const page = this.page;
    if (!page.sound.opened) this.openSound();
    page.canvas.focus({ preventScroll: true });
    if (document.activeElement && document.activeElement !== page.canvas) {
      document.activeElement.blur();
    }
    if (!page.running) {
      page.worlds.newGame();
      return;
    }
    if (page.help) {
      page.closeHelp();
      return;
    }
    if (this.w._wh_replaying() || page.endCard.end() !== 0) return; // the card's buttons choose
    this.pointerOf(e).press(e, e.button);
  }

  // A finger on the view is the touch screen's (touch.js), a mouse's or pen's button the window's.
  pointerOf(e) {
    return e.pointerType === "touch" ? this.page.touch.fingers : this.page.mouse;
  }

  wire() {
    const page = this.page;
    const worlds = page.worlds;
    window.addEventListener("keydown", (e) => this.onKey(e, true), true);
    window.addEventListener("keyup", (e) => this.onKey(e, false), true);
    window.addEventListener("resize", () => page.placement.place());
    document.addEventListener("fullscreenchange", () => page.placement.place());
    const c = page.canvas;
    c.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      this.onPointerDown(e);
    });
    c.addEventListener("pointermove", (e) => {
      page.pointer = page.placement.viewPixel(e);
      if (page.running && !this.w._wh_replaying()) this.pointerOf(e).move(e);
    });
    c.addEventListener("pointerup", (e) => {
      if (e.pointerType === "touch") page.touch.fingers.release(e); // whatever came meanwhile
      else if (page.running && !this.w._wh_replaying()) page.mouse.release(e, e.button);
    });
    c.addEventListener("pointercancel", (e) => {
      if (e.pointerType === "touch") page.touch.fingers.cancel(e);
    });
    c.addEventListener("lostpointercapture", () => {
      page.mouse.capture = null;
    });
    c.addEventListener("contextmenu", (e) => e.preventDefault());
    c.addEventListener("pointerleave", () => {
      page.pointer = null;
    });
    document.getElementById("help").addEventListener("pointerdown", () => page.closeHelp());
    const click = (id, f) => document.getElementById(id).addEventListener("click", (e) => {
      e.currentTarget.blur();
      if (!page.sound.opened) this.openSound();
      f();
    });
    click("new-game", () => worlds.newGame());
    click("save", () => worlds.save());
    click("record", () => {
      if (this.w._wh_recording()) worlds.finishRecording();
      else worlds.startRecording();
    });
    click("making", () => worlds.watchMaking());
    click("screenshot", () => page.placement.screenshot());
    click("sound", () => this.toggleSound());
    click("brush", () => this.toggleBrush());
    click("fit", () => page.placement.toggleFit());
    click("fullscreen", () => page.placement.toggleFullscreen());
    click("help-button", () => page.nextHelpPage());
    const chooser = document.getElementById("open-file");
    chooser.addEventListener("change", () => {
      if (chooser.files.length > 0) worlds.openFile(chooser.files[0]);
      chooser.value = "";
    });
    // A key let go while the page had no focus never reaches it.
    window.addEventListener("blur", () => {
      if (this.w._wh_rewinding()) this.w._wh_rewind_key(0);
    });
    // A file dropped anywhere on the page opens: a save, a picture or a recording.
    const f = page.placement.frame;
    f.addEventListener("dragover", (e) => {
      e.preventDefault();
      f.classList.add("dropping");
    });
    f.addEventListener("dragleave", () => f.classList.remove("dropping"));
    f.addEventListener("drop", (e) => {
      e.preventDefault();
      f.classList.remove("dropping");
      if (e.dataTransfer.files.length > 0) worlds.openFile(e.dataTransfer.files[0]);
    });
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") worlds.keep();
    });
    window.addEventListener("pagehide", () => worlds.keep());
    window.addEventListener("beforeunload", (e) => {
      if (this.w._wh_recording()) {
        e.preventDefault();
        e.returnValue = "";
      }
    });
  }
}
