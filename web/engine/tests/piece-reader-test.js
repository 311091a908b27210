// SPDX-License-Identifier: MIT
// piece-reader.js, the stream reader of the engine's worker, run in Node: its
// script in a context of its own, handed streams of every shape (a byte
// stream read into the reused buffer, and plain streams whose chunks are
// smaller or larger than a piece), asked for pieces as worker.js asks, and
// the pieces read back from the shared buffer.
// Usage: node piece-reader-test.js BUILD/web/engine
"use strict";

const assert = require("node:assert/strict");
const test = require("node:test");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const engineDir = path.resolve(process.argv[2] || path.join(__dirname, "../../../build-web/web/engine"));
const script = fs.readFileSync(path.join(engineDir, "piece-reader.js"), "utf8");
const kPiece = 1000;  // worker.js's are 256 KiB; small ones here, for many edges

/// The reader's script with a worker's globals; returns its onmessage.
function startReader() {
  const posted = [];
  const context = {Atomics, Int32Array, Uint8Array, ArrayBuffer, Promise, Math, console,
    postMessage: (m) => posted.push(m)};
  vm.createContext(context);
  vm.runInContext(script, context, {filename: "piece-reader.js"});
  assert.deepEqual(JSON.parse(JSON.stringify(posted)), [{type: "ready"}], "it says it is ready");
  return (data) => context.onmessage({data});
}

/// Bytes 0, 1, 2, ... (mod 251, so that a piece out of place shows).
const bytesOf = (n) => Uint8Array.from({length: n}, (_, i) => i % 251);

/// A blob whose stream gives Bytes: as a byte stream (BYOB readers), or in
/// plain chunks of Chunk bytes; failing after Fail bytes when given.
function blobOf(bytes, {chunk = 0, fail = -1} = {}) {
  return {
    stream() {
      let at = 0;
      const next = (want) => {
        if (fail >= 0 && at >= fail) throw new Error("NotReadableError");
        const end = Math.min(bytes.length, at + want, fail >= 0 ? fail : bytes.length);
        const part = bytes.subarray(at, end);
        at = end;
        return part;
      };
      if (chunk === 0) {
        return new ReadableStream({
          type: "bytes",
          pull(c) {
            if (at >= bytes.length) { c.close(); c.byobRequest?.respond(0); return; }
            const view = c.byobRequest.view;
            // Less than asked, as a file's stream may give.
            const part = next(Math.max(1, Math.floor(view.byteLength / 3)));
            view.set(part);
            c.byobRequest.respond(part.length);
          },
        });
      }
      return new ReadableStream({
        pull(c) {
          if (at >= bytes.length) { c.close(); return; }
          c.enqueue(next(chunk).slice());
        },
      });
    },
  };
}

/// Every piece of one source as worker.js asks for them: the bytes, and the
/// last answer (0 at the end, -1 for a failure).
async function readAll(post, blob) {
  const shared = new SharedArrayBuffer(8 + kPiece);
  const control = new Int32Array(shared, 0, 2);
  const data = new Uint8Array(shared, 8);
  post({type: "open", source: 3, blob, shared});
  const pieces = [];
  for (;;) {
    Atomics.store(control, 0, 0);
    await post({type: "next", source: 3});
    assert.equal(Atomics.load(control, 0), 1, "every request is answered");
    const n = Atomics.load(control, 1);
    assert.ok(n <= kPiece, `a piece of ${n} bytes`);
    if (n <= 0) {
      post({type: "close", source: 3});
      return {bytes: Buffer.concat(pieces), end: n};
    }
    pieces.push(Buffer.from(data.subarray(0, n)));
  }
}

test("every byte once and in order, whatever the stream's chunks and the file's size", async () => {
  const post = startReader();
  for (const size of [0, 1, kPiece - 1, kPiece, kPiece + 1, 3 * kPiece + 500]) {
    for (const chunk of [0, 1, 300, kPiece, 2 * kPiece + 7]) {
      const bytes = bytesOf(size);
      const {bytes: got, end} = await readAll(post, blobOf(bytes, {chunk}));
      assert.equal(end, 0, `size ${size}, chunks ${chunk || "byte stream"}`);
      assert.ok(got.equals(Buffer.from(bytes)), `size ${size}, chunks ${chunk || "byte stream"}`);
    }
  }
});

test("a stream that fails is answered with -1, after the pieces read before it", async () => {
  const post = startReader();
  for (const chunk of [0, 300]) {
    for (const fail of [0, 2500]) {
      const bytes = bytesOf(4000);
      const {bytes: got, end} = await readAll(post, blobOf(bytes, {chunk, fail}));
      assert.equal(end, -1, `chunks ${chunk || "byte stream"}, failing at ${fail}`);
      assert.ok(got.length <= fail && Buffer.from(bytes.subarray(0, got.length)).equals(got));
    }
  }
});

test("a blob with no stream is a failure at its first piece", async () => {
  const post = startReader();
  const {bytes, end} = await readAll(post, {stream() { throw new Error("gone"); }});
  assert.equal(end, -1);
  assert.equal(bytes.length, 0);
});
