// SPDX-License-Identifier: MIT
// The engine in WebAssembly against the native build, in one run: rounds of
// `cat FILE`, `shodovac-cli check FILE`, the engine in Node
// (`node node-check.js FILE`, a process each, as the command is; and a check
// alone, the module loaded once in this process) and the page's
// worker in Debian's Chromium through playwright-core (one page kept open, the
// file chosen once: each round times a check from the post to the report),
// interleaved, on one file of random integers (ten to a line, CR LF, as
// bench/loadbench writes them). Prints the medians and their ratios; figures
// only, never a pass or fail. Pin it to two cores:
//   taskset -c 2,3 node bench/webbench.js --cli build/cli/shodovac-cli --web build-web
// Options: --file PATH (an existing file), --mib N (default 256), --runs N
// (default 7), --chromium PATH (default /usr/bin/chromium). playwright-core is
// the page tests' (web/tests: npm ci).
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const cli = option("--cli", null);
const web = option("--web", null);
if (cli === null || web === null) {
  process.stderr.write("usage: webbench.js --cli SHODOVAC-CLI --web BUILD-WEB [--file PATH] [--mib N] " +
                       "[--runs N] [--chromium PATH]\n");
  process.exit(2);
}
const engineDir = path.resolve(web, "web/engine");
const mib = Number(option("--mib", "256"));
const runs = Number(option("--runs", "7"));
const executable = option("--chromium", "/usr/bin/chromium");
const {chromium} = require(path.join(__dirname, "../web/tests/node_modules/playwright-core"));

/// Random signed 32-bit integers, ten to a line with CR LF (xorshift: the same every run).
function generate(to, bytes) {
  const fd = fs.openSync(to, "w");
  let x = 0x9E3779B9 >>> 0;
  let written = 0;
  while (written < bytes) {
    const lines = [];
    for (let n = 0; n < 4096; ++n) {
      const words = [];
      for (let k = 0; k < 10; ++k) {
        x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
        words.push(x | 0);
      }
      lines.push(words.join(" "));
    }
    const chunk = Buffer.from(lines.join("\r\n") + "\r\n");
    fs.writeSync(fd, chunk);
    written += chunk.length;
  }
  fs.closeSync(fd);
}

