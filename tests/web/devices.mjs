// What only Chromium can be made to send, as the children's devices send it: a Japanese input
// method, several fingers, an Android tablet with a keyboard, the browser's zoom and a larger text
// size, a page narrowed or turned with a window open, no WebGL, and what the accessibility tree
// offers a screen reader. Each runs in a context of its own.

import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import {
  Program, dialogFits, equal, expect, fields, inside, mainControls, mainFits, sleep, texts,
} from "./checks.mjs";

async function freshPage(browser, url, { viewport = { width: 1366, height: 768 }, touch = false, before } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  if (before)
    await before(page, session);
  await page.setViewport({ ...viewport, hasTouch: touch });
  const program = new Program(page, { touch });
  await page.goto(url);
  await program.started();
  return { context, page, session, program };
}

// Whether the element with the keyboard's focus takes text as an editable element does: where
// it does, an input method composes into it.
const focusEditable = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return !!e && (e.isContentEditable || e.tagName === "INPUT" || e.tagName === "TEXTAREA");
});

// A keyboard with the Japanese input method on, as a Chromebook's usually is: into an editable
// element the keys compose (the keydown is "Process", keyCode 229) and Enter commits; any other
// element gets plain keys, or, from some input methods, "Process" keydowns that name the key's
// place only.
export async function inputMethod(browser, url, shots) {
  const { context, page, session, program } = await freshPage(browser, url);
  try {
    await program.ask(texts.setWaitingTime);
    await program.keys(texts.erase);
    const typeWithInputMethod = async (text) => {
      if (await focusEditable(page)) {
        await session.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
        await session.send("Input.insertText", { text });
        return;
      }
      for (const ch of text)
        await page.keyboard.press(ch);
    };
    await typeWithInputMethod("1");
    // A "Process" keydown that names the key's place, as an input method may send it.
    await session.send("Input.dispatchKeyEvent", {
      type: "rawKeyDown", key: "Process", code: "Digit2", windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229,
    });
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Process", code: "Digit2", windowsVirtualKeyCode: 229 });
    expect(!(await focusEditable(page)), "the number window's box is not an editable element: no composition");
    equal(await program.text(fields.box), "12", "the digits typed with the input method on");
    await page.screenshot({ path: join(shots, "chromium-input-method.png") });
    await page.keyboard.press("Enter");
    await program.dialogClosed();
    equal(await program.text(fields.seconds), "12", "the waiting time typed with the input method on");
  } finally {
    await context.close();
  }
}

// A tablet's browser brings up its on-screen keyboard when an editable element takes the focus;
// a tap on the number window's box must not, so that the keypad stays in view.
export async function noOnScreenKeyboard(browser, url) {
  const { context, page, program } = await freshPage(browser, url, {
    viewport: { width: 1024, height: 768 }, touch: true,
    before: (page, session) => session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 }),
  });
  try {
    await program.ask(texts.setCount);
    await program.press("textbox", fields.box);
    await program.keys("7");
    expect(!(await focusEditable(page)), "an editable element took the focus: the tablet would show its keyboard");
    equal(await program.text(fields.box), "107", "the keypad types after the tap");
  } finally {
    await context.close();
  }
}

// Several fingers on a touch screen: a thumb rests on the page (here on おしまい) while another
// finger taps. The tap works, and lifting the thumb triggers nothing.
export async function restingFinger(browser, url) {
  const { context, page, session, program } = await freshPage(browser, url, {
    viewport: { width: 1024, height: 768 }, touch: true,
    before: (page, session) => session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 }),
  });
  const centre = async (role, name) => {
    const box = await (await program.control(role, name)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const touch = (type, touchPoints) => session.send("Input.dispatchTouchEvent", { type, touchPoints });
  try {
    const thumb = { ...(await centre("button", texts.quit)), id: 1 };
    const finger = { ...(await centre("button", texts.start)), id: 2 };
    await touch("touchStart", [thumb]);
    await sleep(300);
    await touch("touchStart", [thumb, finger]);
    await touch("touchEnd", [finger]);
    await page.waitForFunction((box) => box.textContent === "1", { timeout: 5_000 },
      await program.control("textbox", fields.number));
    equal(await program.text(fields.message), texts.drillMessage, "Start tapped beside a resting thumb");
    await touch("touchEnd", [thumb]);
    await sleep(500);
    await program.control("main", texts.mainCaption);
    expect(await page.$eval("#ended", (e) => e.hidden), "the thumb lifted from おしまい ended the program");

    // On the keypad: a thumb on 9, a finger on 4.
    await program.ask(texts.setCount);
    await program.keys(texts.erase, texts.erase);
    const nine = { ...(await centre("button", "9")), id: 3 };
    const four = { ...(await centre("button", "4")), id: 4 };
    await touch("touchStart", [nine]);
    await touch("touchStart", [nine, four]);
    await touch("touchEnd", [four]);
    await touch("touchEnd", [nine]);
    await sleep(200);
    equal(await program.text(fields.box), "4", "the finger's key typed, the thumb's not");
    // A press follows the finger from key to key, and types the key it ends on.
    const seven = { ...(await centre("button", "7")), id: 5 };
    const eight = await centre("button", "8");
    await touch("touchStart", [seven]);
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ ...eight, id: 5 }] });
    await touch("touchEnd", [{ ...eight, id: 5 }]);
    await sleep(200);
    equal(await program.text(fields.box), "48", "the key the finger ended on");
  } finally {
    await context.close();
  }
}

