// The site on a server of its own, on a free port of 127.0.0.1 (serve.py), for the browser tests
// and the web benchmark. With `compress`, it compresses what a web server would; `refuse`, a
// regular expression, names paths it answers with 403.

import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

export function serve(folder, { compress = false, refuse = null, port = 0 } = {}) {
  return new Promise((resolve, reject) => {
    const args = [join(here, "serve.py"), folder, String(port), ...(compress ? ["--gzip"] : []),
      ...(refuse ? ["--refuse", refuse] : [])];
    const server = spawn("/usr/bin/python3", args, { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.once("data", (line) => resolve({
      url: line.toString().trim(),
      stop: () => new Promise((done) => {
        if (server.exitCode !== null || server.signalCode !== null)
          return done();
        server.once("exit", done);
        server.kill();
      }),
    }));
  });
}
