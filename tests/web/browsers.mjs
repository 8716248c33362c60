// Drives the web build of Zelvorin, the real program, in the machine's own browsers: Debian's
// Chromium (headless) and Firefox through puppeteer-core (which downloads no browser), and a smoke
// test in WebKit, the engine of iPads, through its WebDriver. Firefox and WebKit draw WebGL only
// with a display: DISPLAY must name one (a virtual one will do).
//
//   node browsers.mjs SITE SCREENSHOTS
//
// SITE is the built site; the screenshots of each browser and viewport go to SCREENSHOTS. Every
// browser gets a fresh profile and its own local server, which a test stops to go offline.
// Prints a line for each check and fails when any does.

import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

import { Program, expectedAnswer, texts } from "./program.mjs";
import { serve } from "./server.mjs";
import { webkitSmoke } from "./webkit.mjs";
const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error("usage: node browsers.mjs SITE SCREENSHOTS");
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

// ---- what the tests share

let failures = 0;

async function check(name, test) {
  const started = Date.now();
  try {
    await test();
    console.log(`PASS  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL  ${name}: ${error && error.stack ? error.stack : error}`);
  }
}

function expect(condition, what) {
  if (!condition)
    throw new Error(what);
}

function equal(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e)
    throw new Error(`${what}: ${a}, expected ${e}`);
}

