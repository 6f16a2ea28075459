// Where the view lies on the page: in whole factors (its pixels the sharpest) or filling the
// frame (Fit), fullscreen, the view pixel under the pointer, and the screenshot of the view.
import { kPaletteWidth } from "./palette.js";

const kViewW = 800;
const kViewH = 600;

export class Placement {
  constructor(page) {
    this.page = page;
    this.stage = document.getElementById("stage");
    this.frame = document.getElementById("frame");
    this.play = document.getElementById("play");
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
    const all = this.play.clientWidth;
    const height = this.frame.clientHeight;
    page.palette.dock(this.scaleIn(all - kPaletteWidth, height) >= this.scaleIn(all, height));
    const fw = this.frame.clientWidth;
    const fh = this.frame.clientHeight;
    const scale = this.scaleIn(fw, fh);
    const left = Math.floor((fw - kViewW * scale) / 2);
    const top = Math.floor((fh - kViewH * scale) / 2);
    this.stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    // At a size that is no whole factor the view is drawn at the next whole factor above the
    // screen's pixels and brought down smoothly, so its pixels stay even and crisp.
    const screenScale = scale * (window.devicePixelRatio || 1);
    const factor = Number.isInteger(screenScale) ? 1 : Math.ceil(screenScale);
    page.enlarged = factor > 1;
    if (page.canvas.width !== kViewW * factor) {
      page.canvas.width = kViewW * factor;
      page.canvas.height = kViewH * factor;
    }
    page.canvas.style.imageRendering = page.enlarged ? "auto" : "";
    if (page.started) page.draw();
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
