// The page's entry: the game's module loads, then the page runs over it.
import { Page } from "./page.js";

function cannotStart(why) {
  document.getElementById("loading").textContent = "The game could not start: " + why;
}

if (typeof createWreckhaul !== "function") {
  cannotStart("wreckhaul.js did not load");
} else {
  createWreckhaul().then((wasm) => new Page(wasm).run(),
                         (error) => cannotStart(error && error.message ? error.message : error));
}
