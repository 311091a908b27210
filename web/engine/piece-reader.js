// SPDX-License-Identifier: MIT
// The reading side of worker.js's byte sources, in a worker of its own: the
// engine pulls its bytes synchronously, and a File's stream() answers only
// asynchronously, so this worker reads each stream into one reused buffer and
// hands the pieces over through the source's shared buffer, while the engine's
// worker waits on it. One piece is read ahead, so the two overlap.
// Shared buffer of a source: Int32 [0] 1 once a piece is there, [1] its
// length (0 at the end, -1 when the browser cannot read the file); the bytes
// from byte 8.
"use strict";

const streams = new Map();  // source → {reader, byob, local, ahead, control, bytes}

/// The next piece of a stream into s.local: its length, 0 at the end, -1 on a failure.
async function readPiece(s) {
  try {
    if (s.byob) {
      let filled = 0;
      while (filled < s.local.byteLength) {
        const {value, done} = await s.reader.read(new Uint8Array(s.local, filled));
        if (value) s.local = value.buffer;  // the same memory, handed back
        if (done) break;
        filled += value.byteLength;
      }
      return filled;
    }
    const {value, done} = await s.reader.read();
    if (done) return 0;
    // A chunk larger than a piece is kept for the next ones.
    s.rest = value;
    return s.take();
  } catch (e) {
    return -1;
  }
}

/// The length of the piece read ahead, copied into the shared buffer.
async function hand(s) {
  try {
    const n = await s.ahead;
    if (n > 0) s.bytes.set(new Uint8Array(s.local, 0, n));
    return n;
  } catch (e) {
    return -1;
  }
}

onmessage = async (e) => {
  const {type, source} = e.data;
  if (type === "open") {
    const {blob, shared} = e.data;
    const bytes = new Uint8Array(shared, 8);
    const s = {control: new Int32Array(shared, 0, 2), bytes, local: new ArrayBuffer(bytes.length)};
    streams.set(source, s);
    try {
      s.reader = blob.stream().getReader({mode: "byob"});
      s.byob = true;
    } catch (err) {
      s.byob = false;
      try {
        s.reader = blob.stream().getReader();
      } catch (failed) {
        s.ahead = Promise.resolve(-1);
        return;
      }
    }
    s.take = () => {
      const n = Math.min(s.rest.length, bytes.length);
      new Uint8Array(s.local, 0, n).set(s.rest.subarray(0, n));
      s.rest = n < s.rest.length ? s.rest.subarray(n) : null;
      return n;
    };
    s.next = () => (!s.byob && s.rest ? Promise.resolve(s.take()) : readPiece(s));
    s.ahead = s.next();
  } else if (type === "next") {
    const s = streams.get(source);
    // Always answered: the engine's worker waits for it.
    const n = await hand(s);
    Atomics.store(s.control, 1, n);
    Atomics.store(s.control, 0, 1);
    Atomics.notify(s.control, 0);
    s.ahead = n > 0 ? s.next() : Promise.resolve(n);
  } else if (type === "close") {
    const s = streams.get(source);
    streams.delete(source);
    if (s && s.reader) s.reader.cancel().catch(() => {});
  }
};

postMessage({type: "ready"});
