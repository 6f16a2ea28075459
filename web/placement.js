// Where the view lies on the page: in whole factors (its pixels the sharpest) or filling the
// frame (Fit), fullscreen, the view pixel under the pointer, and the screenshot of the view; the
// page around it following the screen's shape: the bar folded where it does not fit, the help over
// the whole page and the notes at their own size where the view is shown small.
import { Bar } from "./bar.js";
import { kPaletteWidth } from "./palette.js";

const kViewW = 800;
const kViewH = 600;

export class Placement {
  constructor(page) {
    this.page = page;
    this.stage = document.getElementById("stage");
    this.frame = document.getElementById("frame");
    this.play = document.getElementById("play");
    this.bar = new Bar();
    this.help = document.getElementById("help");
    this.helpHome = { parent: this.help.parentNode, next: this.help.nextSibling };
    // The page's size changes with the window, a rotation, fullscreen and the bar's folding.
    new ResizeObserver(() => this.place()).observe(this.play);
    window.addEventListener("orientationchange", () => this.place());
    // A finger on the help scrolls it: a tap, not a touch, closes it (a mouse's press still does).
    // Heard before the help's own listener (controls.js), which then does not hear it.
    let tapped = false;
    this.help.addEventListener("pointerdown", (e) => {
      tapped = e.pointerType !== "mouse";
      if (tapped) e.stopImmediatePropagation();
    }, true);
    this.help.addEventListener("click", () => {
      if (tapped && this.page.help) this.page.closeHelp();
      tapped = false;
    });
  }

  toggleFit() {
    this.page.fit = !this.page.fit;
    this.page.keepSettings();
    this.showFit();
    this.place();
  }

  showFit() {
    document.getElementById("fit").setAttribute("aria-pressed", String(this.page.fit));
  }

  toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {
        this.page.overlays.showNote("The browser did not allow fullscreen here");
      });
    } else {
      this.page.overlays.showNote("this browser keeps its bars: add the game to the home screen " +
                                  "to play on the whole screen");
    }
  }

  // The view's scale in a frame fw x fh: whole factors, or filling it at its shape; shrunk to
  // fit a frame smaller than it.
  scaleIn(fw, fh) {
    const largest = Math.min(fw / kViewW, fh / kViewH);
    const scale = largest >= 1 && !this.page.fit ? Math.floor(largest) : largest;
    return scale > 0 ? scale : 1;
  }

  // The palette beside the view where the view keeps its size with it there, else its drawer;
  // then the view in the frame that is left.
  place() {
    const page = this.page;
    this.bar.fold();
    const room = page.touch.arrange(); // the touch controls' columns beside the view, if any
    const beside = room.left + room.right;
    const all = this.play.clientWidth;
    const height = this.frame.clientHeight;
    page.palette.dock(this.scaleIn(all - kPaletteWidth - beside, height) >= this.scaleIn(all, height));
    const fw = this.frame.clientWidth;
    const fh = this.frame.clientHeight;
    const scale = this.scaleIn(fw, fh);
    // Between the touch controls' columns where it fits there, else in the middle, under them.
    const left = kViewW * scale <= fw - beside
               ? room.left + Math.floor((fw - beside - kViewW * scale) / 2)
               : Math.floor((fw - kViewW * scale) / 2);
    const top = Math.floor((fh - kViewH * scale) / 2);
    this.stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    // The drawer's tab above the view where the screen leaves room there, off the playfield.
    const tab = page.palette.tab;
    tab.style.top = !tab.hidden && top >= tab.offsetHeight + 16 ? "8px" : "";
    // Shown smaller than it was drawn for, the view's notes and cards keep their own size on the
    // screen, and the help, too long for it then, covers the page instead.
    this.stage.style.setProperty("--lift", String(scale < 1 ? 1 / scale : 1));
    this.stage.classList.toggle("lifted", scale < 1);
    this.placeHelp(scale < 1);
    // At a size that is no whole factor the view is drawn at the next whole factor above the
    // screen's pixels and brought down smoothly, so its pixels stay even and crisp.
    const screenScale = scale * (window.devicePixelRatio || 1);
    const factor = Number.isInteger(screenScale) ? 1 : Math.ceil(screenScale);
    page.enlarged = factor > 1;
    if (page.canvas.width !== kViewW * factor) {
      page.canvas.width = kViewW * factor;
      page.canvas.height = kViewH * factor;
      page.viewLost = true; // a canvas sized anew is cleared
    }
    // Shown smaller than its pixels, the view is brought down smoothly, none of them dropped.
    page.canvas.style.imageRendering = page.enlarged || screenScale < 1 ? "auto" : "";
    page.touch.fit();
    if (page.started) page.draw();
  }

  // The help over the view, or over the whole page below the bar (the bar's menu still over it).
  placeHelp(overPage) {
    if (overPage) this.help.style.top = `${this.bar.bar.getBoundingClientRect().bottom}px`;
    if (this.help.classList.contains("over-page") === overPage) return;
    this.help.classList.toggle("over-page", overPage);
    if (overPage) {
      document.body.append(this.help);
    } else {
      this.help.style.top = "";
      this.helpHome.parent.insertBefore(this.help, this.helpHome.next);
    }
  }

  // The view pixel under a pointer event, and whether it is on the view at all.
  viewPixel(e) {
    const r = this.page.canvas.getBoundingClientRect();
    const x = Math.floor(((e.clientX - r.left) * kViewW) / r.width);
    const y = Math.floor(((e.clientY - r.top) * kViewH) / r.height);
    return { x, y, inside: x >= 0 && y >= 0 && x < kViewW && y < kViewH };
  }

  // The 800 x 600 view with the panel as the game shows it, without the page's overlays.
  screenshot() {
    const page = this.page;
    page.draw();
    const shot = document.createElement("canvas");
    shot.width = kViewW;
    shot.height = kViewH;
    const c = shot.getContext("2d");
    c.drawImage(page.enlarged ? page.source : page.canvas, 0, 0);
    if (page.w._wh_panel_visible()) page.panel.paint(c);
    shot.toBlob((blob) => {
      const name = page.worlds.download(blob, "screenshot");
      page.overlays.showNote("Screenshot downloaded as " + name);
    }, "image/png");
  }
}
