// What the page shows over the view on its own account: the status line, the stats, short
// notes, the hint that help exists, the help (its keys card, then the reference page by page),
// and the brush's circle; never part of the game.

const kNoteMs = 4000;
const kHintMs = 6000;

export class Overlays {
  constructor(page) {
    this.page = page;
    this.status = true; // the status line shown
    this.noteUntil = 0; // when the note shown goes (performance.now)
    this.meter = { start: 0, passes: 0, work: 0, worst: 0, last: null };
  }

  draw() {
    // Only what differs is written, so a still page costs the browser no styling.
    const status = document.getElementById("status");
    if (status.hidden === this.status) status.hidden = !this.status;
    if (this.status) {
      const w = this.page.w;
      const pass = w._wh_replaying() || w._wh_replay_end() !== 0 ? w._wh_passes() : -1;
      const text = this.page.str(this.page.w._wh_status(pass)).trim().split("\n").join("  ·  ");
      if (status.textContent !== text) status.textContent = text;
    }
    const stats = document.getElementById("stats");
    if (!stats.hidden) {
      const m = this.meter.last;
      const text = this.page.str(this.page.w._wh_stats(m ? 1 : 0, m ? m.perSecond : 0,
        m ? m.meanMs : 0, m ? m.worstMs : 0));
      if (stats.textContent !== text) stats.textContent = text;
    }
    const circle = document.getElementById("brush-circle");
    const showCircle = this.page.brush && this.page.pointer && this.page.pointer.inside;
    if (circle.hidden === showCircle) circle.hidden = !showCircle;
    if (showCircle) {
      const width = Math.max(1, this.page.w._wh_brush_width());
      circle.style.left = this.page.pointer.x + 0.5 + "px";
      circle.style.top = this.page.pointer.y + 0.5 + "px";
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

  // The help's pages from the game's own words: each a title over its sections in columns.
  buildHelp() {
    const help = document.getElementById("help");
    let columns = null;
    let table = null;
    const rows = this.page.str(this.page.w._wh_help()).split("\n").filter((l) => l.length > 0);
    for (const line of rows) {
      if (line.startsWith("\v")) {
        const page = document.createElement("section");
        page.className = "help-page";
        page.hidden = true;
        const title = document.createElement("p");
        title.className = "help-title";
        title.textContent = line.slice(1);
        columns = document.createElement("div");
        columns.className = "help-columns";
        page.append(title, columns);
        help.append(page);
      } else if (line.startsWith("\f")) {
        const h = document.createElement("h2");
        h.textContent = line.slice(1);
        table = document.createElement("table");
        columns.append(h, table);
      } else {
        const [input, meaning] = line.split("\t");
        const tr = table.insertRow();
        tr.insertCell().textContent = input;
        tr.insertCell().textContent = meaning;
      }
    }
  }

  endLastingNote() {
    if (this.noteUntil === Infinity) document.getElementById("note").hidden = true;
  }

  toggleStats() {
    const stats = document.getElementById("stats");
    stats.hidden = !stats.hidden;
  }

  // The page after `shown` (0: closed), or 0 after the last.
  nextHelpPage(shown) {
    return shown >= document.querySelectorAll("#help .help-page").length ? 0 : shown + 1;
  }

  // Shows the help's page `shown` (from 1), or closes the help at 0.
  showHelp(shown) {
    const help = document.getElementById("help");
    help.hidden = shown === 0;
    help.querySelectorAll(".help-page").forEach((p, i) => {
      p.hidden = i + 1 !== shown;
    });
    help.scrollTop = 0;
    document.getElementById("hint").hidden = true;
  }
}
