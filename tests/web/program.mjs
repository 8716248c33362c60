// The real program in a browser page, driven as a child and as assistive technology drive it: each
// control is found by its role and its name in the page's accessibility tree (puppeteer's ARIA
// queries), read by its text, and pressed with real taps, clicks and keys at its place.

export const texts = {
  mainCaption: "Zelvorin Ver.2.12",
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
  kinds: "もんだいえらび",
  notAWholeNumber: (text) => `'${text}' は整数ではありません.`,
  // The page's own, around the program.
  ended: "おしまいです。また あそんでね。",
  again: "もういちど はじめる",
  retry: "もういちど ためす",
  cannotRun: "この ブラウザでは うごきません。あたらしい ブラウザで ひらいてね。",
  cannotLoad: "よみこめませんでした。ネットに つながっているか たしかめて、もういちど ためしてね。",
  noScript: "このページを つかうには JavaScript を オンに してください。",
};

// The main window's fields, by the names screen readers give them.
export const fields = {
  left: "はじめの かず",
  sign: "きごう",
  right: "つぎの かず",
  answer: "こたえ",
  message: "おしらせ",
  count: "もんだいの かず",
  number: "いまの もんだいの ばんごう",
  seconds: "こたえが でるまでの びょうすう",
  prompt: "しつもん",
  box: "こたえる かず",
};

export const aria = (role, name) => `::-p-aria([name=${JSON.stringify(name)}][role="${role}"])`;

export class Program {
  constructor(page, { touch = false } = {}) {
    this.page = page;
    this.touch = touch;
  }

  // Waits until the program has drawn its main window, or the page says why it cannot.
  async started(timeout = 60_000) {
    await this.page.waitForFunction(
      () => performance.getEntriesByName("zelvorin-first-frame").length > 0 ||
        !document.getElementById("failed").hidden,
      { timeout, polling: 50 });
    const failed = await this.page.evaluate(() =>
      document.getElementById("failed").hidden ? null : document.getElementById("failed-text").textContent);
    if (failed)
      throw new Error(`the page says: ${failed}`);
  }

  // The control of that role and name, once it is there.
  control(role, name, timeout = 10_000) {
    return this.page.waitForSelector(aria(role, name), { timeout });
  }

  // The control, or null where the page has none now.
  find(role, name) {
    return this.page.$(aria(role, name));
  }

  gone(role, name, timeout = 10_000) {
    return this.page.waitForSelector(aria(role, name), { hidden: true, timeout });
  }

  async text(name) {
    return (await this.control("textbox", name)).evaluate((e) => e.textContent);
  }

  async press(role, name) {
    const control = await this.control(role, name);
    if (this.touch)
      await control.tap();
    else
      await control.click();
  }

  button(name) {
    return this.press("button", name);
  }

  async keys(...captions) {
    for (const caption of captions)
      await this.press("button", caption);
  }

  async checked(name) {
    return (await this.control("checkbox", name)).evaluate((e) => e.checked);
  }

  dialog() {
    return this.control("dialog", texts.dialogCaption);
  }

  dialogClosed() {
    return this.gone("dialog", texts.dialogCaption);
  }

  // Opens the number window by its check box: ticks it, or unticks and ticks it again.
  async ask(box) {
    if (await this.checked(box))
      await this.press("checkbox", box);
    await this.press("checkbox", box);
    return this.dialog();
  }

  // The rectangle of a control in the page's pixels.
  async rect(role, name) {
    const box = await (await this.control(role, name)).boundingBox();
    return [box.x, box.y, box.width, box.height].map(Math.round);
  }

  // Records, inside the page, every state of the problem panel and the counters until
  // stopRecording(), each with the moment the page changed it (a problem: its number changed; an
  // answer: the answer changed); and every announcement of the live region, with its moment.
  async startRecording() {
    const names = ["left", "sign", "right", "answer", "number", "message", "count"];
    const handles = await Promise.all(names.map((n) => this.control("textbox", fields[n])));
    const status = await this.page.$('::-p-aria([role="status"])');
    await this.page.evaluate((names, status, ...boxes) => {
      window.drillLog = [];
      window.announcements = [];
      let last = "";
      let changedAt = { number: 0, answer: 0 };
      const read = () => Object.fromEntries(names.map((n, i) => [n, boxes[i].textContent]));
      const note = () => {
        const state = read();
        const key = JSON.stringify(state);
        if (key === last)
          return;
        const before = last ? JSON.parse(last) : {};
        last = key;
        const now = performance.now();
        if (state.number !== before.number)
          changedAt.number = now;
        if (state.answer !== before.answer)
          changedAt.answer = now;
        window.drillLog.push({ shownAt: state.answer === "" ? changedAt.number : changedAt.answer, ...state });
      };
      window.drillObserver = new MutationObserver(note);
      for (const box of boxes)
        window.drillObserver.observe(box, { childList: true, characterData: true, subtree: true });
      window.statusObserver = new MutationObserver(() => {
        if (status.textContent !== "")
          window.announcements.push({ at: performance.now(), text: status.textContent });
      });
      window.statusObserver.observe(status, { childList: true, characterData: true, subtree: true });
    }, names, status, ...handles);
  }

  stopRecording() {
    return this.page.evaluate(() => {
      window.drillObserver.disconnect();
      window.statusObserver.disconnect();
      return { steps: window.drillLog, announcements: window.announcements };
    });
  }
}

// The value a problem shown as `left sign right` must have as its answer.
export function expectedAnswer(left, sign, right) {
  const a = Number(left.trim());
  const b = Number(right.trim());
  return { "＋": a + b, "－": a - b, "×": a * b, "÷": a / b }[sign];
}