// Wraps the Screen Wake Lock API before the page's own script runs, to record what the program
// asks of it: requests, grants, refusals and releases, in order.
function recordWakeLock() {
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

const viewports = [
  // name, size, and where the rule puts the problem panel and Start: the design's whole extent,
  // 730 × 760, as large as the page holds, in its middle.
  { name: "phone-portrait", width: 390, height: 844,
    panel: [17, 360, 343, 150], start: [50, 565, 134, 39] },
  { name: "tablet-landscape", width: 1024, height: 768,
    panel: [175, 267, 648, 284], start: [237, 654, 255, 74] },
  { name: "tablet-portrait", width: 768, height: 1024,
    panel: [34, 390, 674, 295], start: [98, 793, 265, 76] },
  { name: "chromebook", width: 1366, height: 768,
    panel: [346, 267, 648, 284], start: [408, 654, 255, 74] },
  { name: "projector", width: 1920, height: 1080,
    panel: [486, 375, 911, 399], start: [573, 919, 358, 104] },
];

const rect = (c) => [c.x, c.y, c.width, c.height];

// How much shorter than its time a step may be: the timer keeps its timetable through up to 20 ms
// of lateness, so the step after a tick that late is that much shorter (a later tick starts the
// next step afresh).
const slack = 21;

// ---- the checks, in the order a class meets them

async function loads(program, page, browser) {
  await page.goto(program.url);
  await program.started();
  equal(await program.text("Form1"), "Zelvorin Ver.2.12", "the main window's caption");
  equal(await program.text("Button1"), texts.start, "Start");
  equal(await program.text("Edit8"), texts.startPrompt, "the message line");
  equal(await page.title(), "Zelvorin　けいさんドリル", "the page's title");
  equal(await page.evaluate(() => document.documentElement.lang), "ja", "the page's language");
  await page.screenshot({ path: join(shots, `${browser}-loaded.png`) });
}

async function drillOfTwo(program, page, browser) {
  await program.pressNamed("CheckBox1");
  await program.dialogShown();
  equal(await program.text("Edit1", "Form2"), texts.countPrompt, "the count question");
  equal(await program.text("Edit2", "Form2"), "10", "the proposed count");
  await program.pressKeys(texts.erase, "2", texts.enter);
  await program.dialogClosed();
  equal(await program.text("Edit5"), "2", "the count set by the keypad");

  await program.startRecording();
  await program.pressNamed("Button1");
  await program.until("the end of the drill",
    (all) => all.some((c) => c.name === "Edit8" && c.text === texts.endMessage), 30_000);
  await page.screenshot({ path: join(shots, `${browser}-drill-end.png`) });
  const log = await program.stopRecording();
  const steps = log.filter((s) => s.Edit8 !== texts.startPrompt);
  const shown = (no, answered) => steps.findIndex((s) => s.Edit6 === String(no) &&
    (answered ? s.Edit3 !== "" : s.Edit3 === ""));
  const order = [shown(1, false), shown(1, true), shown(2, false), shown(2, true)];
  expect(order.every((i, k) => i >= 0 && (k === 0 || i > order[k - 1])),
    `problem, answer, problem, answer in turn: ${JSON.stringify(steps)}`);
  const [p1, a1, p2, a2] = order.map((i) => steps[i]);
  equal(steps.length, 4, "no step besides the two problems and their answers");
  for (const [problem, answer] of [[p1, a1], [p2, a2]]) {
    equal(problem.Edit8, texts.drillMessage, "the message during the drill");
    equal(Number(answer.Edit3.trim()),
      expectedAnswer(problem.Edit1, problem.Edit4, problem.Edit2), "the answer");
  }
  equal(a2.Edit8, texts.endMessage, "the end message with the last answer");
  const waits = [a1.shownAt - p1.shownAt, p2.shownAt - a1.shownAt, a2.shownAt - p2.shownAt];
  console.log(`      ${browser}: problem 1 for ${waits[0].toFixed(0)} ms, its answer for ` +
    `${waits[1].toFixed(0)} ms, problem 2 for ${waits[2].toFixed(0)} ms`);
  expect(waits[0] >= 3000 - slack && waits[2] >= 3000 - slack, `a problem cut short: ${waits}`);
  expect(waits[1] >= 2000 - slack, `an answer cut short: ${waits}`);

  const wakeLog = await page.evaluate(() => window.wakeLog);
  const consoleNotes = program.console.filter((line) => line.includes("not held through the browser"));
  expect(wakeLog[0] === "request", `the screen asked to stay on at Start: ${wakeLog}`);
  if (wakeLog.includes("granted"))
    expect(wakeLog.at(-1) === "release", `the screen let go at the drill's end: ${wakeLog}`);
  else
    equal(consoleNotes.length, 1, `the refusal logged once (${wakeLog})`);
  console.log(`      ${browser}: the wake lock ${wakeLog.join(", ")}`);
}

async function errorReport(program, page, browser) {
  await program.pressNamed("CheckBox2");
  await program.dialogShown();
  equal(await program.text("Edit1", "Form2"), texts.secondsPrompt, "the waiting-time question");
  await program.pressKeys(texts.erase, ".", texts.enter);
  const box = await program.until("the error report",
    (all) => all.find((c) => c.name === "ErrorReport"));
  await page.screenshot({ path: join(shots, `${browser}-error-report.png`) });
  equal(box.text, texts.notAWholeNumber("."), "the error report's message");
  equal(box.title, "Zelvorin", "the error report's caption");
  equal(await program.text("Edit2", "Form2"), ".", "the number window's text behind the report");
  await program.pressNamed("OK", "ErrorReport");
  await program.until("the error report to close", (all) => !all.some((c) => c.name === "ErrorReport"));
  equal(await program.text("Edit2", "Form2"), ".", "the number window's text after OK");
  await program.pressKeys(texts.erase, "4", texts.enter);
  await program.dialogClosed();
  equal(await program.text("Edit7"), "4", "the waiting time set after the error");
}

async function hardwareKeyboard(program, page) {
  await program.pressNamed("CheckBox2"); // off: back to 3 seconds
  equal(await program.text("Edit7"), "3", "the default waiting time");
  await program.pressNamed("CheckBox2");
  await program.dialogShown();
  // The box takes the keys once the number window has the page's focus, a moment after it shows.
  for (let i = 0; i < 50 && (await program.text("Edit2", "Form2")) !== ""; ++i)
    await page.keyboard.press("Backspace");
  equal(await program.text("Edit2", "Form2"), "", "the box emptied with Backspace");
  await page.keyboard.type("12");
  await page.keyboard.press("Enter");
  await program.dialogClosed();
  equal(await program.text("Edit7"), "12", "the waiting time typed on the keyboard");
  await program.pressNamed("CheckBox2");
  equal(await program.text("Edit7"), "3", "the default waiting time again");
}

async function fitsEveryViewport(program, page, browser, touch) {
  for (const viewport of viewports) {
    await page.setViewport({ width: viewport.width, height: viewport.height, hasTouch: touch });
    const main = await program.until(`the main window refitted to ${viewport.name}`, (all) => {
      const panel = all.find((c) => c.name === "Panel1");
      return panel && JSON.stringify(rect(panel)) === JSON.stringify(viewport.panel) && all;
    }).catch(async (error) => {
      const panel = await program.find("Panel1");
      throw new Error(`${error.message}: the problem panel at ${JSON.stringify(panel && rect(panel))}`);
    });
    equal(rect(main.find((c) => c.name === "Button1")), viewport.start, `Start at ${viewport.name}`);
    for (const c of main.filter((c) => c.window === "Form1" && c.name !== "Form1")) {
      expect(c.x >= 0 && c.y >= 0 && c.x + c.width <= viewport.width && c.y + c.height <= viewport.height,
        `${c.name} inside the ${viewport.name} page: ${JSON.stringify(rect(c))}`);
    }
    await page.screenshot({ path: join(shots, `${browser}-${viewport.name}.png`) });

    // The number window over it: wholly inside the page, with keys a finger can hit.
    await program.pressNamed("CheckBox1"); // off
    await program.pressNamed("CheckBox1"); // on: asks for the count
    const dialog = await program.dialogShown();
    const keys = (await program.controls()).filter((c) => c.window === "Form2" && c.class === "QPushButton");
    const f = dialog.frame;
    expect(f.x >= 0 && f.y >= 0 && f.x + f.width <= viewport.width && f.y + f.height <= viewport.height,
      `the number window inside the ${viewport.name} page: ${JSON.stringify(f)}`);
    equal(keys.length, 17, "the keypad's keys");
    for (const key of keys)
      expect(key.width >= 44 && key.height >= 44, `key ${key.text} of ${key.width} × ${key.height} px`);
    await page.screenshot({ path: join(shots, `${browser}-${viewport.name}-number-window.png`) });
    await program.pressKeys(texts.enter);
    await program.dialogClosed();
  }
}

async function reloadsOffline(program, page, browser, server) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
    { timeout: 60_000, polling: 200 });
  await server.stop();
  await page.reload();
  await program.started();
  equal(await program.text("Button1"), texts.start, "Start, offline");
  await page.screenshot({ path: join(shots, `${browser}-offline.png`) });
}

