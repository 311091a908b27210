// SPDX-License-Identifier: MIT
// The worker in Debian's Chromium on a large file: the renderer's memory (the
// resident size of Chromium's renderer processes, where a dedicated worker
// runs) before the check and at its peak, sampled every 50 ms, and the time.
// Needs npm's playwright-core (NODE_PATH to its node_modules):
//   NODE_PATH=... node chromium-memory.js BUILD/web/engine FILE [CHROMIUM]
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const {chromium} = require("playwright-core");

const [engineDir, file, executable = "/usr/bin/chromium"] = process.argv.slice(2);
if (!engineDir || !file) {
  process.stderr.write("usage: chromium-memory.js BUILD/web/engine FILE [CHROMIUM]\n");
  process.exit(2);
}

const page = `<!doctype html><meta charset="utf-8"><input type="file" id="f">
<script>
const engine = new Worker("worker.js");
window.ready = new Promise((r) => engine.addEventListener("message", (e) => { if (e.data.type === "ready") r(); }));
window.check = (locale) => new Promise((resolve) => {
  const start = performance.now();
  engine.onmessage = (e) => { if (e.data.type === "report") resolve({report: e.data, ms: performance.now() - start}); };
  const file = document.getElementById("f").files[0];
  engine.postMessage({type: "check", id: 1, file, settings: null, results: null, locale});
});
</script>`;
const types = {".js": "text/javascript", ".wasm": "application/wasm"};
// As the page's server and service worker: isolated, so the worker streams.
// SHODOVAC_NO_ISOLATION=1 measures FileReaderSync instead.
const isolation = process.env.SHODOVAC_NO_ISOLATION ? {} : {
  "cross-origin-opener-policy": "same-origin", "cross-origin-embedder-policy": "require-corp"};
const server = http.createServer((req, res) => {
  const name = req.url === "/" ? null : path.basename(req.url);
  if (name === null) {
    res.writeHead(200, {"content-type": "text/html", ...isolation});
    res.end(page);
    return;
  }
  const p = path.join(engineDir, name);
  if (!fs.existsSync(p)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, {"content-type": types[path.extname(p)] || "application/octet-stream", ...isolation});
  res.end(fs.readFileSync(p));
});

/// The resident KiB of the renderer processes of the browser that this
/// process started (its descendants), not of any other Chromium running here.
function rendererKiB() {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (e) { /* ended meanwhile */ }
  }
  let kib = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      try {
        if (fs.readFileSync(`/proc/${child}/cmdline`, "utf8").includes("--type=renderer")) {
          const rss = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${child}/status`, "utf8"));
          kib += rss ? Number(rss[1]) : 0;
        }
      } catch (e) { /* ended meanwhile */ }
      walk(child);
    }
  };
  walk(process.pid);
  return kib;
}

server.listen(0, "127.0.0.1", async () => {
  const browser = await chromium.launch({executablePath: executable, args: ["--no-sandbox"]});
  try {
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${server.address().port}/`);
    await tab.evaluate(() => window.ready);
    await tab.setInputFiles("#f", file);
    const before = rendererKiB();
    let peak = before;
    const sampler = setInterval(() => { peak = Math.max(peak, rendererKiB()); }, 50);
    const {report, ms} = await tab.evaluate(() => window.check(null));
    clearInterval(sampler);
    peak = Math.max(peak, rendererKiB());
    const size = fs.statSync(file).size;
    process.stdout.write(`${(size / 1048576).toFixed(0)} MiB in ${(ms / 1000).toFixed(2)} s, ` +
      `words ${report.words}, renderer ${(before / 1024).toFixed(0)} MiB before, ` +
      `${(peak / 1024).toFixed(0)} MiB at the peak (+${((peak - before) / 1024).toFixed(0)} MiB)\n`);
    for (const m of report.messages) process.stdout.write(`  ${m.place}: ${m.text}\n`);
  } finally {
    await browser.close();
    server.close();
  }
});
