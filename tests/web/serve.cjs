// Serves a folder on 127.0.0.1 at a free port, gzipped as a web server would send it.
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

function serve(folder) {
  const root = path.resolve(folder);
  const cache = new Map();  // file -> gzipped bytes
  const gzipped = (file) => {
    if (!cache.has(file)) cache.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
    return cache.get(file);
  };
  const server = http.createServer((req, res) => {
    let file = path.join(root, decodeURIComponent(new URL(req.url, 'http://host').pathname));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Content-Encoding': 'gzip', 'Cache-Control': 'no-cache' });
    res.end(gzipped(file));
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready({
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => server.close(),
    // What a first visit downloads, file by file.
    gzipSizes: () => Object.fromEntries(['index.html', 'speedgame.js', 'speedgame.wasm', 'speedgame.data']
      .map((f) => [f, gzipped(path.join(root, f)).length])),
  })));
}

module.exports = { serve };