// An Android tablet with a keyboard: each key types once, Shift types nothing of its own.
export async function androidKeyboard(browser, url) {
  const { context, page, program } = await freshPage(browser, url, {
    viewport: { width: 1280, height: 800 }, touch: true,
    before: async (page, session) => {
      await session.send("Emulation.setUserAgentOverride", {
        userAgent: "Mozilla/5.0 (Linux; Android 14; SM-X200) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36",
        platform: "Linux armv8l",
      });
      await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    },
  });
  try {
    await program.ask(texts.setCount);
    await program.keys(texts.erase, texts.erase);
    await page.keyboard.press("Shift");
    await page.keyboard.press("5");
    await page.keyboard.press("Shift");
    await page.keyboard.press("0");
    equal(await program.text(fields.box), "50", "Shift, 5, Shift, 0 on an Android tablet's keyboard");
    await page.keyboard.press("Enter");
    await program.dialogClosed();
    equal(await program.text(fields.count), "50", "the count typed on the tablet's keyboard");
  } finally {
    await context.close();
  }
}

// A click beside the number window (a Chromebook's touchpad), then the keyboard: the keys still
// reach the window.
export async function clickBeside(browser, url) {
  const { context, page, program } = await freshPage(browser, url);
  try {
    await program.ask(texts.setCount);
    await page.mouse.click(20, 20);
    await page.mouse.click(1300, 700);
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("7");
    equal(await program.text(fields.box), "7", "keys after a click beside the window");
    await page.keyboard.press("Enter");
    await program.dialogClosed();
    equal(await program.text(fields.count), "7", "the count after a click beside the window");
  } finally {
    await context.close();
  }
}

// The page narrowed (a Chromebook's window made smaller) and a phone turned, with the number
// window open and then with the error report over it: both refit and stay wholly inside.
export async function narrowedWithWindowsOpen(browser, url, shots) {
  const { context, page, program } = await freshPage(browser, url);
  try {
    await program.ask(texts.setCount);
    const sizes = [
      { name: "narrowed", width: 600, height: 768 },
      { name: "phone-upright", width: 390, height: 844 },
      { name: "phone-turned", width: 844, height: 390 },
    ];
    for (const size of sizes) {
      await page.setViewport({ width: size.width, height: size.height });
      await sleep(200);
      await dialogFits(program, size.name);
      await page.screenshot({ path: join(shots, `chromium-${size.name}-number-window.png`) });
    }
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Enter");
    const report = await program.control("alertdialog", "Zelvorin");
    for (const size of [...sizes].reverse()) {
      await page.setViewport({ width: size.width, height: size.height });
      await sleep(200);
      const box = await report.boundingBox();
      expect(inside([box.x, box.y, box.width, box.height], size),
        `the error report inside the ${size.name} page: ${JSON.stringify(box)}`);
      const ok = await (await program.control("button", "OK")).boundingBox();
      expect(inside([ok.x, ok.y, ok.width, ok.height], size), `OK inside the ${size.name} page`);
      await page.screenshot({ path: join(shots, `chromium-${size.name}-error-report.png`) });
    }
  } finally {
    await context.close();
  }
}

