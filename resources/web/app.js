// Starts Zelvorin in the page: downloads the program and its fonts with a progress bar, hands the
// page's screen to the program, and shows a clear message where the browser cannot run it, where
// the download fails, and once the program has ended. Registers the service worker that keeps
// the site for use without a network.
"use strict";

(() => {
  const program = "zelvorin.wasm";
  const fonts = ["fonts/NotoSansCJKjp.otf", "fonts/NotoSansMonoCJKjp.otf"];
  // The folder the program takes its fonts from (platform/widgets/fonts.cpp).
  const fontFolder = "/fonts";
  // Each file's size before compression, written in by the build.
  const sizes = JSON.parse(document.body.dataset.sizes || "{}");

  const $ = (id) => document.getElementById(id);

  // The service worker keeps the site for use without a network. It is registered once the
  // program runs: what it keeps, the page has downloaded by then, and it only checks with the
  // server that nothing has changed.
  function keepOffline() {
    if ("serviceWorker" in navigator && window.isSecureContext)
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn("no offline copy:", error));
  }
  const show = (id) => {
    for (const notice of ["loading", "failed", "ended"])
      $(notice).hidden = notice !== id;
  };

  function fail(text, error) {
    if (error)
      console.error(error);
    $("failed-text").textContent = text;
    show("failed");
  }
  const cannotRun = "この ブラウザでは うごきません。あたらしい ブラウザで ひらいてね。";
  const cannotLoad = "よみこめませんでした。ネットに つながっているか たしかめて、もういちど ためしてね。";
  const stopped = "とまって しまいました。もういちど ためしてね。";

  $("retry").addEventListener("click", () => location.reload());
  $("again").addEventListener("click", () => location.reload());

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function" ||
      typeof fetch !== "function" || typeof ReadableStream !== "function") {
    fail(cannotRun);
    return;
  }

  // The progress bar counts the bytes that arrived, decompressed, against the files' sizes.
  const total = [program, ...fonts].reduce((sum, file) => sum + (sizes[file] || 0), 0);
  let received = 0;
  function counted(response) {
    if (!response.ok)
      throw new Error(`${response.url}: ${response.status}`);
    if (!total || !response.body)
      return response;
    const reader = response.body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        received += value.byteLength;
        $("progress").value = Math.min(received / total, 1);
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    return new Response(stream, { headers: response.headers, status: response.status });
  }
  const download = (file) => fetch(file).then(counted);

  const fontFiles = Promise.all(fonts.map((file) => download(file).then((r) => r.arrayBuffer())));
  const programResponse = download(program);
  const glue = new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = "zelvorin.js";
    script.onload = resolve;
    script.onerror = () => reject(new Error("zelvorin.js did not load"));
    document.head.appendChild(script);
  });

  let ended = false;
  const settings = {
    qtContainerElements: [$("screen")],
    // Compiles the program while it downloads, where the server gives it the wasm type.
    instantiateWasm(imports, done) {
      programResponse
        .then((response) => {
          const typed = (response.headers.get("Content-Type") || "").startsWith("application/wasm");
          if (typed && WebAssembly.instantiateStreaming)
            return WebAssembly.instantiateStreaming(response, imports);
          return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
        })
        .then((result) => done(result.instance, result.module))
        .catch((error) => fail(cannotLoad, error));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => { if (!ended) fail(stopped, what); },
    // Told by the program (platform/widgets/browser_page.cpp).
    zelvorinFirstFrame() {
      requestAnimationFrame(() => {
        performance.mark("zelvorin-first-frame");
        show(null);
        keepOffline();
      });
    },
    zelvorinEnded() {
      ended = true;
      $("screen").hidden = true;
      show("ended");
    },
  };

  Promise.all([fontFiles, glue]).then(
    ([faces]) => {
      // The fonts are in the program's file system before it starts.
      settings.preRun = [(module) => {
        module.FS.mkdir(fontFolder);
        faces.forEach((bytes, i) =>
          module.FS.writeFile(`${fontFolder}/${fonts[i].split("/").pop()}`, new Uint8Array(bytes)));
      }];
      // The running program, for whoever drives it from the page (its browser tests).
      window.zelvorin = settings;
      createQtAppInstance(settings).catch((error) => { if (!ended) fail(stopped, error); });
    },
    (error) => fail(cannotLoad, error));
})();
