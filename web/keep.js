// The world kept in the browser between visits (the page's autosave): a save file, the desktop's
// own format, in the site's local storage as base64; and whether the first visit's card was seen. Local storage is written at once, so the
// world is kept even by a page being left or reloaded, where a slower store's writes are lost.
// Storage may be refused (a private window, a world too large for the site's share): then nothing
// is kept, no older world is left to come back instead, and the page plays on.
const kKey = "wreckhaul.autosave";
const kChunk = 0x8000; // bytes turned into a string at a time

export function keepWorld(bytes) {
  try {
    let text = "";
    for (let i = 0; i < bytes.length; i += kChunk) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + kChunk));
    }
    localStorage.setItem(kKey, btoa(text));
    return true;
  } catch {
    try {
      localStorage.removeItem(kKey);
    } catch {
      // storage refused altogether
    }
    return false;
  }
}

// The kept save's bytes, or null when there is none (or storage is refused or damaged).
export function keptWorld() {
  try {
    const text = localStorage.getItem(kKey);
    if (text === null) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

// Whether the first visit's card has been put away, in this browser; storage refused reads as
// not yet, so a private window shows the card at every visit.
const kWelcomeKey = "wreckhaul.welcome";

export function welcomeSeen() {
  try {
    return localStorage.getItem(kWelcomeKey) === "seen";
  } catch {
    return false;
  }
}

export function keepWelcomeSeen() {
  try {
    localStorage.setItem(kWelcomeKey, "seen");
  } catch {
    // storage refused: the card comes back at the next visit
  }
}
