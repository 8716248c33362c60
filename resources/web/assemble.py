#!/usr/bin/python3
"""Assembles the site that a web server serves, as the web build's `site` target runs it.

    assemble.py SITE PAGE PROGRAM FONTS NOTICE...

SITE is the site's folder, made anew; PAGE the page's sources (resources/web); PROGRAM the
folder of the linked program (zelvorin.js, zelvorin.wasm); FONTS the folder of the cut faces
and their licence; each NOTICE is FILE=NAME, a licence and its name in the site.

The program, its glue, the loader, the style sheet and the faces get versioned names (their
content's hash in the name), and every reference to them names the version with its hash
(Subresource Integrity), so a page never mixes files of two builds and a broken copy is found
out. The service worker lists the files the version needs, with their hashes, and the version's
name comes from all of them.
"""
import base64
import hashlib
import json
import os
import re
import shutil
import sys


def sri(data):
    return "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.hashes = {}  # name in the site -> SRI hash

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.hashes[name] = sri(data)
        return name

    def versioned(self, name, data):
        """Writes `data` under `name` with its hash before the extension; returns the new name."""
        stem, extension = os.path.splitext(name)
        return self.write(f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{extension}", data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fill(template, values):
    text = template.decode()
    for key, value in values.items():
        text = text.replace(f"@{key}@", str(value))
    left = re.search(r"@[A-Z_]+@", text)
    if left:
        raise SystemExit(f"a placeholder is left unfilled: {left.group(0)}")
    return text.encode()


def main():
    site_dir, page, program, fonts, *notices = sys.argv[1:]
    shutil.rmtree(site_dir, ignore_errors=True)
    site = Site(site_dir)

    gothic = site.versioned("fonts/NotoSansCJKjp.otf", read(os.path.join(fonts, "NotoSansCJKjp.otf")))
    mono = site.versioned("fonts/NotoSansMonoCJKjp.otf", read(os.path.join(fonts, "NotoSansMonoCJKjp.otf")))
    site.write("fonts/OFL.txt", read(os.path.join(fonts, "OFL.txt")))
    wasm_data = read(os.path.join(program, "zelvorin.wasm"))
    wasm = site.versioned("zelvorin.wasm", wasm_data)
    glue = site.versioned("zelvorin.js", read(os.path.join(program, "zelvorin.js")))
    css = site.versioned("zelvorin.css", fill(read(os.path.join(page, "zelvorin.css.in")),
                                              {"FONT_GOTHIC": gothic, "FONT_MONO": mono}))
    app = site.versioned("app.js", fill(read(os.path.join(page, "app.js.in")), {
        "GLUE": glue, "GLUE_INTEGRITY": site.hashes[glue],
        "WASM": wasm, "WASM_INTEGRITY": site.hashes[wasm], "WASM_SIZE": len(wasm_data)}))
    site.write("index.html", fill(read(os.path.join(page, "index.html.in")), {
        "CSS": css, "CSS_INTEGRITY": site.hashes[css], "APP": app, "APP_INTEGRITY": site.hashes[app]}))
    site.write("manifest.webmanifest", read(os.path.join(page, "manifest.webmanifest")))
    for icon in sorted(os.listdir(os.path.join(page, "icons"))):
        site.write(f"icons/{icon}", read(os.path.join(page, "icons", icon)))
    for notice in notices:
        source, name = notice.split("=", 1)
        site.write(name, read(source))

    # What the version needs: the page and every file it loads as it starts; the faces and the
    # licences are fetched where they are used.
    needed = ["index.html", css, app, glue, wasm, "manifest.webmanifest"]
    needed += [name for name in site.hashes if name.startswith("icons/")]
    files = [["./" if name == "index.html" else name, site.hashes[name]] for name in needed]
    version = hashlib.sha256(json.dumps(files).encode()).hexdigest()[:16]
    site.write("sw.js", fill(read(os.path.join(page, "sw.js.in")),
                             {"VERSION": version, "FILES": json.dumps(files, indent=2)}))


if __name__ == "__main__":
    main()
