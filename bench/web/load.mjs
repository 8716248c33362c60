// The web build's size and its first frame: each file of the site raw and compressed (gzip -9,
// as most servers send it, and brotli), and the time from navigation to the main window's first
// frame in headless Chromium, cold (a fresh profile, empty caches, a local server that gzips)
// and warm (a second visit, the site from the service worker's cache, the server stopped).
//
//   node load.mjs SITE [RUNS]      (bench/web/run.sh builds the site and runs this)

import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

import { serve } from "../../tests/web/server.mjs";

// The browser driver is the browser tests' own, with its lock file.
const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");

const [site, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 5);

function filesIn(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesIn(path) : [path];
  });
}

const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(9);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log("Site files (KiB): raw, gzip -9, brotli -q 11");
let total = { raw: 0, gzip: 0, brotli: 0 };
for (const path of filesIn(site).sort()) {
  const bytes = readFileSync(path);
  const sizes = {
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  for (const k of Object.keys(total))
    total[k] += sizes[k];
  console.log(`  ${relative(site, path).padEnd(28)}${kb(sizes.raw)}${kb(sizes.gzip)}${kb(sizes.brotli)}`);
}
console.log(`  ${"all (the first visit)".padEnd(28)}${kb(total.raw)}${kb(total.gzip)}${kb(total.brotli)}`);

const launch = (profile) => puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-sync",
    "--disable-background-networking", "--disable-component-update", "--disable-quic"],
});

const firstFrame = (page) => page.waitForFunction(
  () => performance.getEntriesByName("zelvorin-first-frame")[0]?.startTime, { timeout: 120_000, polling: 20 })
  .then((handle) => handle.jsonValue());

const cold = [];
const warm = [];
const transferred = [];
for (let run = 0; run < runs; ++run) {
  const profile = mkdtempSync(join(tmpdir(), "zelvorin-bench-"));
  const server = await serve(site, { compress: true });
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    let bytes = 0;
    session.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
    await page.goto(server.url);
    cold.push(await firstFrame(page));
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60_000, polling: 100 });
    // What the service worker fetched to keep the site, besides the page's own downloads.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    transferred.push(bytes);
    await server.stop();
    await page.goto(server.url);
    warm.push(await firstFrame(page));
  } finally {
    await browser.close();
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
  }
}
const ms = (values) => `median ${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`;
console.log(`First frame after navigation, ${runs} runs each, Chromium headless, 1366 × 768:`);
console.log(`  cold, local server with gzip:   ${ms(cold)}`);
console.log(`  warm, service worker's cache:   ${ms(warm)}`);
console.log(`Downloaded on the first visit (page and service worker, gzip on the wire): ` +
  `median ${(median(transferred) / 1024).toFixed(0)} KiB`);
