// SPDX-License-Identifier: MIT
// The engine's worker: loads engine.js and engine.wasm, and answers each
// "check" with one "report" (web/engine/README.md). The chosen File and the
// file results are read 256 KiB a piece, as the engine's byte source asks: the
// whole file is never held. Where the page is isolated from other origins
// (shared memory allowed), piece-reader.js reads each File's stream() into one
// reused buffer and this worker waits for its pieces; elsewhere FileReaderSync
// reads them, whose buffers stay until a collection.
"use strict";

importScripts("engine.js");

const kPiece = 256 * 1024;

/// The blobs of the check being run, by source number: 0 the tested file,
/// then each file result in order.
let blobs = [];
const open = new Map();  // source → {at, piece, pieceAt} or, streamed, {control, bytes, length, pieceAt, ended}

/// The stream reader's worker, started before the engine is ready: a worker
/// that waits on shared memory cannot start another.
let pieceReader = null;
const pieceReaderReady = typeof crossOriginIsolated !== "undefined" && crossOriginIsolated
  ? new Promise((resolve) => {
    const w = new Worker("piece-reader.js");
    w.onmessage = () => { pieceReader = w; resolve(); };
    w.onerror = () => resolve();
  })
  : Promise.resolve();

/// The next piece of a streamed source into its shared buffer.
function nextPiece(source, state) {
  Atomics.store(state.control, 0, 0);
  pieceReader.postMessage({type: "next", source});
  Atomics.wait(state.control, 0, 0);
  state.length = Atomics.load(state.control, 1);
  state.pieceAt = 0;
  if (state.length <= 0) state.ended = true;
  return state.length;
}

const streamed = {
  open(source) {
    const blob = blobs[source];
    if (!(blob instanceof Blob)) return 1;
    const shared = new SharedArrayBuffer(8 + kPiece);
    const state = {control: new Int32Array(shared, 0, 2), bytes: new Uint8Array(shared, 8),
      length: 0, pieceAt: 0, ended: false};
    open.set(source, state);
    pieceReader.postMessage({type: "open", source, blob, shared});
    // As with FileReaderSync: a file that cannot be read at all cannot be opened.
    if (nextPiece(source, state) < 0) {
      sources.close(source);
      return 1;
    }
    return 0;
  },
  read(source, into) {
    const state = open.get(source);
    if (!state) return -1;
    if (state.pieceAt >= state.length) {
      if (state.ended) return state.length < 0 ? -1 : 0;
      if (nextPiece(source, state) <= 0) return state.length;
    }
    const n = Math.min(into.length, state.length - state.pieceAt);
    into.set(state.bytes.subarray(state.pieceAt, state.pieceAt + n));
    state.pieceAt += n;
    return n;
  },
};

const reader = typeof FileReaderSync !== "undefined" ? new FileReaderSync() : null;

const sources = {
  // The first piece is read at the opening: a file that the browser cannot
  // read at all (removed or changed on disk since it was chosen) is one that
  // cannot be opened, as in the windows.
  open(source) {
    if (pieceReader !== null) return streamed.open(source);
    const file = blobs[source];
    if (!(file instanceof Blob)) return 1;
    try {
      const piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(0, kPiece)));
      open.set(source, {at: 0, piece, pieceAt: 0});
      return 0;
    } catch (e) {
      return 1;
    }
  },
  // Copies up to into.length bytes from the reading place; -1 when the
  // browser cannot read the file (removed, changed on disk).
  read(source, into) {
    if (pieceReader !== null) return streamed.read(source, into);
    const file = blobs[source];
    const state = open.get(source);
    if (!state) return -1;
    try {
      if (state.piece === null || state.pieceAt >= state.piece.length) {
        if (state.at >= file.size) return 0;
        state.piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(state.at, state.at + kPiece)));
        state.pieceAt = 0;
        if (state.piece.length === 0) return 0;
      }
      const n = Math.min(into.length, state.piece.length - state.pieceAt);
      into.set(state.piece.subarray(state.pieceAt, state.pieceAt + n));
      state.pieceAt += n;
      state.at += n;
      return n;
    } catch (e) {
      return -1;
    }
  },
  size(source) {
    return blobs[source] instanceof Blob ? blobs[source].size : 0;
  },
  close(source) {
    if (pieceReader !== null && open.has(source)) pieceReader.postMessage({type: "close", source});
    open.delete(source);
  },
};

/// The request as the module takes it: each Blob replaced by its source number.
function requestOf(message) {
  blobs = [message.file];
  const results = Array.isArray(message.results)
    ? message.results.map((r) => {
      if (!(r && r.file instanceof Blob)) return r;
      blobs.push(r.file);
      return {name: r.name, file: {source: blobs.length - 1}};
    })
    : null;
  const name = typeof message.name === "string" ? message.name
    : (message.file && typeof message.file.name === "string" ? message.file.name : "");
  const request = {
    id: message.id,
    file: {source: 0},
    name,
    settings: message.settings ?? null,
    startSettings: message.startSettings ?? null,
    results,
    locale: message.locale ?? null,
  };
  if (typeof message.now === "number") request.now = message.now;
  return request;
}

