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

/// Posts an assignment request and waits for its answer.
async function ask(w, message) {
  const before = w.answers.length;
  w.post({type: "assignment", id: before, ...message});
  const all = await w.next(before + 1);
  return all[before];
}

const uloha = (text) => new TestBlob(text, "uloha.shodovac");

test("an assignment is read by the engine: its results, settings, title, and its tolerance in the checks", async () => {
  const w = await startWorker();
  await w.next(1);
  const reseni = new TestBlob("1.2 3\n", "r.txt");
  const read = await ask(w, {op: "read",
    assignment: {name: "uloha.shodovac", blob: uloha(
      'name = "Úloha 7"\n[settings]\nabs-tol = 0.5\nsingle-delims = ","\n' +
      '[[result]]\nname = "Řešení 1"\ntext = "12 -8"\n[[result]]\nname = "Ze souboru"\nfile = "./data/r.txt"\n')},
    files: [{name: "data/r.txt", blob: reseni}, {name: "navic.txt", blob: new TestBlob("x", "navic.txt")}]});
  assert.equal(read.ok, true, read.error);
  assert.equal(read.title, "Shodovač – Úloha 7");
  assert.equal(read.settings["single-delims"], ",");
  assert.equal(read.settings.numeric, true);
  assert.deepEqual(read.results.map((r) => [r.name, r.text ?? Buffer.from(r.file.bytes.data).toString()]),
    [["Řešení 1", "12 -8"], ["Ze souboru", "1.2 3\n"]]);
  // The controls' settings carry no tolerance: the engine keeps the assignment's.
  const check = (id) => w.post({type: "check", id, file: new TestBlob("1 3", "t.txt"),
    settings: read.settings, startSettings: read.settings, now,
    results: read.results.map((r) => ("file" in r ? {name: r.name, file: reseni} : r))});
  check("with");
  const [withIt] = (await w.next(w.answers.length)).slice(-1);
  await ask(w, {op: "forget"});
  check("without");
  const reports = [withIt, ...(await w.next(w.answers.length)).slice(-1)];
  assert.deepEqual(reports.map((r) => [r.id, r.verdict]), [["with", "Matches"], ["without", "NoMatch"]]);
});

test("a broken assignment is told in the windows' Czech texts, a missing file named", async () => {
  const w = await startWorker();
  await w.next(1);
  const result = (file) => `[[result]]\nname = "R"\nfile = "${file}"\n`;
  const cases = [
    {toml: result("r.txt"), error: "uloha.shodovac, řádek 3, sloupec 1: soubor „r.txt“ ve složce zadání není", missing: "r.txt"},
    {toml: result("../r.txt"), files: ["../r.txt", "r.txt"], error: "uloha.shodovac, řádek 3, sloupec 1: soubor „../r.txt“ leží mimo složku zadání"},
    {toml: result("/zadani/r.txt"), error: "uloha.shodovac, řádek 3, sloupec 1: soubor „/zadani/r.txt“ leží mimo složku zadání"},
    {toml: result("d"), files: ["d/e.txt"], error: "uloha.shodovac, řádek 3, sloupec 1: „d“ není obyčejný soubor"},
    {toml: "name = 5\n[[result]]\nname = \"R\"\ntext = \"1\"\n", error: "uloha.shodovac, řádek 1, sloupec 1: „name“ musí být řetězec"},
    {toml: "[[result]]\nname = \"R\"\ntext = \"\u{1F600}\"\n", error: "uloha.shodovac, řádek 3, sloupec 1: „text“ obsahuje „\u{1F600}“, znak, který kódová stránka Windows-1250 nemá"},
  ];
  for (const c of cases) {
    const read = await ask(w, {op: "read", assignment: {name: "uloha.shodovac", blob: uloha(c.toml)},
      files: (c.files || []).map((name) => ({name, blob: new TestBlob("1", name)}))});
    assert.equal(read.ok, false, c.toml);
    assert.equal(read.error, c.error);
    assert.equal(read.missing, c.missing);
  }
  const none = await ask(w, {op: "read", assignment: {name: "pryc.shodovac", blob: null}});
  assert.match(none.error, /^pryc\.shodovac: nelze přečíst/);
});

test("the teacher's assignment is written by toml++ and read back before it is offered", async () => {
  const w = await startWorker();
  await w.next(1);
  const options = await ask(w, {op: "options"});
  assert.deepEqual(options.options.map((o) => o.key), ["single-delims", "multi-delims", "control",
    "ignore-empty", "case-insensitive", "numeric", "abs-tol", "rel-tol"]);
  const draft = {name: "Úloha \"8\"", settings: {"single-delims": ",", control: 0, numeric: true,
    "case-insensitive": false, "rel-tol": "1e-6", "abs-tol": ""},
  // Texts that a TOML writer must escape: quotes, a backslash, a leading line
  // end (which a multi-line string drops), a CR, a tab, three quotes.
  results: [{name: "Řešení 1", text: "1,5\n2"}, {name: "Dvě\nřádky", text: "ř \\ \""},
    {name: "'''", text: "\n5\r\n\t'''x\"\"\"\n"}, {name: "Prázdný", text: ""}]};
  const made = await ask(w, {op: "write", name: "../uloha.shodovac", draft});
  assert.equal(made.ok, true, made.error);
  assert.doesNotMatch(made.toml, /abs-tol/);
  const back = await ask(w, {op: "read", assignment: {name: "uloha.shodovac", blob: uloha(made.toml)}});
  assert.equal(back.title, "Shodovač – Úloha \"8\"");
  assert.deepEqual(back.results, draft.results);
  assert.equal(back.settings["single-delims"], ",");
  assert.equal(back.settings["case-insensitive"], false);
  assert.equal(back.settings.control, 0);
  const refused = [
    [{results: [{name: "R", text: "\u{1F600}"}]}, "výsledek 1: „text“ obsahuje „\u{1F600}“, znak, který kódová stránka Windows-1250 nemá"],
    [{results: []}, "zadání: žádný výsledek; očekáván aspoň jeden [[result]]"],
    [{settings: {"rel-tol": "-1"}, results: [{name: "R", text: "1"}]}, "nastavení: „rel-tol“ musí být nezáporné číslo menší než asi 1,2e4932, ne -1"],
    [{settings: {barva: "modrá"}, results: [{name: "R", text: "1"}]}, "nastavení: „barva“ není žádné nastavení; " +
      "očekáváno jedno z: single-delims, multi-delims, control, ignore-empty, case-insensitive, numeric, abs-tol, rel-tol"],
    [{settings: {"abs-tol": "0.1", numeric: false}, results: [{name: "R", text: "1"}]},
      "nastavení: „abs-tol“ porovnává čísla, a proto nejde spolu s numeric = false"],
  ];
  for (const [d, error] of refused) {
    const no = await ask(w, {op: "write", name: "z.shodovac", draft: d});
    assert.deepEqual([no.ok, no.error], [false, error]);
  }
});
