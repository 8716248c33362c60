// Drives the web build of Zelvorin, the real page, in the machine's own browsers: Debian's
// Chromium (headless) and Firefox through puppeteer-core (which downloads no browser), and WebKit,
// the engine of iPads, through its WebDriver. The controls are found by their roles and names, as
// assistive technology finds them. Firefox and WebKit run on a display: DISPLAY must name one (a
// virtual one will do).
//
//   node browsers.mjs SITE SCREENSHOTS
//
// SITE is the built site; the screenshots of each browser and case go to SCREENSHOTS. Every
// browser gets a fresh profile and its own local server, which a test stops to go offline.
// Prints a line for each check and fails when any does. ZELVORIN_BROWSERS (a list such as
// "chromium,webkit") runs only those.

import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

import {
  Program, drillBehindTheNumberWindow, drillOfTwo, equal, errorReport, fitsEveryViewport, hardwareKeyboard, loads, numberWindowRules,
  quitEndsTheProgram, recordWakeLock, reloadsOffline, slack,
} from "./checks.mjs";
import {
  accessibilityTree, androidKeyboard, clickBeside, devicesOwnFaces, hiddenPage, hint, inputMethod, narrowedWithWindowsOpen,
  noOnScreenKeyboard, pageMessages, restingFinger, wakeLockCases, withoutWebGL, zoomAndTextSize,
} from "./devices.mjs";
import { badDeploy, installable, refusedOptionalFile, retryPastBrokenCopy, takesANewVersion } from "./offline.mjs";
import { serve } from "./server.mjs";
import { webkitChecks } from "./webkit.mjs";

const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error("usage: node browsers.mjs SITE SCREENSHOTS");
  process.exit(2);
}
mkdirSync(shots, { recursive: true });

let failures = 0;

export async function check(name, test) {
  const started = Date.now();
  try {
    await test();
    console.log(`PASS  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL  ${name}: ${error && error.stack ? error.stack : error}`);
  }
}

const chromiumArgs = ["--no-sandbox", "--no-first-run", "--disable-sync", "--disable-background-networking",
  "--disable-component-update", "--disable-quic"];

const launchers = {
  chromium: (profile, extra = [], env = {}) => puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: [...chromiumArgs, ...extra],
    env: { ...process.env, ...env },
  }),
  firefox: (profile) => puppeteer.launch({
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: { "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false },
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

    const run = (what, test) => check(`${name}: ${what}`, test);
    await run("loads and shows the main window", () => loads(program, page, shots, name));
    await run("a drill of two runs on time with the right answers, told to screen readers",
      () => drillOfTwo(program, page, shots, name));
    await run("a text that is not a whole number is reported, the number window stays",
      () => errorReport(program, page, shots, name));
    await run("the number window's rules", () => numberWindowRules(program, page));
    await run("the drill goes on behind the number window, which takes the main window's input",
      () => drillBehindTheNumberWindow(program, page));
    await run("a hardware keyboard types into the number window", () => hardwareKeyboard(program, page));
    await run("the page fits every viewport", () => fitsEveryViewport(program, page, shots, name, touch));
    if (name === "chromium") {
      const url = server.url;
      await run("the page can be installed as an app, its icons opaque", () => installable(page));
      await run("keys with the Japanese input method on", () => inputMethod(browser, url, shots));
      await run("tapping the number window's box brings up no on-screen keyboard",
        () => noOnScreenKeyboard(browser, url));
      await run("a finger resting on the page blocks no tap and triggers nothing, a press follows the finger",
        () => restingFinger(browser, url));
      await run("a hint under the mouse pointer", () => hint(browser, url));
      await run("an Android tablet's keyboard types each key once", () => androidKeyboard(browser, url));
      await run("a click beside the number window leaves the keyboard working", () => clickBeside(browser, url));
      await run("the page narrowed and a phone turned with the windows open",
        () => narrowedWithWindowsOpen(browser, url, shots));
      await run("the browser's zoom from 50 % to 200 % and a larger text size", () => zoomAndTextSize(browser, url, shots));
      await run("without WebGL", () => withoutWebGL((extra) => launchers.chromium(
        mkdtempSync(join(tmpdir(), "zelvorin-nowebgl-")), extra), url, shots));
      await run("what a screen reader is offered", () => accessibilityTree(browser, url));
      await run("the device's own Japanese faces, the site's only where it has none",
        () => devicesOwnFaces(browser, (extra, env) => launchers.chromium(
          mkdtempSync(join(tmpdir(), "zelvorin-faces-")), extra, env), url, shots));
      await run("the page says why where the program cannot run", () => pageMessages(browser, url));
      await run("a refused, missing or late wake lock", () => wakeLockCases(browser, url));
      await run("a hidden page keeps the drill's rules", () => hiddenPage(browser, url, recordWakeLock, slack));
      await run("a new version on the server reaches the page", () => takesANewVersion(site, browser));
      await run("a broken deploy leaves the version in use", () => badDeploy(site, browser));
      await run("a refused licence costs no offline copy", () => refusedOptionalFile(site, browser));
      await run("もういちど ためす fetches past a broken copy", () => retryPastBrokenCopy(site, browser));
      await page.bringToFront();
    }
    await run("reloads without a network", () => reloadsOffline(program, page, shots, name, server));
    await run("おしまい ends the program and the page offers to start again",
      () => quitEndsTheProgram(program, page, shots, name));
    const problems = program.console.filter((line) => /page error|exception|abort|Uncaught/i.test(line));
    await run("no error in the page's console", () => equal(problems, [], "errors"));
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
    await webkitChecks(server.url, shots, check);
  } finally {
    await server.stop();
  }
}
console.log(failures ? `${failures} check(s) failed` : "every check passed");
process.exit(failures ? 1 : 0);
