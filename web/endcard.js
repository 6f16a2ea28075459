// The card a replay ends on, over the view: the game's own words for it (the title, then each
// choice with its key), its buttons clickable, Enter, P and Esc choosing through the actions'
// table. What each choice does is the game's driver's; here the page shows the card and runs the
// pass after a choice as after any jump.

export class EndCard {
  constructor(page) {
    this.page = page;
    this.w = page.w;
    this.shown = 0; // how the replay ended when the card was last built (0: no card)
  }

  // How the replay ended, while its card is up: 1 its last pass, 2 its Esc; 0 for no card.
  end() {
    return this.w._wh_replay_end();
  }

  // Shows, builds or hides the card as the game stands.
  draw() {
    const end = this.end();
    if (end === this.shown) return;
    this.shown = end;
    // The card has the middle of the view: the first visit's card, if up, waits behind it.
    document.getElementById("welcome").classList.toggle("behind-end-card", end !== 0);
    const card = document.getElementById("end-card");
    card.hidden = end === 0;
    if (end === 0) return;
    const [title, ...choices] = this.page.str(this.w._wh_end_card()).split("\n").filter((l) => l);
    const heading = document.createElement("p");
    heading.textContent = title;
    card.replaceChildren(heading);
    for (const line of choices) {
      const [key, words, action] = line.split("\t");
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.action = action;
      const kbd = document.createElement("kbd");
      kbd.textContent = key;
      button.append(kbd, words);
      button.addEventListener("click", (e) => {
        e.currentTarget.blur();
        this.choose(action);
      });
      card.append(button);
    }
  }

  // A choice on the card, by its action's name; the world then runs on from where it stands.
  choose(action) {
    const calls = { watchAgain: "_wh_watch_again", playOnBeforeEnd: "_wh_play_on_before_end",
                    closeEndCard: "_wh_close_end_card" };
    if (!calls[action]) return;
    const before = this.page.worlds.hash();
    if (!this.w[calls[action]]()) return;
    this.page.queue = [];
    this.page.worlds.afterJump(action, before);
    this.draw();
    this.page.canvas.focus({ preventScroll: true });
  }
}
