"""Serves the built page as a phone's browser would be served by a web server: each file as
the precompressed copy the client accepts (brotli, else gzip) with its Content-Encoding, an
ETag for each form so that a return visit costs a 304, caching that asks for that check, and
the MIME types the browser needs (application/wasm streams the wasm as it downloads).
    serve.py FOLDER [PORT]     (port 8000 by default; 0 picks a free one)
"""
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.png': 'image/png',
         '.webmanifest': 'application/manifest+json'}
# Only what the page is made of; nothing else in the build folder is served.
SERVED = {'index.html', 'speedgame.js', 'speedgame.wasm', 'speedgame.data', 'sw.js',
          'manifest.webmanifest', 'icon-192.png', 'icon-512.png'}


class Page(http.server.BaseHTTPRequestHandler):
    folder = '.'
    protocol_version = 'HTTP/1.1'

    # One line a request on standard output: what was sent, in which form, how many bytes.
    def log_message(self, *args):
        pass

    def sent(self, status, encoding, size):
        print('%s %s %d %s %d' % (self.command, self.path, status, encoding or '-', size), flush=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        name = urllib.parse.urlsplit(self.path).path.lstrip('/') or 'index.html'
        if name not in SERVED or not os.path.isfile(os.path.join(self.folder, name)):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            self.sent(404, None, 0)
            return
        path = os.path.join(self.folder, name)
        accepted = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
        encoding = None
        for candidate, suffix in (('br', '.br'), ('gzip', '.gz')):
            if candidate in accepted and os.path.isfile(path + suffix):
                encoding, path = candidate, path + suffix
                break
        with open(path, 'rb') as f:
            body = f.read()
        tag = '"%s"' % hashlib.sha256(body).hexdigest()[:24]
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            self.sent(304, encoding, 0)
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('ETag', tag)
        # Kept, but checked on every visit: the names carry no version, the service worker does.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.sent(200, encoding, len(body) if send_body else 0)


def main():
    Page.folder = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Page)
    print('The game: http://127.0.0.1:%d/  (Ctrl-C stops the server)' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