// The browser's zoom from 50 % to 200 %, and a larger default text size: the layout stays whole,
// nothing reaches out of the page, and no control's text overflows more than at 100 %.
export async function zoomAndTextSize(browser, url, shots) {
  const { context, page, session, program } = await freshPage(browser, url);
  const overflow = () => page.evaluate(() => [...document.querySelectorAll("#program [role=textbox], #program button")]
    .map((e) => Math.max(0, e.scrollWidth - e.clientWidth)));
  const pageOverflows = () => page.evaluate(() =>
    document.documentElement.scrollWidth > document.documentElement.clientWidth ||
    document.documentElement.scrollHeight > document.documentElement.clientHeight);
  try {
    const atHundred = await overflow();
    for (const zoom of [0.5, 0.75, 1.25, 1.5, 2]) {
      // At a zoom the page gets a viewport that much smaller or larger in its own pixels, and a
      // device pixel ratio that much larger or smaller.
      const size = { width: Math.round(1366 / zoom), height: Math.round(768 / zoom) };
      await session.send("Emulation.setDeviceMetricsOverride", { ...size, deviceScaleFactor: zoom, mobile: false });
      await sleep(200);
      await mainFits(program, `${zoom * 100} %`);
      expect(!(await pageOverflows()), `the page scrolls at ${zoom * 100} %`);
      equal(await overflow(), atHundred, `the controls' text at ${zoom * 100} %`);
      await program.ask(texts.setCount);
      await dialogFits(program, `${zoom * 100} %`);
      await page.screenshot({ path: join(shots, `chromium-zoom-${zoom * 100}.png`) });
      await program.keys(texts.enter);
      await program.dialogClosed();
    }
    await session.send("Emulation.clearDeviceMetricsOverride");
    await page.setViewport({ width: 1366, height: 768 });
    await session.send("Page.setFontSizes", { fontSizes: { standard: 32, fixed: 26 } });
    await sleep(200);
    await mainFits(program, "larger text");
    expect(!(await pageOverflows()), "the page scrolls with a larger text size");
    equal(await overflow(), atHundred, "the controls' text with a larger text size");
    await page.screenshot({ path: join(shots, "chromium-larger-text.png") });
  } finally {
    await context.close();
  }
}

// A browser without WebGL (a thin client, a blocked GPU, a managed device): the page needs none.
export async function withoutWebGL(launch, url, shots) {
  const browser = await launch(["--disable-webgl", "--disable-3d-apis"]);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    const program = new Program(page);
    await page.goto(url);
    await program.started();
    expect(await page.evaluate(() => !document.createElement("canvas").getContext("webgl")),
      "WebGL switched off");
    await program.button(texts.start);
    await page.waitForFunction((box) => box.textContent !== "", { timeout: 10_000 },
      await program.control("textbox", fields.answer));
    await page.screenshot({ path: join(shots, "chromium-without-webgl.png") });
  } finally {
    await browser.close();
  }
}

// What a screen reader is offered: the main window's controls with their roles and Japanese
// names, the number window as a dialog with its keypad, the error report as an alert.
export async function accessibilityTree(browser, url) {
  const { context, page, session, program } = await freshPage(browser, url);
  const tree = async () => (await session.send("Accessibility.getFullAXTree")).nodes
    .filter((n) => !n.ignored)
    .map((n) => ({ role: n.role?.value, name: n.name?.value, value: n.value?.value }));
  const has = (nodes, role, name) => nodes.some((n) => n.role === role && n.name === name);
  try {
    let nodes = await tree();
    for (const [role, name] of mainControls)
      expect(has(nodes, role, name), `the main window offers ${role} "${name}"`);
    equal(nodes.filter((n) => n.role === "radio").map((n) => n.name),
      ["やさしいたしざん", "やさしいひきざん", "九九", "むずかしいたしざん", "むずかしいひきざん", "かけざん",
        "わりざん", "小数のたしざん", "小数のひきざん"], "the kinds, column by column");
    expect(has(nodes, "main", texts.mainCaption), "the main window");
    expect(nodes.some((n) => n.role === "status"), "a live region for the problems");
    equal(nodes.find((n) => n.role === "textbox" && n.name === fields.seconds).value, "3", "the waiting time's value");

    await program.ask(texts.setCount);
    nodes = await tree();
    expect(has(nodes, "dialog", texts.dialogCaption), "the number window as a dialog");
    expect(has(nodes, "group", "すうじの キーボード"), "the keypad");
    for (const key of ["けす", "0", "9", ".", "エンター"])
      expect(has(nodes, "button", key), `the key ${key}`);
    expect(has(nodes, "textbox", fields.box) && has(nodes, "textbox", fields.prompt), "the number window's boxes");
    await program.keys(texts.erase, texts.erase, texts.enter);
    await program.control("alertdialog", "Zelvorin");
    nodes = await tree();
    expect(has(nodes, "alertdialog", "Zelvorin"), "the error report as an alert");
    await program.button("OK");
  } finally {
    await context.close();
  }
}