async function quitEndsTheProgram(program, page, browser) {
  await program.pressNamed("Button2");
  await page.waitForFunction(() => !document.getElementById("ended").hidden, { timeout: 10_000 });
  equal(await page.$eval("#ended p", (p) => p.textContent), texts.ended, "the end screen");
  equal(await page.$eval("#again", (b) => b.textContent), texts.again, "the button to start again");
  await page.screenshot({ path: join(shots, `${browser}-ended.png`) });
  await page.click("#again");
  await program.started();
  equal(await program.text("Edit7"), "3", "a new program with its defaults");
  expect(!(await program.find("CheckBox1")).checked, "a new program with its defaults: no count limit");
}

// ---- what only Chromium can be made to show

// A tablet's browser brings up its on-screen keyboard when a text box of the page takes the
// focus; Qt gives its hidden one the focus when a widget asks for the keyboard. An iPad
// (navigator.platform MacIntel, with touch points) is where Qt does so.
async function noOnScreenKeyboard(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send("Emulation.setUserAgentOverride", {
    userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15",
    platform: "MacIntel",
  });
  await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  const program = new Program(page, { touch: true });
  await page.goto(url);
  await program.started();
  await program.pressNamed("CheckBox1");
  await program.dialogShown();
  await program.pressNamed("Edit2", "Form2");
  await program.pressKeys("7");
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.tagName);
  expect(focused !== "INPUT" && focused !== "TEXTAREA",
    `a text box of the page took the focus (${focused}): the tablet would show its keyboard`);
  equal(await program.text("Edit2", "Form2"), "107", "the keypad types after the tap");
  await context.close();
}

