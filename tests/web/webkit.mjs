// A smoke test in WebKit, the engine of the iPads and of Safari, through WebKitGTK's WebDriver
// (plain HTTP, no client library): the page loads, the program draws its main window, and Start
// runs a drill. WebKitGTK's browser needs a display: DISPLAY must name one (a virtual one will do).

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { texts } from "./program.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function startDriver() {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const port = 20000 + Math.floor(Math.random() * 20000);
    const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
    const base = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 50 && driver.exitCode === null; ++i) {
      try {
        await fetch(`${base}/status`);
        return { driver, base };
      } catch {
        await sleep(100);
      }
    }
    driver.kill();
  }
  throw new Error("WebKitWebDriver did not start");
}

export async function webkitSmoke(url, shots) {
  const { driver, base } = await startDriver();
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok)
      throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  const session = await call("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation"] } } },
  });
  const at = `/session/${session.sessionId}`;
  const run = (script) => call("POST", `${at}/execute/sync`, { script, args: [] });
  const text = (name) => run(`return (JSON.parse(window.zelvorin.zelvorinControls())
    .find((c) => c.name === ${JSON.stringify(name)} && c.window === "Form1") || {}).text`);
  const until = async (what, test, timeout) => {
    const end = Date.now() + timeout;
    while (!(await test())) {
      if (Date.now() > end)
        throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  };
  try {
    await call("POST", `${at}/window/rect`, { width: 1024, height: 768 });
    await call("POST", `${at}/url`, { url });
    await until("the first frame", () => run(`return performance.getEntriesByName("zelvorin-first-frame")
      .length > 0 || !document.getElementById("failed").hidden`), 120_000);
    const failed = await run(`return document.getElementById("failed").hidden ? "" :
      document.getElementById("failed-text").textContent`);
    if (failed)
      throw new Error(`the page says: ${failed}`);
    if (await text("Button1") !== texts.start)
      throw new Error("no Start button");
    const start = JSON.parse(await run("return window.zelvorin.zelvorinControls()"))
      .find((c) => c.name === "Button1");
    await call("POST", `${at}/actions`, {
      actions: [{
        type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: Math.round(start.x + start.width / 2),
            y: Math.round(start.y + start.height / 2), origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      }],
    });
    await until("problem 1", async () => await text("Edit6") === "1" &&
      await text("Edit8") === texts.drillMessage, 10_000);
    await until("the answer to problem 1", async () => await text("Edit3") !== "", 10_000);
    const shot = await call("GET", `${at}/screenshot`);
    writeFileSync(join(shots, "webkit-drill.png"), Buffer.from(shot, "base64"));
  } finally {
    await call("DELETE", at).catch(() => {});
    driver.kill();
  }
}
