// Starts the page's own server (web/serve.py, as scripts/web --serve runs it) on a free port
// and keeps its log: one line a response, with the form it was sent in and its bytes.
const { spawn } = require('child_process');
const path = require('path');

function serve(folder) {
  const script = path.join(__dirname, '..', '..', 'web', 'serve.py');
  const server = spawn('/usr/bin/python3', [script, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = [];  // { method, path, status, encoding, bytes }
  let pending = '';
  return new Promise((ready, fail) => {
    server.on('error', fail);
    server.on('exit', (code) => fail(new Error(`web/serve.py ended (${code})`)));
    server.stdout.on('data', (chunk) => {
      pending += chunk;
      for (let end; (end = pending.indexOf('\n')) >= 0; pending = pending.slice(end + 1)) {
        const line = pending.slice(0, end);
        const url = /^The game: (\S+)\//.exec(line);
        if (url) {
          ready({ url: url[1], sent, close: () => { server.removeAllListeners('exit'); server.kill(); } });
          continue;
        }
        const [method, file, status, encoding, bytes] = line.split(' ');
        sent.push({ method, path: file, status: Number(status), encoding, bytes: Number(bytes) });
      }
    });
  });
}

module.exports = { serve };