// Where the browser cannot run the program, or its download fails, the page says so in Japanese
// instead of staying blank.
async function pageMessages(browser, url) {
  const cases = [
    { what: "a browser without WebAssembly", before: () => { delete window.WebAssembly; },
      block: null, text: "この ブラウザでは うごきません。あたらしい ブラウザで ひらいてね。" },
    { what: "a failed download", before: () => {}, block: /zelvorin\.wasm$/,
      text: "よみこめませんでした。ネットに つながっているか たしかめて、もういちど ためしてね。" },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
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
}

// Where the browser refuses the wake lock, or has none, the drill runs all the same, and why is
// written to the console once, however many drills ask.
async function wakeLockRefused(browser, url) {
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
      await program.pressNamed("Button1");
      await program.until(`the answer of drill ${drill + 1}`,
        (all) => all.some((x) => x.name === "Edit3" && x.text !== ""), 10_000);
    }
    const notes = lines.filter((line) => line.includes("not held through the browser"));
    equal(notes.length, 1, `${c.what}: lines about the screen: ${JSON.stringify(notes)}`);
    expect(notes[0].endsWith(c.reason), `${c.what}: the reason in ${notes[0]}`);
    await context.close();
  }
}

// A new version put on the server reaches the page: the visit after the service worker has
// fetched it shows it, and the older version's cache is gone. Here the new version is the site with a page of its own.
async function takesANewVersion(browser) {
  const copy = mkdtempSync(join(tmpdir(), "zelvorin-site-"));
  cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const program = new Program(page);
    await page.goto(server.url);
    await program.started();
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
      { timeout: 60_000, polling: 200 });
    const index = join(copy, "index.html");
    writeFileSync(index, readFileSync(index, "utf8").replace("<body ", '<body data-next="yes" '));
    const worker = join(copy, "sw.js");
    writeFileSync(worker, readFileSync(worker, "utf8").replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"'));
    // Deployed later than the first version, as the server tells by the files' times.
    const later = new Date(Date.now() + 60_000);
    for (const file of [index, worker])
      utimesSync(file, later, later);
    // The next visit finds the new worker; it fetches the new version in the background while
    // the page still shows the old one, then takes over.
    await page.reload();
    await program.started();
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === "zelvorin-next";
    }, { timeout: 60_000, polling: 200 });
    await page.reload();
    await program.started();
    expect(await page.evaluate(() => document.body.dataset.next === "yes"),
      "the visit after the new version was fetched shows it");
  } finally {
    await context.close();
    await server.stop();
    rmSync(copy, { recursive: true, force: true });
  }
}

// Chromium offers to install a page as an app when its manifest and its service worker are in
// order; it says what it misses, if anything.
async function installable(page) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
    { timeout: 60_000, polling: 200 });
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  equal(installabilityErrors, [], "what keeps the page from being installed");
  const { data } = await session.send("Page.getAppManifest");
  const manifest = JSON.parse(data);
  equal(manifest.lang, "ja", "the manifest's language");
  equal(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"], "the manifest's icons");
  await session.detach();
}

// Browsers slow down a hidden page's timers and stop a frozen page's altogether, and run them
// late once it is shown again. The drill keeps its rules: the step that was due runs then, each
// step after it has its full time, and no catch-up steps come in a burst. The browser lets go of
// the screen while the page is hidden; the program asks for it again when it is shown.
async function hiddenPage(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordWakeLock);
  const program = new Program(page);
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url);
  await program.started();
  await program.startRecording();
  await program.pressNamed("Button1");
  await program.until("problem 1", (all) => all.some((c) => c.name === "Edit6" && c.text === "1"));
  await page.waitForFunction(() => window.wakeLog.includes("granted"), { timeout: 10_000 });

  // Another tab in front hides the page; then it is frozen, as a browser freezes a tab left in
  // the background.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10_000 });
  const session = await page.createCDPSession();
  await session.send("Page.setWebLifecycleState", { state: "frozen" });
  await new Promise((resolve) => setTimeout(resolve, 7_000));
  await session.send("Page.setWebLifecycleState", { state: "active" });
  await page.bringToFront();
  await other.close();

  await program.until("problem 3", (all) => all.some((c) => c.name === "Edit6" && c.text === "3"), 30_000);
  const log = await program.stopRecording();
  const steps = log.filter((s) => s.Edit8 === texts.drillMessage);
  expect(steps.length >= 5, `problem, answer, problem, answer, problem: ${JSON.stringify(steps)}`);
  for (let i = 1; i < steps.length; ++i) {
    const least = (steps[i - 1].Edit3 === "" ? 3000 : 2000) - slack;
    const shown = steps[i].shownAt - steps[i - 1].shownAt;
    expect(shown >= least, `step ${i} after ${shown.toFixed(0)} ms: ${JSON.stringify(steps)}`);
  }
  const wakeLog = await page.evaluate(() => window.wakeLog);
  equal(wakeLog.slice(0, 4), ["request", "granted", "lost", "request"],
    "the screen let go while hidden and asked for again when shown");
  await page.close();
}

