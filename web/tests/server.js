// SPDX-License-Identifier: MIT
// A static server for the page's tests on 127.0.0.1, counting what it serves.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".json": "application/json", ".svg": "image/svg+xml",
  ".png": "image/png", ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
};

/// Serves folder Root, and each folder of Mounts ({"/ulohy/": folder}) at its
/// path, each answer with Headers besides its own (a host's CORS, say);
/// resolves to {url, requests, close}.
export function serve(root, mounts = {}, headers = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests.push(path);
    const mount = Object.keys(mounts).find((m) => path.startsWith(m));
    const base = mount ? mounts[mount] : root;
    const inner = mount ? path.slice(mount.length - 1) : path;
    const file = normalize(join(base, inner.endsWith("/") ? inner + "index.html" : inner));
    if (!file.startsWith(normalize(base))) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      // Isolated from other origins, as the service worker answers: the
      // engine's worker then streams files through shared memory.
      res.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        ...headers,
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
  })));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const s = await serve(process.argv[2] || ".");
  console.log(s.url);
}
