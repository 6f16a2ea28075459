// The "Rocks" panel as form controls at their designed place and size, riding on the playfield
// and hidden until p; what the player does with them reaches the game as the session's inputs.

// The panel's layout as the game designed it, read from the module (wh_panel_layout): the panel
// on the playfield and its controls on it (twips), in tab order, then the labels that never take
// the focus. A label with a caption of its own is named by it; one the game writes ("code") by
// its field.
function readLayout(text) {
  let panel = null;
  const controls = [];
  for (const line of text.split("\n")) {
    if (line === "") continue;
    const [kind, name, left, top, width, height, caption] = line.split("\t");
    const box = [Number(left), Number(top), Number(width), Number(height)];
    if (kind === "panel") {
      panel = { left: box[0], top: box[1], width: box[2], height: box[3], caption };
    } else if (kind === "label") {
      controls.push(caption === "" ? [name, "code", ...box] : [caption, "label", ...box]);
    } else {
      controls.push([name, kind, ...box]);
    }
  }
  return { panel, controls };
}

export class PanelView {
  constructor(page) {
    this.page = page;
    this.controls = {};
    this.box = null; // the panel on the playfield, twips, and its caption
    this.twips = page.w._wh_twips_per_pixel(); // the game's own scale
    this.layout = [];
  }

  build() {
    const layout = readLayout(this.page.str(this.page.w._wh_panel_layout()));
    this.box = layout.panel;
    this.layout = layout.controls;
    const panel = document.getElementById("panel");
    panel.querySelector("legend").textContent = this.box.caption;
    panel.style.width = this.box.width / this.twips + "px";
    panel.style.height = this.box.height / this.twips + "px";
    this.controls = {};
    for (const [name, kind, left, top, width, height] of this.layout) {
      let el;
      if (kind === "list") {
        el = document.createElement("select");
        el.addEventListener("change", () => {
          const list = name === "typelist" ? 0 : 1;
          const at = el.selectedIndex;
          this.page.input(() => this.page.w._wh_list_select(list, at));
        });
      } else if (kind === "text") {
        el = document.createElement("input");
        el.type = "text";
        el.spellcheck = false;
        el.addEventListener("input", () => {
          const text = el.value;
          this.page.input(() =>
            this.page.withString(name, (f) => this.page.withString(text, (t) => this.page.w._wh_text_edit(f, t))));
        });
      } else if (kind === "check") {
        el = document.createElement("input");
        el.type = "checkbox";
        el.addEventListener("change", () => {
          const ticked = el.checked ? 1 : 0;
          this.page.input(() => this.page.withString(name, (f) => this.page.w._wh_check(f, ticked)));
        });
      } else {
        el = document.createElement("label");
        el.textContent = kind === "label" ? name : "0";
      }
      el.classList.add("c");
      if (kind !== "label") el.dataset.field = name;
      el.setAttribute("aria-label", name);
      el.style.left = left / this.twips + "px";
      el.style.top = top / this.twips + "px";
      el.style.width = width / this.twips + "px";
      el.style.height = height / this.twips + "px";
      panel.appendChild(el); // over the frame drawn by the fieldset, at its designed place
      if (kind !== "label") this.controls[name] = { el, kind };
    }
    // The panel's controls take presses for themselves: none spawns rocks under it.
    for (const type of ["pointerdown", "mousedown", "contextmenu"]) {
      panel.addEventListener(type, (e) => e.stopPropagation());
    }
  }

  draw() {
    const w = this.page.w;
    const panel = document.getElementById("panel");
    const visible = w._wh_panel_visible() !== 0;
    if (panel.hidden === visible) panel.hidden = !visible;
    if (!visible) return;
    // Only what differs is written: a page that writes its own values again every frame has the
    // browser work out its style and layout again every frame.
    const left = (w._wh_playfield_left() + this.box.left) / this.twips + "px";
    const top = (w._wh_playfield_top() + this.box.top) / this.twips + "px";
    if (panel.style.left !== left) panel.style.left = left;
    if (panel.style.top !== top) panel.style.top = top;
    for (const name in this.controls) {
      const { el, kind } = this.controls[name];
      if (kind === "list") {
        const list = name === "typelist" ? 0 : 1;
        const count = w._wh_list_count(list);
        if (el.options.length !== count) {
          el.replaceChildren();
          for (let i = 0; i < count; ++i) {
            el.add(new Option(this.page.str(w._wh_list_entry(list, i))));
          }
        }
        const selected = w._wh_list_selected(list);
        if (el.selectedIndex !== selected && this.page.queue.length === 0) el.selectedIndex = selected;
      } else {
        // A box being typed into keeps what the player typed until the game has it.
        if (document.activeElement === el || this.page.queue.length > 0) continue;
        this.page.withString(name, (f) => {
          if (kind === "text") {
            const text = this.page.str(w._wh_panel_text(f));
            if (el.value !== text) el.value = text;
          } else if (kind === "check") {
            const ticked = w._wh_panel_ticked(f) !== 0;
            if (el.checked !== ticked) el.checked = ticked;
          } else {
            const text = this.page.str(w._wh_panel_text(f));
            if (el.textContent !== text) el.textContent = text;
          }
        });
      }
    }
  }

  // The panel drawn into a picture: its face, frame, captions and controls' contents.
  paint(c) {
    const panel = document.getElementById("panel");
    const x0 = parseFloat(panel.style.left);
    const y0 = parseFloat(panel.style.top);
    c.save();
    c.fillStyle = "#d4d0c8";
    c.fillRect(x0, y0, this.box.width / this.twips, this.box.height / this.twips);
    c.strokeStyle = "#808080";
    c.strokeRect(x0 + 1.5, y0 + 7.5, this.box.width / this.twips - 3, this.box.height / this.twips - 9);
    c.font = "11px monospace";
    c.textBaseline = "middle";
    c.fillStyle = "#d4d0c8";
    c.fillRect(x0 + 6, y0, 36, 14);
    c.fillStyle = "#000";
    c.fillText(this.box.caption, x0 + 8, y0 + 7);
    for (const [name, kind, left, top, width, height] of this.layout) {
      const x = x0 + left / this.twips;
      const y = y0 + top / this.twips;
      const w = width / this.twips;
      const h = height / this.twips;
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
}
