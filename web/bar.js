// The bar of the page's own actions: in a row where they all fit, else folded behind a menu
// button whose list drops over the view, so nothing in it ever runs off the screen.

export class Bar {
  constructor() {
    this.bar = document.getElementById("bar");
    this.button = document.getElementById("menu-button");
    this.actions = document.getElementById("bar-actions");
    this.folded = false;
    this.open = false;
    this.button.addEventListener("click", () => this.setOpen(!this.open));
    // An action chosen from the list closes it, once the action has had its click (Open… still
    // opens its chooser).
    this.actions.addEventListener("click", (e) => {
      if (this.folded && e.target.closest("button, label")) setTimeout(() => this.setOpen(false));
    });
    // While the list is open, a press elsewhere or Esc only closes it: the game does not see it.
    // Listening on the window before the page's own handlers.
    const away = (e) => {
      if (!this.open) return false;
      e.preventDefault();
      e.stopImmediatePropagation();
      this.setOpen(false);
      return true;
    };
    window.addEventListener("pointerdown", (e) => {
      if (!this.bar.contains(e.target)) away(e);
    }, true);
    window.addEventListener("keydown", (e) => {
      if (e.code === "Escape") away(e);
    }, true);
    // A label that grows ("Stop recording") may no longer fit.
    new MutationObserver(() => this.fold()).observe(this.actions,
      { subtree: true, childList: true, characterData: true });
  }

  // Folds the bar when its actions in a row are wider than the page, unfolds it when they fit.
  fold() {
    const bar = this.bar;
    bar.classList.remove("folded");
    const style = getComputedStyle(bar);
    const room = bar.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    this.folded = this.actions.scrollWidth > room;
    bar.classList.toggle("folded", this.folded);
    if (!this.folded) this.setOpen(false);
  }

  setOpen(open) {
    this.open = open && this.folded;
    this.bar.classList.toggle("open", this.open);
    this.button.setAttribute("aria-expanded", String(this.open));
  }
}
