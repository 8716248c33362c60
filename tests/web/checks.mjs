// The checks every browser driven through puppeteer passes (Chromium and Firefox), in the order
// a class meets them, and what they share with the others.

import { join } from "node:path";

import { Program, aria, expectedAnswer, fields, texts } from "./program.mjs";

export function expect(condition, what) {
  if (!condition)
    throw new Error(what);
}

export function equal(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e)
    throw new Error(`${what}: ${a}, expected ${e}`);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How much shorter than its time a step may be: the timer keeps its timetable through up to 20 ms
// of lateness, so the step after a tick that late is that much shorter (a later tick starts the
// next step afresh).
export const slack = 21;

// Wraps the Screen Wake Lock API before the page's own script runs, to record what the program
// asks of it: requests, grants, refusals and releases, in order.
export function recordWakeLock() {
  window.wakeLog = [];
  if (!navigator.wakeLock)
    return;
  const request = navigator.wakeLock.request.bind(navigator.wakeLock);
  navigator.wakeLock.request = (type) => {
    window.wakeLog.push("request");
    return request(type).then(
      (sentinel) => {
        window.wakeLog.push("granted");
        sentinel.addEventListener("release", () => {
          if (window.wakeLog.at(-1) !== "release")
            window.wakeLog.push("lost");
        });
        const release = sentinel.release.bind(sentinel);
        sentinel.release = () => {
          window.wakeLog.push("release");
          return release();
        };
        return sentinel;
      },
      (error) => {
        window.wakeLog.push(`refused ${error.name}`);
        throw error;
      });
  };
}

// Viewports: a phone held upright, two tablets, a Chromebook and a projector.
export const viewports = [
  { name: "phone-portrait", width: 390, height: 844 },
  { name: "tablet-landscape", width: 1024, height: 768 },
  { name: "tablet-portrait", width: 768, height: 1024 },
  { name: "chromebook", width: 1366, height: 768 },
  { name: "projector", width: 1920, height: 1080 },
];

// The main window's controls, as screen readers know them: 13, the radio group's items besides.
export const mainControls = [
  ["radiogroup", texts.kinds],
  ...Object.values(fields).slice(0, 8).map((name) => ["textbox", name]),
  ["checkbox", texts.setCount],
  ["checkbox", texts.setWaitingTime],
  ["button", texts.start],
  ["button", texts.quit],
];

export const keypad = ["けす", "/", "*", "-", "7", "8", "9", "+", "4", "5", "6", "1", "2", "3", "エンター", "0", "."];

// Whether the rectangle [x, y, width, height] lies wholly inside the page.
export function inside([x, y, width, height], page) {
  return x >= 0 && y >= 0 && x + width <= page.width + 0.5 && y + height <= page.height + 0.5;
}

// The page's size in its own pixels.
const pageSize = (program) => program.page.evaluate(() => ({
  width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
}));

// The number window is up and wholly inside the page, with keys a finger can hit.
export async function dialogFits(program, where) {
  const page = await pageSize(program);
  const dialog = await program.dialog();
  const box = await dialog.boundingBox();
  expect(inside([box.x, box.y, box.width, box.height], page),
    `the number window inside the ${where} page: ${JSON.stringify(box)}`);
  const keys = await (await program.control("group", "すうじの キーボード")).$$("button");
  equal(keys.length, keypad.length, "the keypad's keys");
  for (const key of keys) {
    const k = await key.boundingBox();
    const caption = await key.evaluate((e) => e.textContent);
    expect(k.width >= 44 && k.height >= 44, `key ${caption} of ${k.width} × ${k.height} px (${where})`);
    expect(inside([k.x, k.y, k.width, k.height], page), `key ${caption} inside the ${where} page`);
  }
}

