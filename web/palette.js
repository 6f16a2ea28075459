// The palette beside the view: every rock type by name and picture, the enemies, and recipes;
// a choice reaches the game as the panel inputs a player could give, in the next event step.
// Where the page is too narrow to keep it beside the view, it is a drawer over the view's left.

// The palette's width in CSS pixels when it stands beside the view.
export const kPaletteWidth = 224;

export class Palette {
  constructor(page) {
    this.page = page;
    this.w = page.w;
    this.aside = document.getElementById("palette");
    this.tab = document.getElementById("palette-tab");
    this.summary = document.getElementById("palette-summary");
    this.buttons = [];
    this.state = "";
    this.docked = true;
    this.open = false;
  }

  build() {
    const w = this.w;
    const list = document.getElementById("palette-entries");
    const size = w._wh_palette_icon_pixels();
    const icons = w._wh_palette_icons();
    let group = "";
    let section = null;
    const lines = this.page.str(w._wh_palette()).split("\n").filter((l) => l !== "");
    lines.forEach((line, k) => {
      const [heading, name, about] = line.split("\t");
      if (heading !== group) {
        group = heading;
        const h = document.createElement("h2");
        h.textContent = heading;
        section = document.createElement("div");
        section.className = "palette-group";
        section.dataset.group = heading.toLowerCase();
        list.append(h, section);
      }
      const b = document.createElement("button");
      b.type = "button";
      b.title = about;
      b.dataset.entry = String(k);
      const picture = document.createElement("canvas");
      picture.width = size;
      picture.height = size;
      const bytes = w.HEAPU8.subarray(icons + k * size * size * 4, icons + (k + 1) * size * size * 4);
      picture.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(bytes), size, size), 0, 0);
      const label = document.createElement("span");
      label.textContent = name;
      b.append(picture, label);
      b.addEventListener("click", () => this.choose(k));
      section.append(b);
      this.buttons.push(b);
    });
    this.tab.addEventListener("click", () => this.setOpen(!this.open));
    // Keys typed while a palette button has the focus are the game's, as on the view.
    this.aside.addEventListener("pointerdown", (e) => {
      if (e.target.closest("button")) e.preventDefault();
    });
  }

  choose(k) {
    const page = this.page;
    if (this.w._wh_replaying()) {
      page.overlays.showNote("The palette waits while a replay plays");
      return;
    }
    page.input(() => this.w._wh_palette_choose(k));
    if (!this.docked) this.setOpen(false);
    page.canvas.focus({ preventScroll: true });
  }

  // Beside the view, or a drawer: `docked` as the placement decides.
  dock(docked) {
    this.docked = docked;
    this.aside.classList.toggle("drawer", !docked);
    this.tab.hidden = docked;
    if (docked) this.setOpen(false);
    this.aside.hidden = !docked && !this.open;
  }

  setOpen(open) {
    this.open = open;
    this.tab.setAttribute("aria-expanded", String(open));
    if (!this.docked) this.aside.hidden = !open;
  }

  // Esc closes an open drawer and does nothing else; true when it did.
  closeDrawer() {
    if (this.docked || !this.open) return false;
    this.setOpen(false);
    return true;
  }

  // Shows which entries the panel holds and what a click spawns, when either changed.
  draw() {
    const replaying = this.w._wh_replaying() !== 0;
    const state = this.page.str(this.w._wh_palette_state()) + (replaying ? "\treplay" : "");
    if (state === this.state) return;
    this.state = state;
    const [chosen, summary] = state.split("\t");
    this.buttons.forEach((b, k) => b.setAttribute("aria-pressed", String(chosen[k] === "1")));
    this.summary.textContent = summary;
    this.aside.classList.toggle("waiting", replaying);
  }
}
