// The mouse (or a pen, or a finger) over the view as the window's mouse: a press on the
// playfield spawns, the brush paints where it is dragged, and a drag that starts on the window's
// uncovered surface drops and paints; a drag holds the pointer until its button comes up.

const kLeft = 1; // the game's buttons: 1 left, 2 right, 4 middle
const kRight = 2;
const kMiddle = 4;
const kButtons = [kLeft, kMiddle, kRight]; // by the browser's button number
const kDown = 0; // the window mouse's phases, as the session names them
const kMove = 1;
const kUp = 2;
const kHeldMask = kLeft | kRight | kMiddle;

export class Pointer {
  constructor(page) {
    this.page = page;
    this.capture = null; // the drag that holds the pointer: {kind: "window"|"brush", button, x, y}
  }

  // A button going down: while a drag holds the pointer it is the drag's; otherwise on the
  // playfield it spawns (or starts the brush), and on the uncovered window it starts a drag.
  // `anywhere`: the window's own drag wherever it starts (a finger's drop, see touch.js).
  press(e, domButton, anywhere = false) {
    const button = kButtons[domButton] || 0;
    if (button === 0) return;
    const p = this.page.placement.viewPixel(e);
    if (!p.inside && !this.capture) return;
    if (this.capture) {
      if (this.capture.kind === "window") {
        this.page.input(() => this.page.w._wh_window_mouse(kDown, button, p.x, p.y));
      }
      return;
    }
    const overPlayfield = !anywhere && this.page.w._wh_over_playfield(p.x, p.y) !== 0;
    if (overPlayfield && this.page.brush && (button === kLeft || button === kRight)) {
      this.capture = { kind: "brush", button, x: p.x, y: p.y };
      this.page.canvas.setPointerCapture(e.pointerId);
      this.page.input(() => this.page.w._wh_brush(p.x, p.y, p.x, p.y, button));
      return;
    }
    if (overPlayfield) {
      this.page.input(() => this.page.w._wh_playfield_press(p.x, p.y, button));
      return;
    }
    this.capture = { kind: "window", button, x: p.x, y: p.y };
    this.page.canvas.setPointerCapture(e.pointerId);
    this.page.input(() => this.page.w._wh_window_mouse(kDown, button, p.x, p.y));
  }

  release(e, domButton) {
    const button = kButtons[domButton] || 0;
    if (!this.capture || button === 0) return;
    const p = this.page.placement.viewPixel(e);
    if (this.capture.kind === "brush") {
      if (button === this.capture.button) this.endCapture(e);
      return;
    }
    this.endCapture(e);
    this.page.input(() => this.page.w._wh_window_mouse(kUp, button, p.x, p.y));
  }

  endCapture(e) {
    this.capture = null;
    if (this.page.canvas.hasPointerCapture(e.pointerId)) this.page.canvas.releasePointerCapture(e.pointerId);
  }

  move(e) {
    // A second button pressed or let go during a drag comes as a move naming it.
    if (e.button >= 0 && e.type === "pointermove") {
      const mask = kButtons[e.button] || 0;
      if (mask !== 0 && (e.buttons & mask) !== 0) this.press(e, e.button);
      else if (mask !== 0) this.release(e, e.button);
      return;
    }
    const p = this.page.placement.viewPixel(e);
    if (this.capture && this.capture.kind === "brush") {
      const c = this.capture;
      const from = { x: c.x, y: c.y };
      c.x = p.x;
      c.y = p.y;
      this.page.input(() => this.page.w._wh_brush(from.x, from.y, p.x, p.y, c.button));
      return;
    }
    if (!p.inside && !this.capture) return;
    if (this.capture || this.page.w._wh_over_playfield(p.x, p.y) === 0) {
      // A finger is one button, the one its press stood for.
      const held = e.pointerType === "touch" ? (this.capture ? this.capture.button : 0)
                                             : e.buttons & kHeldMask;
      this.page.input(() => this.page.w._wh_window_mouse(kMove, held, p.x, p.y));
    }
  }
}
