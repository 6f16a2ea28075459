// The page's entry: the game's module loads, then the page runs over it; the service worker
// (sw.js) is registered to keep the page for playing offline.
import { Page } from "./page.js";

const kUpdateCheckMs = 60 * 60 * 1000; // a page kept open asks for a new version this often at most

function cannotStart(why) {
  document.getElementById("loading").textContent = "The game could not start: " + why;
}

// Registers the worker where the browser has one for this page (an http(s) address: not a page
// opened from the disk). A new version taking over an open page is told; the page's files in
// memory stay the old version's until a reload.
function keepForOffline(page) {
  if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) return;
  const workers = navigator.serviceWorker;
  // A first visit's page is taken over by the worker that kept that very version: nothing to tell.
  let controlled = workers.controller !== null;
  workers.addEventListener("controllerchange", () => {
    const first = !controlled;
    controlled = true;
    if (first) return;
    const text = "a new version is ready: reload";
    document.getElementById("bar-note").textContent = text;
    if (page) page.overlays.showNote(text, true);
  });
  workers.register("sw.js").then((registration) => {
    // An installed page may be left open for days: coming back to it asks for a new version.
    let checked = Date.now();
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState !== "visible" || Date.now() - checked < kUpdateCheckMs) return;
      checked = Date.now();
      registration.update().catch(() => {}); // offline: the next time
    });
  }, () => {}); // refused (storage off, a private window): the page plays online as before
}

if (typeof createWreckhaul !== "function") {
  cannotStart("wreckhaul.js did not load");
} else {
  createWreckhaul().then((wasm) => {
    const page = new Page(wasm);
    page.run();
    keepForOffline(page);
  }, (error) => cannotStart(error && error.message ? error.message : error));
}