// Every control of the main window wholly inside the page.
export async function mainFits(program, where) {
  const page = await pageSize(program);
  const main = await program.control("main", texts.mainCaption);
  const controls = await main.$$("[role=textbox], [role=radiogroup], button, input");
  expect(controls.length >= mainControls.length, `the main window's controls: ${controls.length}`);
  for (const control of controls) {
    const b = await control.boundingBox();
    const rect = [b.x, b.y, b.width, b.height].map(Math.round);
    const name = await control.evaluate((e) => e.getAttribute("aria-label") || e.textContent);
    expect(inside(rect, page), `${name} inside the ${where} page: ${JSON.stringify(rect)}`);
  }
}

export async function loads(program, page, shots, browser) {
  await page.goto(program.url);
  await program.started();
  await program.control("main", texts.mainCaption);
  await program.control("button", texts.start);
  equal(await program.text(fields.message), texts.startPrompt, "the message line");
  equal(await program.text(fields.seconds), "3", "the waiting time");
  equal(await page.title(), "Zelvorin　けいさんドリル", "the page's title");
  equal(await page.evaluate(() => document.documentElement.lang), "ja", "the page's language");
  await page.screenshot({ path: join(shots, `${browser}-loaded.png`) });
  // At the start the keyboard is on Start, so Space starts a drill.
  expect(await (await program.control("button", texts.start)).evaluate((e) => e === document.activeElement),
    "the focus on Start");
  await page.keyboard.press(" ");
  await page.waitForFunction((box) => box.textContent === "1", { timeout: 5_000 },
    await program.control("textbox", fields.number));
}

// While the number window is up the main window takes no input, but its drill goes on behind it.
export async function drillBehindTheNumberWindow(program, page) {
  if (await program.checked(texts.setWaitingTime))
    await program.press("checkbox", texts.setWaitingTime); // back to 3 seconds
  await program.button(texts.start);
  await page.waitForFunction((box) => box.textContent === "1", { timeout: 5_000 },
    await program.control("textbox", fields.number));
  const number = await program.control("textbox", fields.number);
  const answer = await program.control("textbox", fields.answer);
  await program.ask(texts.setWaitingTime);
  await page.waitForFunction((box) => box.textContent !== "", { timeout: 10_000 }, answer);
  await page.waitForFunction((box) => box.textContent === "2", { timeout: 10_000 }, number);
  // Start, pressed where it stands behind the window, does nothing.
  const start = await page.$(`#program [aria-label="${texts.start}"]`);
  const box = await start.boundingBox();
  await page.mouse.click(box.x + 4, box.y + 4);
  await program.dialog();
  equal(await number.evaluate((e) => e.textContent), "2", "Start behind the window");
  await program.keys(texts.enter);
  await program.dialogClosed();
}

