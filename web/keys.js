// The browser's keys as the window reports them to the game: Windows virtual-key codes for
// key-down and key-up, and the characters that keys type without text of their own.

// Virtual-key codes of the keys the browser names by their place (KeyboardEvent.code).
const kCodeKeys = {
  Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 16, ShiftRight: 16,
  ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20,
  Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
  ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46,
  NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDivide: 111, NumLock: 144,
  ScrollLock: 145, Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
  Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
};
// Keypad keys with Num Lock off act as the navigation keys printed on them; keypad 5 is Clear.
const kKeypadNavigation = [45, 35, 40, 34, 37, 12, 39, 36, 38, 33];
const kVkA = 65;
const kVkZero = 48;
const kVkNumpad0 = 96;
const kVkDecimal = 110;
const kVkDelete = 46;
const kVkF1 = 112;

// The characters a key types without text of its own, as the window reports them.
const kControlCharacters = { Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9 };

// The virtual-key code of a key event, 0 for a key the game is not told about.
export function virtualKey(e) {
  if (e.key.length === 1 && /[a-z]/i.test(e.key)) {
    return kVkA + e.key.toLowerCase().charCodeAt(0) - 97; // the letter the layout types
  }
  let m = /^Digit([0-9])$/.exec(e.code);
  if (m) return kVkZero + Number(m[1]);
  m = /^F([0-9]{1,2})$/.exec(e.code);
  if (m && Number(m[1]) >= 1 && Number(m[1]) <= 12) return kVkF1 + Number(m[1]) - 1;
  m = /^Numpad([0-9])$/.exec(e.code);
  if (m) {
    const numLock = e.getModifierState && e.getModifierState("NumLock");
    return numLock ? kVkNumpad0 + Number(m[1]) : kKeypadNavigation[Number(m[1])];
  }
  if (e.code === "NumpadDecimal") {
    return e.getModifierState && e.getModifierState("NumLock") ? kVkDecimal : kVkDelete;
  }
  if (/^Key[A-Z]$/.test(e.code)) return kVkA + e.code.charCodeAt(3) - 65;
  return kCodeKeys[e.code] || 0;
}

// The character a key press types (Esc, Enter, Backspace and Tab included), or -1; only codes
// that fit a byte reach the game, as in the window.
export function typedCharacter(e) {
  const ch = kControlCharacters[e.code] !== undefined ? kControlCharacters[e.code]
           : e.key.length === 1 ? e.key.charCodeAt(0) : -1;
  return ch <= 255 ? ch : -1;
}
