"""Finishes the built page in the build folder, once the game is linked:
index.html from the shell page with the transfer sizes its loading bar weighs, the service
worker with a version made from the content of every file it caches, and a gzip (and, where
the machine's Python has it, brotli) copy of each file worth compressing, for scripts/web
--serve to send as they are.
    pack_page.py WEB_SOURCE_DIR BUILD_DIR
"""
import gzip
import hashlib
import json
import os
import sys

try:
    import brotli
except ImportError:  # Debian's python3-brotli; gzip alone serves every browser
    brotli = None

# What a visit downloads, in the order the version reads them (the page is cached as ./).
CACHED = ['index.html', 'speedgame.js', 'speedgame.wasm', 'speedgame.data',
          'manifest.webmanifest', 'icon-192.png', 'icon-512.png']
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest')


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def write(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def compress(path):
    data = read(path)
    # mtime 0: the same input gives the same bytes, so an unchanged file keeps its ETag.
    write(path + '.gz', gzip.compress(data, compresslevel=9, mtime=0))
    if brotli:
        write(path + '.br', brotli.compress(data, quality=11))
    elif os.path.exists(path + '.br'):
        os.remove(path + '.br')


def main(source, build):
    write(os.path.join(build, 'manifest.webmanifest'), read(os.path.join(source, 'manifest.webmanifest')))
    for name in ('speedgame.js', 'speedgame.wasm', 'speedgame.data', 'manifest.webmanifest'):
        compress(os.path.join(build, name))
    # The loading bar follows the wasm and the data by their share of what is sent.
    def sent(name):
        path = os.path.join(build, name)
        return os.path.getsize(path + ('.br' if brotli else '.gz'))
    weights = {'wasm': sent('speedgame.wasm'), 'data': sent('speedgame.data'),
               'wasmBytes': os.path.getsize(os.path.join(build, 'speedgame.wasm'))}
    page = read(os.path.join(source, 'index.html')).decode()
    page = page.replace('@PAGE_WEIGHTS@', json.dumps(weights, sort_keys=True))
    write(os.path.join(build, 'index.html'), page.encode())
    compress(os.path.join(build, 'index.html'))

    version = hashlib.sha256()
    for name in CACHED:
        version.update(name.encode() + b'\0' + read(os.path.join(build, name)))
    worker = read(os.path.join(source, 'sw.js')).decode()
    worker = worker.replace('@VERSION@', version.hexdigest()[:16])
    worker = worker.replace('@FILES@', json.dumps(['./'] + CACHED[1:]))
    write(os.path.join(build, 'sw.js'), worker.encode())
    compress(os.path.join(build, 'sw.js'))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