// ---- each browser

const launchers = {
  chromium: (profile) => puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-sync",
      "--disable-background-networking", "--disable-component-update", "--disable-quic"],
  }),
  // Headless Firefox offers no WebGL without a GPU, and Qt draws the page through WebGL: Firefox
  // runs on the virtual display, where Mesa's software renderer gives it WebGL.
  firefox: (profile) => puppeteer.launch({
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    headless: false,
    userDataDir: profile,
    extraPrefsFirefox: {
      "webgl.force-enabled": true,
      "app.update.enabled": false,
      "browser.shell.checkDefaultBrowser": false,
    },
  }),
};

async function inBrowser(name) {
  const server = await serve(site);
  const profile = mkdtempSync(join(tmpdir(), `zelvorin-${name}-`));
  const browser = await launchers[name](profile);
  const touch = name === "chromium";
  try {
    const page = await browser.newPage();
    const program = new Program(page, { touch });
    program.url = server.url;
    program.console = [];
    page.on("console", (message) => program.console.push(message.text()));
    page.on("pageerror", (error) => program.console.push(`page error: ${error.message}`));
    await page.evaluateOnNewDocument(recordWakeLock);
    await page.setViewport({ width: 1366, height: 768, hasTouch: touch });

    await check(`${name}: loads and draws the main window`, () => loads(program, page, name));
    await check(`${name}: a drill of two runs on time with the right answers`, () => drillOfTwo(program, page, name));
    await check(`${name}: a text that is not a whole number is reported, the number window stays`,
      () => errorReport(program, page, name));
    await check(`${name}: a hardware keyboard types into the number window`, () => hardwareKeyboard(program, page));
    await check(`${name}: the page fits every viewport`, () => fitsEveryViewport(program, page, name, touch));
    if (name === "chromium") {
      await check(`${name}: the page can be installed as an app`, () => installable(page));
      await check(`${name}: the page says why where the program cannot run`, () => pageMessages(browser, server.url));
      await check(`${name}: a refused or missing wake lock is logged once`, () => wakeLockRefused(browser, server.url));
      await check(`${name}: a new version on the server reaches the page`, () => takesANewVersion(browser));
      await check(`${name}: tapping the number window's box brings up no on-screen keyboard`,
        () => noOnScreenKeyboard(browser, server.url));
      await check(`${name}: a hidden page keeps the drill's rules`, () => hiddenPage(browser, server.url));
      await page.bringToFront();
    }
    await check(`${name}: reloads without a network`, () => reloadsOffline(program, page, name, server));
    await check(`${name}: おしまい ends the program and the page offers to start again`,
      () => quitEndsTheProgram(program, page, name));
    const problems = program.console.filter((line) => /page error|exception|abort/i.test(line));
    await check(`${name}: no error in the page's console`, () => equal(problems, [], "errors"));
  } finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
  }
}

const only = process.env.ZELVORIN_BROWSERS ? process.env.ZELVORIN_BROWSERS.split(",") : null;
for (const name of ["chromium", "firefox"]) {
  if (!only || only.includes(name))
    await inBrowser(name);
}
if (!only || only.includes("webkit")) {
  const server = await serve(site);
  try {
    await check("webkit: loads, draws, and Start runs a drill", () => webkitSmoke(server.url, shots));
  } finally {
    await server.stop();
  }
}
console.log(failures ? `${failures} check(s) failed` : "every check passed");
process.exit(failures ? 1 : 0);
