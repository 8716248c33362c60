// The real program in a browser page, driven as a child would drive it: the page's controls are
// found through the program's own list of them (Module.zelvorinControls(), in page pixels) and
// pressed with real taps, clicks and keys at their place.

export const texts = {
  start: "スタート",
  quit: "おしまい",
  startPrompt: "もんだいをえらんでｽﾀｰﾄﾎﾞﾀﾝをおしてね",
  drillMessage: "じかんまでにかんがえて、口でいってね",
  endMessage: "ぜんぶ　おしまいです。",
  dialogCaption: "かずの　にゅうりょく",
  countPrompt: "もんだいすうは→",
  secondsPrompt: "なんびょうにしますか→",
  erase: "けす",
  enter: "エンター",
  setCount: "もんだいすうをきめる（１００問まで）",
  setWaitingTime: "まちじかんをきめる",
  notAWholeNumber: (text) => `'${text}' は整数ではありません.`,
  // The page's own, around the program.
  ended: "おしまいです。また あそんでね。",
  again: "もういちど はじめる",
};

export class Program {
  constructor(page, { touch = false } = {}) {
    this.page = page;
    this.touch = touch;
  }

  // Waits until the program has drawn its main window.
  async started(timeout = 120_000) {
    await this.page.waitForFunction(
      () => performance.getEntriesByName("zelvorin-first-frame").length > 0 ||
        !document.getElementById("failed").hidden,
      { timeout, polling: 100 });
    const failed = await this.page.evaluate(() =>
      document.getElementById("failed").hidden ? null : document.getElementById("failed-text").textContent);
    if (failed)
      throw new Error(`the page says: ${failed}`);
  }

  controls() {
    return this.page.evaluate(() => JSON.parse(window.zelvorin.zelvorinControls()));
  }

  // The control named `name` (in `window`, where given), or undefined.
  async find(name, window) {
    return (await this.controls()).find((c) => c.name === name && (!window || c.window === window));
  }

  async text(name, window = "Form1") {
    const control = await this.find(name, window);
    if (!control)
      throw new Error(`no control ${window}.${name}`);
    return control.text;
  }

  // Waits until `test` holds for the list of controls; returns what it returned.
  async until(what, test, timeout = 20_000) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      const controls = await this.controls();
      last = test(controls);
      if (last)
        return last;
      if (Date.now() > end)
        throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async press(control) {
    const x = control.x + control.width / 2;
    const y = control.y + control.height / 2;
    if (this.touch)
      await this.page.touchscreen.tap(x, y);
    else
      await this.page.mouse.click(x, y);
  }

  // Presses the control named `name`, or the key of the keypad whose caption is `name`.
  async pressNamed(name, window = "Form1") {
    const control = await this.until(`${window}.${name}`,
      (all) => all.find((c) => c.window === window && (c.name === name ||
        (/^Q(Push|Radio)Button$/.test(c.class) && c.text.replace("&", "") === name))));
    await this.press(control);
  }

  async pressKeys(...captions) {
    for (const caption of captions)
      await this.pressNamed(caption, "Form2");
  }

  dialogShown() {
    return this.until("the number window", (all) => all.find((c) => c.name === "Form2"));
  }

  dialogClosed() {
    return this.until("the number window to close", (all) => !all.some((c) => c.name === "Form2"));
  }

  // Records, inside the page, every state of the problem panel and the counters, until
  // stopRecording(). Each state comes with the moment the program showed it, as its edits
  // noted it: `shownAt` is when the problem number (a problem) or the answer changed last.
  startRecording() {
    return this.page.evaluate(() => {
      const names = ["Edit1", "Edit4", "Edit2", "Edit3", "Edit6", "Edit8", "Edit5"];
      window.drillLog = [];
      let last = "";
      window.drillRecorder = setInterval(() => {
        const all = JSON.parse(window.zelvorin.zelvorinControls());
        const field = (n) => all.find((c) => c.name === n && c.window === "Form1") || {};
        const state = Object.fromEntries(names.map((n) => [n, field(n).text]));
        const key = JSON.stringify(state);
        if (key !== last) {
          last = key;
          const shownAt = state.Edit3 === "" ? field("Edit6").changedAt : field("Edit3").changedAt;
          window.drillLog.push({ shownAt, ...state });
        }
      }, 10);
    });
  }

  stopRecording() {
    return this.page.evaluate(() => {
      clearInterval(window.drillRecorder);
      return window.drillLog;
    });
  }
}

// The value a problem shown as `left sign right` must have as its answer.
export function expectedAnswer(left, sign, right) {
  const a = Number(left.trim());
  const b = Number(right.trim());
  return { "＋": a + b, "－": a - b, "×": a * b, "÷": a / b }[sign];
}
