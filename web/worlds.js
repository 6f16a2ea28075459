// The page's worlds and time: new games, undo and redo, saves as downloads, files opened or
// dropped, recordings and replays, and the world kept between visits. Every rule of when the
// world may jump, and what each jump says, is the game's driver's; here are the page's files.
import { keepWorld, keptWorld } from "./keep.js";

const kSaveTypes = { "image/png": ".png", "text/plain": ".sim" };
// What wh_open made of a file's bytes (the driver's Opened).
const kOpened = ["refused", "load", "level", "replay"];

export class Worlds {
  constructor(page) {
    this.page = page;
    this.w = page.w;
    this.lastJump = null; // the last jump in time, for the tests and the console (see api)
  }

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

  hash() {
    return this.page.str(this.w._wh_hash());
  }

  // After the world has jumped: a drag in progress ends, and a world that plays again is run.
  // What the jump was, the hash before and after it and the seed of a new game are kept for the
  // console.
  afterJump(what, before, seed = null) {
    const page = this.page;
    page.overlays.endLastingNote();
    page.showNews();
    this.lastJump = { what, before, after: this.hash(),
                      seed: seed && String((BigInt(seed[1]) << 32n) | BigInt(seed[0])) };
    page.mouse.capture = null;
    page.running = !this.w._wh_ended();
    page.restartClock();
    page.draw();
  }

  undo() {
    const before = this.hash();
    this.w._wh_undo();
    this.afterJump("undo", before);
  }

  redo() {
    const before = this.hash();
    this.w._wh_redo();
    this.afterJump("redo", before);
  }

  newGame() {
    const seed = this.seedFromClock();
    const before = this.hash();
    if (!this.w._wh_new_game(seed[0], seed[1])) {
      this.page.showNews();
      return;
    }
    this.afterJump("new game", before, seed);
  }

  // ---- files ----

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

  // The world as a save file, the desktop's own PNG, or null when it could not be made
  // (wh_save_error says why).
  saveBytes() {
    const ptr = this.w._wh_save();
    const length = this.w._wh_save_length();
    return length === 0 ? null : this.w.HEAPU8.slice(ptr, ptr + length);
  }

  save() {
    const bytes = this.saveBytes();
    if (!bytes) {
      this.page.overlays.showNote("Not saved: " + this.page.str(this.w._wh_save_error()));
      return;
    }
    const name = this.download(new Blob([bytes], { type: "image/png" }), "save");
    this.page.overlays.showNote(`Saved: downloaded as ${name} (Open loads it)`);
  }

  // The world kept in the browser for the next visit, as the window keeps its autosave: when the
  // page is hidden or left and when the game ends; not a replay's world, which is the recording's,
  // nor the one its end card holds. True when it was kept.
  keep() {
    if (!this.page.started || this.w._wh_replaying() || this.w._wh_replay_end() !== 0) return false;
    const bytes = this.saveBytes();
    return bytes !== null && keepWorld(bytes);
  }

  // A plain visit plays on from the world the last one left; an address that asks for a seed or
  // a recording starts afresh.
  continueKept() {
    const bytes = keptWorld();
    if (!bytes || this.w._wh_recording() || this.w._wh_replaying()) return;
    const before = this.hash();
    const why = this.page.withBytes(bytes, (p, n) => this.page.str(this.w._wh_load_kept(p, n)));
    if (why !== "") {
      this.page.showNews();
      return;
    }
    this.afterJump("continue", before);
  }

  // A file chosen or dropped: the game tells a save, a picture and a recording apart, and
  // refuses each with its reason, the world untouched.
  async openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    return this.openBytes(bytes, file.name);
  }

  openBytes(bytes, name) {
    const seed = this.seedFromClock();
    const before = this.hash();
    const what = kOpened[this.page.withBytes(bytes, (p, n) =>
      this.page.withString(name, (s) => this.w._wh_open(p, n, s, seed[0], seed[1])))];
    if (what === "refused") {
      this.page.showNews();
      return false;
    }
    this.page.queue = [];
    this.afterJump(what, before, what === "level" ? seed : null);
    return true;
  }

  // How the world was made plays from its beginning (F7, Making); while it plays, straight to
  // its end. The driver says why when it cannot.
  watchMaking() {
    const before = this.hash();
    if (!this.w._wh_making()) {
      this.page.showNews();
      return;
    }
    this.page.queue = [];
    this.afterJump("making", before);
  }

  // ---- recording ----

  startRecording() {
    this.finishRecordingQuietly();
    const seed = this.seedFromClock();
    this.w._wh_record_start(seed[0], seed[1]);
    this.page.queue = [];
    this.page.mouse.capture = null;
    this.page.running = true;
    this.page.restartClock();
    document.getElementById("record").textContent = "Stop recording";
    this.page.overlays.showNote("Recording a new game: Stop recording downloads it");
  }

  recordingText() {
    const text = this.page.str(this.w._wh_record_finish());
    document.getElementById("record").textContent = "Record";
    return text;
  }

  finishRecording() {
    if (!this.w._wh_recording()) return;
    const name = this.download(new Blob([this.recordingText()], { type: "text/plain" }), "recording");
    this.page.overlays.showNote("Recording downloaded as " + name);
  }

  finishRecordingQuietly() {
    if (this.w._wh_recording()) this.finishRecording();
  }
}
