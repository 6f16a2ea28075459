// Controllers through the browser's Gamepad API, read once a frame: the same keys as the
// window's controller map, so recordings hold them like any other keys.

const kStickOn = 16000 / 32767; // of the stick's travel: it counts as held once well over...
const kStickOff = 10000 / 32767; // ...and lets go only when nearly back

// The standard mapping's buttons, and the keys they stand for.
const kButton = { a: 0, b: 1, x: 2, y: 3, leftShoulder: 4, rightShoulder: 5, back: 8, start: 9,
                  padLeft: 14, padRight: 15 };
const kVk = { enter: 13, space: 32, left: 37, right: 39, comma: 188, period: 190 };
// Buttons that type a character once when pressed: the previous and next weapon, and p.
const kTyped = [[kButton.x, "1"], [kButton.y, "2"], [kButton.start, "p"]];

export class Gamepads {
  constructor(page) {
    this.page = page;
    this.pads = new Map(); // gamepad index -> what it holds
  }

  poll() {
    if (!navigator.getGamepads) return;
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || pad.mapping !== "standard") continue;
      seen.add(pad.index);
      if (!this.pads.has(pad.index)) this.pads.set(pad.index, { held: {}, stick: 0 });
      this.padState(this.pads.get(pad.index), pad);
    }
    for (const [index, state] of this.pads) {
      if (!seen.has(index)) {
        this.padRelease(state);
        this.pads.delete(index);
      }
    }
  }

  padHold(state, vk, on) {
    if (!!state.held[vk] === on) return;
    state.held[vk] = on;
    if (this.page.w._wh_replaying()) return;
    this.page.input(() => (on ? this.page.w._wh_key_down(vk) : this.page.w._wh_key_up(vk)));
  }

  padState(state, pad) {
    const b = (i) => pad.buttons[i] && pad.buttons[i].pressed;
    // The stick counts once well over to a side and lets go only when nearly back.
    const x = pad.axes[0] || 0;
    const leftStick = state.stick < 0 ? x < -kStickOff : x <= -kStickOn;
    const rightStick = state.stick > 0 ? x > kStickOff : x >= kStickOn;
    state.stick = leftStick ? -1 : rightStick ? 1 : 0;
    this.padHold(state, kVk.left, leftStick || b(kButton.padLeft));
    this.padHold(state, kVk.right, rightStick || b(kButton.padRight));
    this.padHold(state, kVk.comma, b(kButton.leftShoulder));
    this.padHold(state, kVk.period, b(kButton.rightShoulder));
    this.padHold(state, kVk.space, b(kButton.a));
    this.padHold(state, kVk.enter, b(kButton.b));
    const was = state.presses || {};
    const pressed = (i) => b(i) && !was[i];
    for (const [button, ch] of kTyped) {
      if (pressed(button) && !this.page.w._wh_replaying()) {
        this.page.input(() => this.page.w._wh_character(ch.charCodeAt(0), 0));
      }
    }
    if (pressed(kButton.back)) this.page.nextHelpPage();
    state.presses = {};
    for (const button of [kButton.back, ...kTyped.map(([button]) => button)]) {
      state.presses[button] = b(button);
    }
  }

  padRelease(state) {
    for (const vk of Object.keys(state.held)) this.padHold(state, Number(vk), false);
  }
}