// Browsers slow down a hidden page's timers and stop a frozen page's altogether, and run them
// late once it is shown again. The drill keeps its rules: the step that was due runs then, each
// step after it has its full time, and no catch-up steps come in a burst. The browser lets go of
// the screen while the page is hidden; the program asks for it again when it is shown.
export async function hiddenPage(browser, url, recordWakeLock, slack) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordWakeLock);
  const program = new Program(page);
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url);
  await program.started();
  await program.startRecording();
  await program.button(texts.start);
  await page.waitForFunction((box) => box.textContent === "1", { timeout: 10_000 },
    await program.control("textbox", fields.number));
  await page.waitForFunction(() => window.wakeLog.includes("granted"), { timeout: 10_000 });

  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10_000 });
  const session = await page.createCDPSession();
  await session.send("Page.setWebLifecycleState", { state: "frozen" });
  await sleep(7_000);
  await session.send("Page.setWebLifecycleState", { state: "active" });
  await page.bringToFront();
  await other.close();

  await page.waitForFunction((box) => box.textContent === "3", { timeout: 30_000 },
    await program.control("textbox", fields.number));
  const { steps: log } = await program.stopRecording();
  const steps = log.filter((s) => s.message === texts.drillMessage);
  expect(steps.length >= 5, `problem, answer, problem, answer, problem: ${JSON.stringify(steps)}`);
  for (let i = 1; i < steps.length; ++i) {
    const least = (steps[i - 1].answer === "" ? 3000 : 2000) - slack;
    const shown = steps[i].shownAt - steps[i - 1].shownAt;
    expect(shown >= least, `step ${i} after ${shown.toFixed(0)} ms: ${JSON.stringify(steps)}`);
  }
  const wakeLog = await page.evaluate(() => window.wakeLog);
  equal(wakeLog.slice(0, 4), ["request", "granted", "lost", "request"],
    "the screen let go while hidden and asked for again when shown");
  await page.close();
}

// Where the browser refuses the wake lock, or has none, the drill runs all the same, and why is
// written to the console once, however many drills ask. A lock the browser grants only after
// おしまい is let go at once.
export async function wakeLockCases(browser, url) {
  const cases = [
    { what: "refused", reason: "NotAllowedError: not now", before: () => {
      navigator.wakeLock.request = () => Promise.reject(new DOMException("not now", "NotAllowedError"));
    } },
    { what: "missing", reason: "this browser has no Screen Wake Lock API", before: () => {
      Object.defineProperty(Navigator.prototype, "wakeLock", { get: () => undefined });
    } },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    await page.evaluateOnNewDocument(c.before);
    const program = new Program(page);
    await page.goto(url);
    await program.started();
    for (let drill = 0; drill < 2; ++drill) {
      await program.button(texts.start);
      await page.waitForFunction((box) => box.textContent !== "", { timeout: 10_000 },
        await program.control("textbox", fields.answer));
    }
    const notes = lines.filter((line) => line.includes("not held through the browser"));
    equal(notes.length, 1, `${c.what}: lines about the screen: ${JSON.stringify(notes)}`);
    expect(notes[0].endsWith(c.reason), `${c.what}: the reason in ${notes[0]}`);
    await context.close();
  }

  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      window.lateLog = [];
      const request = navigator.wakeLock.request.bind(navigator.wakeLock);
      navigator.wakeLock.request = (type) => new Promise((resolve) => setTimeout(resolve, 1500)).then(() => request(type))
        .then((sentinel) => {
          window.lateLog.push("granted");
          sentinel.addEventListener("release", () => window.lateLog.push("released"));
          return sentinel;
        });
    });
    const program = new Program(page);
    await page.goto(url);
    await program.started();
    await program.button(texts.start);
    await program.button(texts.quit);
    await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10_000 });
    await page.waitForFunction(() => window.lateLog.length >= 2, { timeout: 10_000 }).catch(() => {});
    equal(await page.evaluate(() => window.lateLog), ["granted", "released"],
      "a lock granted after おしまい let go at once");
  } finally {
    await context.close();
  }
}

