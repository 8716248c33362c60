// The web build's weight, speed and memory: each file of the site raw and compressed (gzip -9, as
// most servers send it, and brotli), what the first visit downloads on the wire, the time from
// navigation to the main window's first frame in headless Chromium, cold (a fresh profile, empty
// caches, a local server that gzips) and warm (a second visit, the site from the service
// worker's cache, the server stopped), on this machine and on a cheap Chromebook's profile (the
// processor four times slower, 20 Mbit/s and 40 ms to the server), and the program's memory
// after a drill.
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

// What a first visit downloads: the page and what it loads as the program starts, and what the
// service worker keeps; not the faces (only where a device has no Japanese one) nor the licences.
const firstVisit = (name) => !/^(fonts|licenses)\/|^LICENSE|^THIRD-PARTY|^icons\/icon-180/.test(name);

console.log("Site files (KiB): raw, gzip -9, brotli -q 11; * the first visit's");
const total = { raw: 0, gzip: 0, brotli: 0 };
for (const path of filesIn(site).sort()) {
  const name = relative(site, path);
  const bytes = readFileSync(path);
  const sizes = {
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  if (firstVisit(name)) {
    for (const k of Object.keys(total))
      total[k] += sizes[k];
  }
  console.log(`  ${(firstVisit(name) ? "* " : "  ") + name.padEnd(30)}${kb(sizes.raw)}${kb(sizes.gzip)}${kb(sizes.brotli)}`);
}
console.log(`  ${"the first visit's files".padEnd(32)}${kb(total.raw)}${kb(total.gzip)}${kb(total.brotli)}`);

const launch = (profile) => puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--no-first-run", "--disable-sync", "--disable-background-networking",
    "--disable-component-update", "--disable-quic"],
});

const firstFrame = (page) => page.waitForFunction(
  () => performance.getEntriesByName("zelvorin-first-frame")[0]?.startTime, { timeout: 120_000, polling: 20 })
  .then((handle) => handle.jsonValue());

const profiles = {
  "this machine": null,
  "cheap Chromebook": { cpu: 4, network: { offline: false, latency: 40, downloadThroughput: 20e6 / 8,
    uploadThroughput: 5e6 / 8 } },
};

const results = {};
for (const [profileName, emulation] of Object.entries(profiles)) {
  const r = { cold: [], warm: [], transferred: [], memory: [] };
  results[profileName] = r;
  for (let run = 0; run < runs; ++run) {
    const folder = mkdtempSync(join(tmpdir(), "zelvorin-bench-"));
    const server = await serve(site, { compress: true });
    const browser = await launch(folder);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1366, height: 768 });
      const session = await page.createCDPSession();
      await session.send("Network.enable");
      if (emulation) {
        await session.send("Emulation.setCPUThrottlingRate", { rate: emulation.cpu });
        await session.send("Network.emulateNetworkConditions", emulation.network);
      }
      let bytes = 0;
      session.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
      await page.goto(server.url);
      r.cold.push(await firstFrame(page));
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60_000, polling: 100 });
      // What the service worker fetched to keep the site, besides the page's own downloads.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      r.transferred.push(bytes);
      // The program's memory after a drill has started and the number window opened and closed.
      await (await page.waitForSelector('::-p-aria([name="スタート"][role="button"])')).click();
      await (await page.waitForSelector('::-p-aria([name="まちじかんをきめる"][role="checkbox"])')).click();
      await (await page.waitForSelector('::-p-aria([name="エンター"][role="button"])')).click();
      await new Promise((resolve) => setTimeout(resolve, 500));
      r.memory.push(await page.evaluate(() => window.zelvorin.HEAP8.length));
      await server.stop();
      await page.goto(server.url);
      r.warm.push(await firstFrame(page));
    } finally {
      await browser.close();
      await server.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  }
}

const ms = (values) => `median ${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(", ")})`;
console.log(`First frame after navigation, ${runs} runs each, Chromium headless, 1366 × 768:`);
for (const [name, r] of Object.entries(results)) {
  console.log(`  ${name}, cold, local server with gzip:`.padEnd(56) + ms(r.cold));
  console.log(`  ${name}, warm, the service worker's cache:`.padEnd(56) + ms(r.warm));
}
const first = results["this machine"];
console.log(`Downloaded on the first visit (the page and its service worker, gzip on the wire): ` +
  `median ${(median(first.transferred) / 1024).toFixed(0)} KiB`);
console.log(`The program's memory (WebAssembly) after a drill and the number window: ` +
  `median ${(median(first.memory) / 1048576).toFixed(1)} MiB`);