// The page's worker as the page starts it, served isolated as the page is,
// so that it streams the file.
const page = `<!doctype html><meta charset="utf-8"><input type="file" id="f">
<script>
const engine = new Worker("worker.js");
window.ready = new Promise((r) => engine.addEventListener("message", (e) => { if (e.data.type === "ready") r(); }));
window.check = () => new Promise((resolve) => {
  const start = performance.now();
  engine.onmessage = (e) => {
    if (e.data.type === "report") resolve({words: e.data.words, ms: performance.now() - start});
  };
  engine.postMessage({type: "check", id: 1, file: document.getElementById("f").files[0],
                      settings: null, results: null, locale: null});
});
</script>`;
const isolation = {"cross-origin-opener-policy": "same-origin", "cross-origin-embedder-policy": "require-corp"};
const types = {".js": "text/javascript", ".wasm": "application/wasm"};
function serve() {
  const server = http.createServer((req, res) => {
    if (req.url === "/") {
      res.writeHead(200, {"content-type": "text/html", ...isolation});
      res.end(page);
      return;
    }
    const p = path.join(engineDir, path.basename(req.url));
    if (!fs.existsSync(p)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"content-type": types[path.extname(p)] || "application/octet-stream", ...isolation});
    res.end(fs.readFileSync(p));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

/// One process's wall time in seconds; it must end as a check ends.
function timed(name, program, argv) {
  const start = process.hrtime.bigint();
  const run = spawnSync(program, argv, {stdio: ["ignore", name === "cat" ? "ignore" : "pipe", "inherit"]});
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const told = name === "cat" || /odpovídá/.test(run.stdout.toString("utf8"));
  if (run.error || (run.status !== 0 && run.status !== 1) || !told)
    throw new Error(`${name} failed: ${run.error || "status " + run.status}`);
  return seconds;
}

/// The engine module loaded once in this process, as node-check.js loads it:
/// a check's own time, without Node's start and the module's compilation.
async function nodeEngine(file) {
  const createShodovacEngine = require(path.join(engineDir, "engine.js"));
  const fds = new Map();
  const sources = {
    open(source) { fds.set(source, fs.openSync(file, "r")); return 0; },
    read(source, into) { return fs.readSync(fds.get(source), into, 0, into.length, null); },
    size(source) { return fs.fstatSync(fds.get(source)).size; },
    close(source) { fs.closeSync(fds.get(source)); fds.delete(source); },
  };
  // The module's bytes given, so that it does not fetch them (emscripten 3.1.6
  // would, through Node's fetch, which playwright-core needs here).
  const wasmBinary = fs.readFileSync(path.join(engineDir, "engine.wasm"));
  const engine = await createShodovacEngine({shodovacSources: sources, wasmBinary});
  const text = JSON.stringify({id: 1, file: {source: 0}, name: file, settings: null, results: null, locale: null});
  return () => {
    const start = process.hrtime.bigint();
    const size = engine.lengthBytesUTF8(text) + 1;
    const at = engine._malloc(size);
    engine.stringToUTF8(text, at, size);
    const out = engine._shodovac_check(at);
    engine._free(at);
    const report = JSON.parse(engine.UTF8ToString(out));
    engine._shodovac_free(out);
    return {words: report.words, seconds: Number(process.hrtime.bigint() - start) / 1e9};
  };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function main() {
  let file = option("--file", null);
  const made = file === null;
  if (made) {
    file = path.join(os.tmpdir(), `shodovac-webbench-${process.pid}.txt`);
    generate(file, mib * 1024 * 1024);
  }
  const server = await serve();
  const browser = await chromium.launch({executablePath: executable, args: ["--no-sandbox"]});
  const times = {cat: [], native: [], node: [], "node, check only": [], chromium: []};
  const inProcess = await nodeEngine(file);
  let words = null;
  try {
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${server.address().port}/`);
    if (!await tab.evaluate(() => crossOriginIsolated)) throw new Error("the page is not isolated");
    await tab.evaluate(() => window.ready);
    await tab.setInputFiles("#f", file);
    const nodeCheck = path.join(engineDir, "node-check.js");
    for (let r = 0; r < runs; ++r) {
      times.cat.push(timed("cat", "cat", [file]));
      times.native.push(timed("native", cli, ["check", file]));
      times.node.push(timed("node", process.execPath, ["--no-experimental-fetch", nodeCheck, file]));
      const n = inProcess();
      times["node, check only"].push(n.seconds);
      const c = await tab.evaluate(() => window.check());
      if (c.words !== n.words || (words !== null && c.words !== words))
        throw new Error(`the counts differ: ${words}, ${n.words} in Node, ${c.words} in Chromium`);
      words = c.words;
      times.chromium.push(c.ms / 1000);
    }
  } finally {
    await browser.close();
    server.close();
  }
  const size = fs.statSync(file).size;
  if (made) fs.unlinkSync(file);
  const m = Object.fromEntries(Object.entries(times).map(([k, v]) => [k, median(v)]));
  process.stdout.write(`file: ${(size / 1048576).toFixed(0)} MiB, ${words} words, ${runs} rounds, medians:\n`);
  for (const k of Object.keys(m)) process.stdout.write(`  ${k.padEnd(17)} ${m[k].toFixed(3)} s\n`);
  const ratio = (label, a, b, goal) =>
    process.stdout.write(`  ${label.padEnd(34)} ${(a / b).toFixed(2)}${goal ? "   goal <= " + goal : ""}\n`);
  ratio("node / native", m.node, m.native, 2);
  ratio("node, check only / native", m["node, check only"], m.native);
  ratio("chromium / native", m.chromium, m.native, 2);
  ratio("native / cat", m.native, m.cat);
}

main().catch((e) => {
  process.stderr.write(`${e.stack || e}\n`);
  process.exit(1);
});
