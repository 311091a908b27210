// SPDX-License-Identifier: MIT
// The engine module in Node: checks FILE against the built-in results (or the
// --reference files given) as the worker does, and prints the report's
// messages one to a line, then the details. For tests and the benchmark:
//   node --no-experimental-fetch node-check.js [--json] [--reference FILE]... FILE
"use strict";

const fs = require("fs");
const path = require("path");
const createShodovacEngine = require(path.join(__dirname, "engine.js"));
const {regionalPieces} = require(path.join(__dirname, "regional.js"));

function usage() {
  process.stderr.write("usage: node-check.js [--json] [--locale TAG] [--reference FILE]... FILE\n");
  process.exit(2);
}

const args = process.argv.slice(2);
const references = [];
let json = false;
let locale;
let tested = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--json") json = true;
  else if (args[i] === "--reference" && i + 1 < args.length) references.push(args[++i]);
  else if (args[i] === "--locale" && i + 1 < args.length) locale = args[++i];
  else if (tested === null) tested = args[i];
  else usage();
}
if (tested === null) usage();

// Source 0 the tested file, then the references; read straight into the
// engine's buffer.
const paths = [tested, ...references];
const fds = new Map();
const sources = {
  open(source) {
    try {
      fds.set(source, fs.openSync(paths[source], "r"));
      return 0;
    } catch (e) {
      return 1;
    }
  },
  read(source, into) {
    try {
      return fs.readSync(fds.get(source), into, 0, into.length, null);
    } catch (e) {
      return -1;
    }
  },
  size(source) {
    try {
      return fs.fstatSync(fds.get(source)).size;
    } catch (e) {
      return 0;
    }
  },
  close(source) {
    if (fds.has(source)) fs.closeSync(fds.get(source));
    fds.delete(source);
  },
};

createShodovacEngine({shodovacSources: sources}).then((engine) => {
  const request = {
    id: 1,
    file: {source: 0},
    name: tested,
    settings: null,
    results: references.length === 0 ? null
      : references.map((r, i) => ({name: r, file: {source: i + 1}})),
    locale: regionalPieces(locale),
  };
  const text = JSON.stringify(request);
  const size = engine.lengthBytesUTF8(text) + 1;
  const at = engine._malloc(size);
  engine.stringToUTF8(text, at, size);
  const out = engine._shodovac_check(at);
  engine._free(at);
  const report = JSON.parse(engine.UTF8ToString(out));
  engine._shodovac_free(out);
  if (json) {
    process.stdout.write(JSON.stringify(report) + "\n");
  } else {
    for (const m of report.messages) process.stdout.write(`${m.place}: ${m.text}\n`);
    for (const d of report.details) process.stdout.write(`  ${d.text}\n`);
  }
  process.exitCode = report.verdict === "Matches" ? 0 : report.verdict === "NoMatch" ? 1 : 3;
});