export async function drillOfTwo(program, page, shots, browser) {
  await program.ask(texts.setCount);
  equal(await program.text(fields.prompt), texts.countPrompt, "the count question");
  equal(await program.text(fields.box), "10", "the proposed count");
  await program.keys(texts.erase, "2", texts.enter);
  await program.dialogClosed();
  equal(await program.text(fields.count), "2", "the count set by the keypad");

  await program.startRecording();
  await program.button(texts.start);
  await page.waitForFunction((box) => box.textContent === "ぜんぶ　おしまいです。",
    { timeout: 30_000, polling: 50 }, await program.control("textbox", fields.message));
  await page.screenshot({ path: join(shots, `${browser}-drill-end.png`) });
  const { steps: log, announcements } = await program.stopRecording();
  const steps = log.filter((s) => s.message !== texts.startPrompt);
  const shown = (no, answered) => steps.findIndex((s) => s.number === String(no) &&
    (answered ? s.answer !== "" : s.answer === ""));
  const order = [shown(1, false), shown(1, true), shown(2, false), shown(2, true)];
  expect(order.every((i, k) => i >= 0 && (k === 0 || i > order[k - 1])),
    `problem, answer, problem, answer in turn: ${JSON.stringify(steps)}`);
  const [p1, a1, p2, a2] = order.map((i) => steps[i]);
  equal(steps.length, 4, "no step besides the two problems and their answers");
  for (const [problem, answer] of [[p1, a1], [p2, a2]]) {
    equal(problem.message, texts.drillMessage, "the message during the drill");
    equal(Number(answer.answer.trim()), expectedAnswer(problem.left, problem.sign, problem.right), "the answer");
  }
  equal(a2.message, texts.endMessage, "the end message with the last answer");
  const waits = [a1.shownAt - p1.shownAt, p2.shownAt - a1.shownAt, a2.shownAt - p2.shownAt];
  console.log(`      ${browser}: problem 1 for ${waits[0].toFixed(0)} ms, its answer for ` +
    `${waits[1].toFixed(0)} ms, problem 2 for ${waits[2].toFixed(0)} ms`);
  expect(waits[0] >= 3000 - slack && waits[2] >= 3000 - slack, `a problem cut short: ${waits}`);
  expect(waits[1] >= 2000 - slack, `an answer cut short: ${waits}`);

  // Screen readers hear each step once: the problem with the message, its answer, the next
  // problem, and its answer with the end message.
  const said = announcements.map((a) => a.text);
  const problem = (s) => `${s.left.trim()} ${s.sign} ${s.right.trim()}`;
  equal(said, [`${problem(p1)} ${texts.drillMessage}`, a1.answer.trim(), problem(p2),
    `${a2.answer.trim()} ${texts.endMessage}`], "what screen readers are told");

  const wakeLog = await page.evaluate(() => window.wakeLog);
  const consoleNotes = program.console.filter((line) => line.includes("not held through the browser"));
  expect(wakeLog[0] === "request", `the screen asked to stay on at Start: ${wakeLog}`);
  if (wakeLog.includes("granted"))
    expect(wakeLog.at(-1) === "release", `the screen let go at the drill's end: ${wakeLog}`);
  else
    equal(consoleNotes.length, 1, `the refusal logged once (${wakeLog})`);
  console.log(`      ${browser}: the wake lock ${wakeLog.join(", ")}`);
}

export async function errorReport(program, page, shots, browser) {
  await program.ask(texts.setWaitingTime);
  equal(await program.text(fields.prompt), texts.secondsPrompt, "the waiting-time question");
  const box = await program.control("textbox", fields.box);
  await program.keys(texts.erase, ".", texts.enter);
  const report = await program.control("alertdialog", "Zelvorin");
  await page.screenshot({ path: join(shots, `${browser}-error-report.png`) });
  equal(await report.evaluate((e) => e.querySelector("p").textContent), texts.notAWholeNumber("."),
    "the error report's message");
  expect(await (await program.control("button", "OK")).evaluate((e) => e === document.activeElement),
    "the focus on OK");
  // Behind the report the number window takes no input, and is hidden from screen readers.
  equal(await box.evaluate((e) => e.textContent), ".", "the number window's text behind the report");
  await program.button("OK");
  await program.gone("alertdialog", "Zelvorin");
  equal(await program.text(fields.box), ".", "the number window's text after OK");
  expect(await (await program.control("textbox", fields.box)).evaluate((e) => e === document.activeElement),
    "the focus back in the box");
  // Esc does nothing: the number window has no cancel button.
  await page.keyboard.press("Escape");
  await sleep(200);
  await program.dialog();
  await program.keys(texts.erase, "4", texts.enter);
  await program.dialogClosed();
  equal(await program.text(fields.seconds), "4", "the waiting time set after the error");
}

