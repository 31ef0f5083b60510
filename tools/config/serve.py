#!/usr/bin/env python3
"""Serves a remote-configuration document to the game on 127.0.0.1, for trying it by hand.

    tools/config/serve.py [--port 8765] [--busy SECONDS] [FILE]

FILE (default: sample.json beside this script) is read again for every request, so edits
show at the game's next fetch. --busy answers 429 with that Retry-After instead, to see the
game throttle its fetches. Standard library only; it listens on the loopback address alone.
"""
import argparse
import http.server
import pathlib
import sys


def make_handler(document, busy):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if busy is not None:
                self.send_response(429)
                self.send_header("Retry-After", str(busy))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            try:
                body = document.read_bytes()
            except OSError as error:
                self.send_error(500, f"cannot read {document}: {error.strerror}")
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", nargs="?", default=str(here / "sample.json"))
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--busy", type=int, metavar="SECONDS")
    args = parser.parse_args()
    document = pathlib.Path(args.file)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(document, args.busy))
    print(f"serving {document} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
