// The first visit's card of five things to try, in the game's own words (the same as the
// window's), over the view until the first key or click, which still does what it does; once put
// away it is kept so in the browser and never shown again.
import { keepWelcomeSeen, welcomeSeen } from "./keep.js";

export class Welcome {
  constructor(page) {
    this.page = page;
    this.shown = false;
  }

  build() {
    if (welcomeSeen()) return;
    const [title, ...rest] = this.page.str(this.page.w._wh_welcome(this.page.touch.shown() ? 1 : 0)).split("\n").filter((l) => l !== "");
    const foot = rest.pop();
    const card = document.getElementById("welcome");
    const heading = document.createElement("h2");
    heading.textContent = title;
    const steps = document.createElement("ol");
    for (const step of rest) steps.appendChild(document.createElement("li")).textContent = step;
    const end = document.createElement("p");
    end.textContent = foot;
    card.replaceChildren(heading, steps, end);
    card.hidden = false;
    document.getElementById("hint").hidden = true; // the card says where the help is
    this.shown = true;
    // Listening before the page's own handlers see the event, and letting it go on to them.
    this.end = () => this.putAway();
    window.addEventListener("keydown", this.end, true);
    window.addEventListener("pointerdown", this.end, true);
  }

  putAway() {
    if (!this.shown) return;
    this.shown = false;
    document.getElementById("welcome").hidden = true;
    window.removeEventListener("keydown", this.end, true);
    window.removeEventListener("pointerdown", this.end, true);
    keepWelcomeSeen();
  }
}
