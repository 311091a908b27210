// SPDX-License-Identifier: MIT
// The engine in Node against the native shodovac-cli, in one run: rounds of
// `cat FILE`, `shodovac-cli check FILE` and `node node-check.js FILE` on one
// file of random integers (ten to a line, CR LF, as bench/loadbench writes
// them), and the medians and their ratios. Pin it to two cores:
//   taskset -c 2,3 node build-web/web/engine/bench-check.js --cli build/cli/shodovac-cli
// Options: --file PATH (an existing file), --mib N (default 256), --runs N (default 5).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const cli = option("--cli", null);
if (cli === null) {
  process.stderr.write("usage: bench-check.js --cli SHODOVAC-CLI [--file PATH] [--mib N] [--runs N]\n");
  process.exit(2);
}
const mib = Number(option("--mib", "256"));
const runs = Number(option("--runs", "5"));
let file = option("--file", null);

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

let made = false;
if (file === null) {
  file = path.join(os.tmpdir(), `shodovac-bench-web-${process.pid}.txt`);
  generate(file, mib * 1024 * 1024);
  made = true;
}

const nodeCheck = path.join(__dirname, "node-check.js");
const commands = {
  cat: ["cat", [file]],
  native: [cli, ["check", file]],
  node: [process.execPath, ["--no-experimental-fetch", nodeCheck, file]],
};
const times = {cat: [], native: [], node: []};
for (let r = 0; r < runs; ++r) {
  for (const [name, [program, argv]] of Object.entries(commands)) {
    const start = process.hrtime.bigint();
    const run = spawnSync(program, argv, {
      stdio: ["ignore", name === "cat" ? "ignore" : "pipe", "inherit"],
    });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    // The checks end with their verdict: matched (0) or not (1), nothing else.
    const told = name === "cat" || /odpovídá/.test(run.stdout.toString("utf8"));
    if (run.error || (run.status !== 0 && run.status !== 1) || !told) {
      process.stderr.write(`${name} failed: ${run.error || "status " + run.status}\n`);
      process.exit(1);
    }
    times[name].push(seconds);
  }
}
if (made) fs.unlinkSync(file);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const m = Object.fromEntries(Object.entries(times).map(([k, v]) => [k, median(v)]));
const size = fs.existsSync(file) ? fs.statSync(file).size : mib * 1024 * 1024;
process.stdout.write(`file: ${(size / 1048576).toFixed(0)} MiB, ${runs} rounds, medians:\n`);
for (const k of Object.keys(m)) process.stdout.write(`  ${k.padEnd(7)} ${m[k].toFixed(3)} s\n`);
process.stdout.write(`node / native: ${(m.node / m.native).toFixed(2)}x   ` +
                     `native / cat: ${(m.native / m.cat).toFixed(2)}x   node / cat: ${(m.node / m.cat).toFixed(2)}x\n`);