// Where the browser cannot run the program, its download fails, or JavaScript is off, the page
// says so in Japanese instead of staying blank.
export async function pageMessages(browser, url) {
  const cases = [
    { what: "a browser without WebAssembly", before: () => { delete window.WebAssembly; }, text: texts.cannotRun },
    { what: "a failed download", block: /\.wasm$/, text: texts.cannotLoad },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (c.before)
      await page.evaluateOnNewDocument(c.before);
    if (c.block) {
      await page.setRequestInterception(true);
      page.on("request", (request) => (c.block.test(request.url()) ? request.abort() : request.continue()));
    }
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById("failed").hidden, { timeout: 30_000 });
    equal(await page.$eval("#failed-text", (p) => p.textContent), c.text, c.what);
    expect(await page.$eval("#loading", (d) => d.hidden), `${c.what}: the loading screen gone`);
    await context.close();
  }
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(url);
    // What the page shows, as a screen reader reads it: the page runs no script of its own now.
    const said = [];
    const walk = (node) => {
      if (node.role === "StaticText")
        said.push(node.name);
      for (const child of node.children || [])
        walk(child);
    };
    walk(await page.accessibility.snapshot());
    equal(said, [texts.noScript], "without JavaScript");
  } finally {
    await context.close();
  }
}

// Resting the mouse pointer on a control that has a hint shows it after the hint pause, on an aqua
// background, and takes it away after two and a half seconds.
export async function hint(browser, url) {
  const { context, page, program } = await freshPage(browser, url);
  try {
    const group = await (await program.control("radiogroup", texts.kinds)).boundingBox();
    await page.mouse.move(group.x + group.width - 20, group.y + group.height / 2);
    const tip = await page.waitForSelector('::-p-aria([role="tooltip"])', { timeout: 2_000 }).catch(() => null)
      || await page.waitForSelector(".hint:not([hidden])", { timeout: 2_000 });
    equal(await tip.evaluate((e) => [e.textContent, getComputedStyle(e).backgroundColor]),
      ["もんだいをえらびます", "rgb(0, 255, 255)"], "the hint");
    await page.waitForSelector(".hint", { hidden: true, timeout: 5_000 });
  } finally {
    await context.close();
  }
}

// The faces the site brings are downloaded only where the device has no Japanese face of its own:
// not here, where the machine has Noto CJK; and where a device has no Japanese face (a browser
// that sees Latin faces alone), they are, and the texts are drawn in them.
export async function devicesOwnFaces(browser, launch, url, shots) {
  const downloadedFaces = (page) => page.evaluate(() => performance.getEntriesByType("resource")
    .map((e) => new URL(e.name).pathname).filter((p) => p.includes("/fonts/")));
  const { context, page, program } = await freshPage(browser, url);
  try {
    await program.button(texts.start);
    await program.ask(texts.setCount);
    await sleep(500);
    equal(await downloadedFaces(page), [], "faces downloaded on a device with Japanese faces");
  } finally {
    await context.close();
  }

  const folder = mkdtempSync(join(tmpdir(), "zelvorin-fonts-"));
  writeFileSync(join(folder, "fonts.conf"), `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>${folder}/cache</cachedir></fontconfig>
`);
  const latinOnly = await launch([], { FONTCONFIG_FILE: join(folder, "fonts.conf") });
  try {
    const page = await latinOnly.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    const program = new Program(page);
    await page.goto(url);
    await program.started();
    await program.ask(texts.setCount);
    await page.waitForFunction(() => document.fonts.status === "loaded", { timeout: 10_000 });
    await sleep(300);
    const faces = (await downloadedFaces(page)).map((p) => p.replace(/^.*\//, "").replace(/\..*$/, "")).sort();
    equal(faces, ["NotoSansCJKjp", "NotoSansMonoCJKjp"], "the faces downloaded on a device without Japanese faces");
    await page.screenshot({ path: join(shots, "chromium-without-japanese-faces.png") });
  } finally {
    await latinOnly.close();
  }
}
