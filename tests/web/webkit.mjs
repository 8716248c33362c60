// The page in WebKit, the engine of the iPads and of Safari, through WebKitGTK's WebDriver (plain
// HTTP, no client library). Each control is found as assistive technology finds it: among the
// page's elements, by the role and the name the browser computes for it (WebDriver's computed
// role and label). A drill runs; the number window takes a count by taps on its keypad and by the
// keyboard; a text that is not a whole number is reported over it. WebKitGTK's browser needs a
// display: DISPLAY must name one (a virtual one will do).

import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { equal, expect, fields, keypad, texts } from "./checks.mjs";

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

const keys = { Enter: "\uE007", Backspace: "\uE003", Escape: "\uE00C" };

class WebKitPage {
  constructor(base, session) {
    this.base = base;
    this.at = `/session/${session}`;
  }

  async call(method, path, body) {
    const response = await fetch(this.base + this.at + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok)
      throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  run(script, ...args) {
    return this.call("POST", "/execute/sync", { script, args });
  }

  // The element of that role and name among those that can have one, or null.
  async find(role, name) {
    const elements = await this.call("POST", "/elements", { using: "css selector", value: "button, input, dialog, [role]" });
    for (const element of elements) {
      const id = Object.values(element)[0];
      try {
        if (await this.call("GET", `/element/${id}/computedrole`) === role &&
            await this.call("GET", `/element/${id}/computedlabel`) === name)
          return id;
      } catch {
        // an element gone meanwhile
      }
    }
    return null;
  }

  async control(role, name, timeout = 10_000) {
    const end = Date.now() + timeout;
    for (;;) {
      const id = await this.find(role, name);
      if (id)
        return id;
      if (Date.now() > end)
        throw new Error(`no ${role} "${name}"`);
      await sleep(100);
    }
  }

  async until(what, test, timeout = 10_000) {
    const end = Date.now() + timeout;
    while (!(await test())) {
      if (Date.now() > end)
        throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  async text(name) {
    const id = await this.control("textbox", name);
    return this.call("GET", `/element/${id}/property/textContent`);
  }

  // A tap, as a finger makes it, where WebKit's driver has touch; else a click.
  async press(role, name) {
    const id = await this.control(role, name);
    const rect = await this.call("GET", `/element/${id}/rect`);
    const x = Math.round(rect.x + rect.width / 2);
    const y = Math.round(rect.y + rect.height / 2);
    const pointer = (type) => ({
      type: "pointer", id: type, parameters: { pointerType: type },
      actions: [{ type: "pointerMove", x, y, origin: "viewport" }, { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 }],
    });
    if (this.touch !== false) {
      try {
        await this.call("POST", "/actions", { actions: [pointer("touch")] });
        this.touch = true;
        return;
      } catch (error) {
        if (this.touch)
          throw error;
        this.touch = false;
      }
    }
    await this.call("POST", "/actions", { actions: [pointer("mouse")] });
  }

  async type(...values) {
    const actions = values.flatMap((value) => [...value].flatMap((ch) => [{ type: "keyDown", value: ch },
      { type: "keyUp", value: ch }]));
    await this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  async screenshot(path) {
    writeFileSync(path, Buffer.from(await this.call("GET", "/screenshot"), "base64"));
  }
}

export async function webkitChecks(url, shots, check) {
  const { driver, base } = await startDriver();
  let page;
  try {
    const response = await fetch(`${base}/session`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation"] } } } }),
    });
    page = new WebKitPage(base, (await response.json()).value.sessionId);
    await page.call("POST", "/window/rect", { width: 1024, height: 768 });

    await check("webkit: loads and shows the main window", async () => {
      await page.call("POST", "/url", { url });
      await page.until("the first frame", () => page.run(`return performance.getEntriesByName("zelvorin-first-frame")
        .length > 0 || !document.getElementById("failed").hidden`), 60_000);
      const failed = await page.run(`return document.getElementById("failed").hidden ? "" :
        document.getElementById("failed-text").textContent`);
      expect(!failed, `the page says: ${failed}`);
      await page.control("main", texts.mainCaption);
      equal(await page.text(fields.message), texts.startPrompt, "the message line");
    });

    await check("webkit: the number window takes a count by taps and by keys", async () => {
      await page.press("checkbox", texts.setCount);
      await page.control("dialog", texts.dialogCaption);
      equal(await page.text(fields.prompt), texts.countPrompt, "the count question");
      for (const caption of keypad)
        await page.control("button", caption);
      await page.press("button", texts.erase);
      await page.press("button", texts.erase);
      await page.press("button", "2");
      equal(await page.text(fields.box), "2", "the keypad's taps");
      await page.type(keys.Backspace, "3");
      equal(await page.text(fields.box), "3", "the keyboard");
      await page.screenshot(join(shots, "webkit-number-window.png"));
      await page.type(keys.Enter);
      await page.until("the number window to close", async () => !(await page.find("dialog", texts.dialogCaption)));
      equal(await page.text(fields.count), "3", "the count");
    });

    await check("webkit: a drill runs", async () => {
      await page.press("button", texts.start);
      await page.until("problem 1", async () => await page.text(fields.number) === "1" &&
        await page.text(fields.message) === texts.drillMessage);
      await page.until("the answer to problem 1", async () => await page.text(fields.answer) !== "", 10_000);
      await page.screenshot(join(shots, "webkit-drill.png"));
    });

    await check("webkit: a text that is not a whole number is reported over the number window", async () => {
      await page.press("checkbox", texts.setWaitingTime);
      await page.control("dialog", texts.dialogCaption);
      await page.press("button", texts.erase);
      await page.type("1.5", keys.Enter);
      await page.control("alertdialog", "Zelvorin");
      const message = await page.run(`return document.querySelector("[role=alertdialog] p").textContent`);
      equal(message, texts.notAWholeNumber("1.5"), "the report's message");
      await page.screenshot(join(shots, "webkit-error-report.png"));
      await page.press("button", "OK");
      await page.until("the report to close", async () => !(await page.find("alertdialog", "Zelvorin")));
      equal(await page.text(fields.box), "1.5", "the number window's text after OK");
      await page.type(keys.Escape);
      await page.control("dialog", texts.dialogCaption);
      await page.type(keys.Backspace, keys.Backspace, keys.Backspace, "5", keys.Enter);
      await page.until("the number window to close", async () => !(await page.find("dialog", texts.dialogCaption)));
      equal(await page.text(fields.seconds), "5", "the waiting time");
    });
  } finally {
    if (page)
      await page.call("DELETE", "").catch(() => {});
    driver.kill();
  }
}