function check(engine, message) {
  const text = JSON.stringify(requestOf(message));
  const size = engine.lengthBytesUTF8(text) + 1;
  const at = engine._malloc(size);
  engine.stringToUTF8(text, at, size);
  const out = engine._shodovac_check(at);
  engine._free(at);
  blobs = [];
  if (out === 0) throw new Error("out of memory");
  const report = JSON.parse(engine.UTF8ToString(out));
  engine._shodovac_free(out);
  return report;
}

const waiting = [];
let engine = null;

function answer(message) {
  let report;
  try {
    report = check(engine, message);
  } catch (e) {
    report = {type: "report", id: message.id, verdict: null, words: null, details: [],
      messages: [{place: "failure", text: String(e && e.message ? e.message : e)}]};
  }
  postMessage(report);
}

// ------------------------------------------------------------ assignments
// An assignment is read by the engine's own ReadAssignment from a folder of
// the module's memory file system: the assignment file's bytes, and an empty
// file standing for each result file that the page has, by its name, so that
// the reader's folder rules hold as natively. The checks then read the
// result files' Blobs as any file result.
let folders = 0;

/// Name's parts as a path inside a folder; null when it would climb out.
function partsOf(name) {
  const parts = String(name).split("/").filter((p) => p !== "" && p !== ".");
  return parts.length > 0 && !parts.includes("..") && !String(name).startsWith("/") ? parts : null;
}

function removeTree(FS, path) {
  for (const entry of FS.readdir(path)) {
    if (entry === "." || entry === "..") continue;
    const inner = `${path}/${entry}`;
    if (FS.isDir(FS.stat(inner).mode)) removeTree(FS, inner);
    else FS.unlink(inner);
  }
  FS.rmdir(path);
}

function callAssignment(engine, request) {
  const text = JSON.stringify(request);
  const size = engine.lengthBytesUTF8(text) + 1;
  const at = engine._malloc(size);
  engine.stringToUTF8(text, at, size);
  const out = engine._shodovac_assignment(at);
  engine._free(at);
  if (out === 0) throw new Error("out of memory");
  const answer = JSON.parse(engine.UTF8ToString(out));
  engine._shodovac_free(out);
  return answer;
}

/// {op: "read", assignment: {name, blob} (blob null: it could not be had),
/// files: [{name, blob}]}, {op: "forget"}, {op: "write", name, draft},
/// {op: "options"}: answered as web/engine/README.md says.
function assignment(engine, message) {
  const FS = engine.FS;
  const folder = `/zadani/${++folders}`;
  FS.mkdirTree(folder);
  try {
    if (message.op === "read") {
      const byPath = new Map();
      const a = message.assignment || {};
      // Its folder is the folder: only its own name is kept.
      const name = (partsOf(a.name) || ["zadani.shodovac"]).pop();
      if (a.blob instanceof Blob) {
        FS.writeFile(`${folder}/${name}`, new Uint8Array(reader.readAsArrayBuffer(a.blob)));
      }
      for (const f of message.files || []) {
        const parts = partsOf(f.name);
        if (!parts || !(f.blob instanceof Blob)) continue;
        const path = `${folder}/${parts.join("/")}`;
        if (path === `${folder}/${name}`) continue;
        FS.mkdirTree(path.replace(/\/[^/]*$/, ""));
        FS.writeFile(path, new Uint8Array(0));
        byPath.set(path, f.blob);
      }
      const read = callAssignment(engine, {op: "read", path: `${folder}/${name}`, shown: a.name || name});
      if (read.ok)
        for (const r of read.results) if ("file" in r) r.file = byPath.get(r.file) ?? null;
      return read;
    }
    if (message.op === "write") {
      const name = (partsOf(message.name) || ["zadani.shodovac"]).pop();
      return callAssignment(engine, {op: "write", path: `${folder}/${name}`, draft: message.draft});
    }
    return callAssignment(engine, {op: message.op});
  } finally {
    removeTree(FS, folder);
  }
}

function answerAssignment(message) {
  let answer;
  try {
    answer = assignment(engine, message);
  } catch (e) {
    answer = {ok: false, error: String(e && e.message ? e.message : e)};
  }
  postMessage({...answer, type: "assignment", id: message.id});
}

onmessage = (e) => {
  if (!e.data || (e.data.type !== "check" && e.data.type !== "assignment")) return;
  if (engine === null) waiting.push(e.data);
  else if (e.data.type === "assignment") answerAssignment(e.data);
  else answer(e.data);
};

Promise.all([createShodovacEngine({shodovacSources: sources}), pieceReaderReady]).then(([module]) => {
  engine = module;
  postMessage({type: "ready"});
  while (waiting.length > 0) {
    const message = waiting.shift();
    if (message.type === "assignment") answerAssignment(message);
    else answer(message);
  }
});