// The number window's rules, by keys and taps: what it proposes and selects at each opening,
// where the focus goes, the prompt box that takes the focus and then stops the keypad, Tab,
// Enter with Shift, what the conversion accepts.
export async function numberWindowRules(program, page) {
  const box = () => program.text(fields.box);
  const type = async (keys) => {
    for (const key of keys)
      await page.keyboard.press(key);
  };
  // A later opening shows the proposal unselected, the caret after it: 5 makes 105.
  await program.ask(texts.setCount);
  equal(await box(), "10", "the proposal");
  await program.keys("5");
  equal(await box(), "105", "typed after the proposal at a later opening");
  // A tap into the prompt box moves the focus there: the keypad and Enter change nothing.
  await program.press("textbox", fields.prompt);
  await program.keys("3", texts.enter);
  await sleep(200);
  await program.dialog();
  equal(await box(), "105", "the keypad stopped by the prompt box");
  // A tap back into the box types on, selecting nothing; Tab from the prompt selects it all.
  await program.press("textbox", fields.box);
  await program.press("textbox", fields.prompt);
  await type(["Tab"]);
  await program.keys("2");
  equal(await box(), "2", "Tab selected the whole text");
  await type(["Backspace", "$", "1", "F"]);
  await page.keyboard.down("Shift");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Shift");
  await program.dialogClosed();
  equal(await program.text(fields.count), "31", "$1F with Shift+Enter");
  // The close box stores nothing: the setting goes on with the number accepted last, 31.
  await program.ask(texts.setWaitingTime);
  await program.keys(texts.erase, "9");
  await program.press("button", "とじる");
  await program.dialogClosed();
  equal(await program.text(fields.seconds), "31", "the waiting time after the close box");
}

export async function hardwareKeyboard(program, page) {
  await program.ask(texts.setWaitingTime);
  for (let i = 0; i < 5; ++i)
    await page.keyboard.press("Backspace");
  equal(await program.text(fields.box), "", "the box emptied with Backspace");
  await page.keyboard.type("12");
  await page.keyboard.press("Enter");
  await program.dialogClosed();
  equal(await program.text(fields.seconds), "12", "the waiting time typed on the keyboard");
  await program.press("checkbox", texts.setWaitingTime);
  equal(await program.text(fields.seconds), "3", "the default waiting time again");
}

export async function fitsEveryViewport(program, page, shots, browser, touch) {
  for (const viewport of viewports) {
    await page.setViewport({ width: viewport.width, height: viewport.height, hasTouch: touch });
    await sleep(200);
    await mainFits(program, viewport.name);
    // The design drawn as large as the page holds: as wide or as high as the page, in its middle.
    const start = await program.rect("button", texts.start);
    const quit = await program.rect("button", texts.quit);
    const scale = Math.min(viewport.width / 730, viewport.height / 760);
    expect(Math.abs(start[2] - 252 * scale) <= 1.5 && Math.abs(quit[2] - 129 * scale) <= 1.5,
      `Start and Quit drawn at ${scale.toFixed(3)} at ${viewport.name}: ${start}, ${quit}`);
    await page.screenshot({ path: join(shots, `${browser}-${viewport.name}.png`) });
    await program.ask(texts.setCount);
    await dialogFits(program, viewport.name);
    await page.screenshot({ path: join(shots, `${browser}-${viewport.name}-number-window.png`) });
    await program.keys(texts.enter);
    await program.dialogClosed();
  }
  await page.setViewport({ width: 1366, height: 768, hasTouch: touch });
}

export async function reloadsOffline(program, page, shots, browser, server) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
    { timeout: 60_000, polling: 200 });
  await server.stop();
  await page.reload();
  await program.started();
  await program.control("button", texts.start);
  await page.screenshot({ path: join(shots, `${browser}-offline.png`) });
}

export async function quitEndsTheProgram(program, page, shots, browser) {
  await program.button(texts.quit);
  await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10_000 });
  equal(await page.$eval("#ended p", (p) => p.textContent), texts.ended, "the end screen");
  expect(!(await program.find("main", texts.mainCaption)), "the main window gone");
  await page.screenshot({ path: join(shots, `${browser}-ended.png`) });
  await program.button(texts.again);
  await program.started();
  equal(await program.text(fields.seconds), "3", "a new program with its defaults");
  expect(!(await program.checked(texts.setCount)), "a new program with its defaults: no count limit");
}

export { Program, aria, fields, texts };
