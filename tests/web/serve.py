#!/usr/bin/python3
"""Serves a folder of static files on 127.0.0.1, as a web server serves the site.

    serve.py FOLDER [PORT] [--gzip] [--refuse REGEX]

Each file goes with its proper type (application/wasm for the program, which browsers need to
compile it while it downloads). With PORT 0 a free port is taken; the address is printed on the
first line either way, and the server runs until it is stopped. With --gzip it compresses what a
web server configured for the site would: the program, the scripts, the page and the fonts, for
a browser that accepts gzip.
"""
import functools
import gzip
import http.server
import os
import re
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".otf": "font/otf",
    ".html": "text/html; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}


COMPRESSED = (".wasm", ".js", ".html", ".otf", ".webmanifest", ".txt")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compress = False
    refuse = None

    def end_headers(self):
        # Browsers check each file with the server before they use their copy of it.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        if self.refuse and self.refuse.search(self.path):
            self.send_error(403)
            return None
        path = self.translate_path(self.path)
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (self.compress and accepts and path.endswith(COMPRESSED) and os.path.isfile(path)):
            return super().send_head()
        modified = self.date_time_string(int(os.path.getmtime(path)))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9)
        self.send_response(200)
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)
        return None

    def log_message(self, format, *args):
        pass


def main():
    args = sys.argv[1:]
    Handler.compress = "--gzip" in args
    args = [a for a in args if a != "--gzip"]
    if "--refuse" in args:
        at = args.index("--refuse")
        Handler.refuse = re.compile(args[at + 1])
        del args[at:at + 2]
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
