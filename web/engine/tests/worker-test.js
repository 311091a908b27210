// SPDX-License-Identifier: MIT
// worker.js as a page uses it, run in Node: the worker's script in a context
// of its own with what a dedicated worker has (importScripts, postMessage,
// onmessage, Blob, FileReaderSync) stood in for, over the built engine.
// Usage: TZ=UTC node --no-experimental-fetch worker-test.js BUILD/web/engine
"use strict";

const assert = require("node:assert/strict");
const test = require("node:test");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const engineDir = path.resolve(process.argv[2] || path.join(__dirname, "../../../build-web/web/engine"));
const {regionalPieces} = require(path.join(engineDir, "regional.js"));
// Where importScripts and a worker look for engine.wasm: beside the scripts.
process.chdir(engineDir);

/// A Blob over bytes; Broken: every read of it fails, as a file removed from disk.
class TestBlob {
  constructor(bytes, name, broken = false) {
    this.bytes = Buffer.from(bytes);
    this.name = name;
    this.broken = broken;
  }
  get size() {
    return this.bytes.length;
  }
  slice(from, to) {
    return new TestBlob(this.bytes.subarray(from, to), undefined, this.broken);
  }
}

/// A worker over worker.js; its answers in order, the slices read noted.
async function startWorker() {
  const answers = [];
  const slices = [];
  let answered = () => {};
  const context = {
    console, process, require, __dirname: engineDir, __filename: path.join(engineDir, "engine.js"),
    WebAssembly, TextDecoder, URL, setTimeout, clearTimeout, performance, crypto: globalThis.crypto,
    Blob: TestBlob,
    FileReaderSync: class {
      readAsArrayBuffer(blob) {
        if (blob.broken) throw new Error("NotReadableError");
        slices.push(blob.size);
        const b = blob.bytes;
        return b.buffer.slice(b.byteOffset, b.byteOffset + b.length);
      }
    },
    // A structured clone, as a worker's message is: plain values of this realm.
    postMessage(message) {
      answers.push(JSON.parse(JSON.stringify(message)));
      answered();
    },
  };
  context.self = context;
  context.importScripts = (name) => {
    vm.runInContext(fs.readFileSync(path.join(engineDir, name), "utf8"), context, {filename: name});
  };
  vm.createContext(context);
  vm.runInContext(fs.readFileSync(path.join(engineDir, "worker.js"), "utf8"), context, {filename: "worker.js"});
  const next = (count) => new Promise((resolve) => {
    answered = () => {
      if (answers.length >= count) resolve(answers.slice(0, count));
    };
    answered();
  });
  return {post: (data) => context.onmessage({data}), answers, next, slices};
}

const shown = (report) => report.messages.map((m) => `${m.place}: ${m.text}`);
// 4 December 2024, 07:05:09 UTC; the test runs with TZ=UTC.
const now = Date.UTC(2024, 11, 4, 7, 5, 9);

test("a check posted before the engine is ready is answered after its ready", async () => {
  const w = await startWorker();
  w.post({type: "check", id: "a", file: new TestBlob("12 -8\r\n", "vystup.txt"), settings: null,
    results: null, locale: regionalPieces("cs-CZ"), now});
  w.post({type: "ignored"});
  w.post({type: "check", id: "b", file: new TestBlob("7", "sedm.txt"), settings: null,
    results: null, locale: regionalPieces("en-US"), now});
  const [ready, a, b] = await w.next(3);
  assert.deepEqual(ready, {type: "ready"});
  assert.equal(a.id, "a");
  assert.deepEqual(shown(a), [
    "log: [04.12.24 7:05:09] Načten soubor vystup.txt (2 prvků)",
    "log: Testovaný soubor se shoduje s výsledkem \"Řešení 1\"",
    "information: Testovaný soubor odpovídá 1 správnému výsledku",
  ]);
  assert.equal(a.verdict, "Matches");
  assert.equal(a.details.length, 1);
  assert.equal(b.id, "b");
  assert.deepEqual(shown(b), [
    "log: [12/4/24 7:05:09 AM] Načten soubor sedm.txt (1 prvků)",
    "error: Testovaný soubor neodpovídá žádnému správnému výsledku!",
  ]);
  assert.deepEqual(b.details.map((d) => d.reference), ["Řešení 1", "Řešení 2"]);
});

test("the file is read in pieces of 256 KiB, never whole", async () => {
  const w = await startWorker();
  await w.next(1);
  const line = "1 2 3 4 5 6 7 8 9 10\r\n";
  const text = line.repeat(Math.ceil((4 * 262144 + 5) / line.length));
  w.post({type: "check", id: 1, file: new TestBlob(text, "velky.txt"), settings: null, results: null});
  const [, report] = await w.next(2);
  assert.equal(report.words, 10 * (text.length / line.length));
  assert.ok(w.slices.every((n) => n <= 262144), `slices ${w.slices}`);
  assert.equal(w.slices.reduce((a, b) => a + b, 0), text.length);
  assert.ok(w.slices.length >= 5);
});

test("file results are read through the worker, text results and settings as given", async () => {
  const w = await startWorker();
  await w.next(1);
  w.post({type: "check", id: 1, file: new TestBlob("1,2", "t.txt"), name: "jméno.txt",
    settings: {"single-delims": ","},
    results: [{name: "Text", text: "1,2"}, {name: "Soubor", file: new TestBlob("1 , 2", "r.txt")}]});
  w.post({type: "check", id: 2, file: new TestBlob("1 2", "t.txt"), settings: {"colour": "red"},
    results: null});
  const [, one, two] = await w.next(3);
  assert.deepEqual(shown(one).slice(1), [
    "log: Testovaný soubor se shoduje s výsledkem \"Soubor\"",
    "information: Testovaný soubor odpovídá 1 správnému výsledku",
  ]);
  assert.match(one.messages[0].text, /Načten soubor jméno\.txt \(2 prvků\)$/);
  assert.deepEqual(two.messages.map((m) => m.place), ["failure"]);
  assert.equal(two.verdict, null);
});

test("a file that the browser cannot read is the windows' load failure", async () => {
  const w = await startWorker();
  await w.next(1);
  w.post({type: "check", id: 1, file: new TestBlob("12 -8", "pryc.txt", true), results: null});
  w.post({type: "check", id: 2, file: null, results: null});
  const [, gone, none] = await w.next(3);
  for (const report of [gone, none]) {
    assert.deepEqual(shown(report), [
      "error: Chyba: Nelze načíst zvolený soubor!",
      "error: Chyba: V testovaném souboru je málo prvků!",
      "error: Testovaný soubor neodpovídá žádnému správnému výsledku!",
    ]);
  }
});
