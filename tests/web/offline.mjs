// The site kept for use without a network by its service worker, in Chromium: it installs as an
// app; a new version is taken once all its files have arrived intact, and a broken one is not; a
// file the server refuses that the program does not need costs nothing; "もういちど ためす" fetches
// past a broken copy. Each case serves a copy of the site of its own, changed as a deploy would
// change it.

import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { Program, equal, expect, texts } from "./checks.mjs";
import { serve } from "./server.mjs";

const controlled = (page) => page.waitForFunction(
  () => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 60_000, polling: 200 });

const cacheNames = (page) => page.evaluate(() => caches.keys());

// A site to change, on a server of its own, in a browser context of its own.
async function withSiteCopy(site, browser, test, serverOptions = {}) {
  const copy = mkdtempSync(join(tmpdir(), "zelvorin-site-"));
  cpSync(site, copy, { recursive: true });
  const server = await serve(copy, serverOptions);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await test({ copy, server, page, program: new Program(page) });
  } finally {
    await context.close();
    await server.stop();
    rmSync(copy, { recursive: true, force: true });
  }
}

// Rewrites a file of the deployed copy, dated later, as the server then tells.
function redeploy(copy, file, change) {
  const path = join(copy, file);
  writeFileSync(path, change(readFileSync(path)));
  const later = new Date(Date.now() + 60_000);
  utimesSync(path, later, later);
}

const integrity = (bytes) => `sha256-${createHash("sha256").update(bytes).digest("base64")}`;

const programFile = (copy) => readdirSync(copy).find((f) => /^zelvorin\.[0-9a-f]+\.wasm$/.test(f));

// Chromium offers to install a page as an app when its manifest and its service worker are in
// order; it says what it misses, if anything.
export async function installable(page) {
  await controlled(page);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  equal(installabilityErrors, [], "what keeps the page from being installed");
  const { data } = await session.send("Page.getAppManifest");
  const manifest = JSON.parse(data);
  equal(manifest.lang, "ja", "the manifest's language");
  equal(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"], "the manifest's icons");
  await session.detach();
  // The home screen's icons have no transparency: iOS shows it black.
  for (const icon of ["icons/icon-180.png", "icons/icon-192.png", "icons/icon-512.png"]) {
    const opaque = await page.evaluate(async (url) => {
      const image = await createImageBitmap(await (await fetch(url)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      for (let i = 3; i < pixels.length; i += 4) {
        if (pixels[i] !== 255)
          return false;
      }
      return true;
    }, icon);
    expect(opaque, `${icon} opaque`);
  }
  expect(await page.$('link[rel="apple-touch-icon"][sizes="180x180"]') !== null, "the iPad's home-screen icon");
}

// A new version put on the server reaches the page: the visit after the service worker has
// fetched it shows it, and the older version's cache is gone.
export async function takesANewVersion(site, browser) {
  await withSiteCopy(site, browser, async ({ copy, server, page, program }) => {
    await page.goto(server.url);
    await program.started();
    await controlled(page);
    const before = await cacheNames(page);
    // A new build: a page of its own, and a service worker that names it with its hash.
    redeploy(copy, "index.html", (html) => html.toString().replace("<body>", '<body data-next="yes">'));
    const page2 = integrity(readFileSync(join(copy, "index.html")));
    redeploy(copy, "sw.js", (sw) => sw.toString()
      .replace(/const VERSION = "[^"]*"/, 'const VERSION = "next"')
      .replace(/"\.\/",\s*"[^"]*"/, `"./", "${page2}"`));
    await page.reload();
    await program.started();
    await page.waitForFunction(async () => (await caches.keys()).includes("zelvorin-next"),
      { timeout: 60_000, polling: 200 });
    await page.waitForFunction(async (old) => !(await caches.keys()).some((k) => old.includes(k)),
      { timeout: 60_000, polling: 200 }, before);
    await page.reload();
    await program.started();
    expect(await page.evaluate(() => document.body.dataset.next === "yes"),
      "the visit after the new version was fetched shows it");
  });
}

// A deploy that went wrong: the new service worker names a program whose bytes on the server are
// not the ones it names (a file cut short, another build's). The new version is never taken; the
// one in use goes on, online as offline, and keeps its cache.
export async function badDeploy(site, browser) {
  await withSiteCopy(site, browser, async ({ copy, server, page, program }) => {
    await page.goto(server.url);
    await program.started();
    await controlled(page);
    const before = await cacheNames(page);
    redeploy(copy, programFile(copy), (wasm) => wasm.subarray(0, wasm.length - 1000));
    redeploy(copy, "sw.js", (sw) => sw.toString().replace(/const VERSION = "[^"]*"/, 'const VERSION = "broken"'));
    redeploy(copy, "index.html", (html) => html.toString().replace("<body>", '<body data-broken="yes">'));
    await page.reload();
    await program.started();
    // The browser tries the new version and gives up on it.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
    });
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.installing && !registration.waiting;
    }, { timeout: 60_000, polling: 200 });
    equal(await cacheNames(page), before, "the caches after a broken version");
    await page.reload();
    await program.started();
    expect(await page.evaluate(() => document.body.dataset.broken !== "yes"), "the version in use shown");
    await program.button(texts.start);
    await program.control("textbox", "はじめの かず");
  });
}

// A server that refuses a file the program does not need (a licence): the offline copy is made
// all the same, and the page opens without a network.
export async function refusedOptionalFile(site, browser) {
  await withSiteCopy(site, browser, async ({ server, page, program }) => {
    await page.goto(server.url);
    await program.started();
    await controlled(page);
    expect((await cacheNames(page)).length >= 1, "an offline copy");
    await server.stop();
    await page.reload();
    await program.started();
    await program.control("button", texts.start);
  }, { refuse: "(LICENSE|THIRD-PARTY|licenses/)" });
}

// A copy in the service worker's cache that came broken: the page says it cannot load, and
// "もういちど ためす" fetches every file from the server, past the copy.
export async function retryPastBrokenCopy(site, browser) {
  await withSiteCopy(site, browser, async ({ copy, server, page, program }) => {
    await page.goto(server.url);
    await program.started();
    await controlled(page);
    const wasm = programFile(copy);
    await page.evaluate(async (file) => {
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        if (await cache.match(file))
          await cache.put(file, new Response("broken", { headers: { "Content-Type": "application/wasm" } }));
      }
    }, wasm);
    await page.reload();
    await page.waitForFunction(() => !document.getElementById("failed").hidden, { timeout: 30_000 });
    equal(await page.$eval("#failed-text", (p) => p.textContent), texts.cannotLoad, "a broken copy");
    await program.button(texts.retry);
    await program.started();
    await program.control("button", texts.start);
    expect(!(await page.evaluate(() => location.search.includes("fresh"))), "the address without the fresh load's mark");
  });
}
