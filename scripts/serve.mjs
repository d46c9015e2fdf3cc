// A static file server for the browser build: node scripts/serve.mjs FOLDER [PORT] [HOST].
// It serves FOLDER only (no path leaves it), with the types a browser needs for WebAssembly,
// the manifest and the service worker, and prints the addresses to open: this machine's, and
// those of its network interfaces for a phone on the same network. PORT 0 picks a free port;
// the first line printed is then the address to use ("serving http://127.0.0.1:PORT/").
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [folderArg, portArg = '8080', host = '0.0.0.0'] = process.argv.slice(2);
if (!folderArg) {
  console.error('usage: node scripts/serve.mjs FOLDER [PORT] [HOST]');
  process.exit(2);
}
const root = fs.realpathSync(folderArg);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://local').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': stat.size,
      // The service worker keeps the offline copy; the server always gives the latest build.
      'Cache-Control': 'no-cache',
    });
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(file).pipe(response);
  });
});

server.listen(Number(portArg), host, () => {
  const { port } = server.address();
  const local = host === '0.0.0.0' || host === '::' ? '127.0.0.1' : host;
  console.log(`serving http://${local}:${port}/`);
  if (host === '0.0.0.0') {
    for (const entries of Object.values(os.networkInterfaces()))
      for (const entry of entries ?? [])
        if (entry.family === 'IPv4' && !entry.internal)
          console.log(`  on a phone on the same network: http://${entry.address}:${port}/`);
    console.log('  (a phone gets the offline copy and the home-screen install only over https or');
    console.log('   on localhost; over plain http on the network it plays, online)');
  }
  console.log(`  from ${root}; stop with Ctrl+C`);
});
