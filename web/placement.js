// Where the view lies on the page: in whole factors (its pixels the sharpest) or filling the
// frame (Fit), fullscreen, the view pixel under the pointer, and the screenshot of the view.
const kViewW = 800;
const kViewH = 600;

export class Placement {
  constructor(page) {
    this.page = page;
    this.stage = document.getElementById("stage");
    this.frame = document.getElementById("frame");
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

  // The view in whole factors, or filling the frame at its shape; shrunk to fit a frame smaller
  // than it.
  place() {
    const page = this.page;
    const fw = this.frame.clientWidth;
    const fh = this.frame.clientHeight;
    const largest = Math.min(fw / kViewW, fh / kViewH);
    let scale = largest >= 1 && !page.fit ? Math.floor(largest) : largest;
    if (!(scale > 0)) scale = 1;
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
