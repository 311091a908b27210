// SPDX-License-Identifier: MIT
// The engine's module, run in a worker so that a long check never stops the
// page: one request at a time, each answered by the message of its id.
//   {type: "defaults", id}                      -> {type: "defaults", id, values}
//   {type: "check", id, file, values, timeStamp} -> {type: "report", id, messages, reasons}
// values: the controls' values by control name ({text}, {itemIndex}, {checked});
// messages: [{place: "log" | "error" | "information" | "failure", text}] in
// their order; reasons: the --explain lines of the references that did not match.

export class TEngine {
  constructor(url = "engine/worker.js") {
    this.worker = new Worker(url);
    this.next = 1;
    this.waiting = new Map();
    this.worker.onmessage = ({ data }) => {
      const w = this.waiting.get(data.id);
      if (!w) return;
      this.waiting.delete(data.id);
      if (data.type === "fault") w.reject(new Error(data.text));
      else w.resolve(data);
    };
    this.worker.onerror = (event) => {
      for (const w of this.waiting.values()) w.reject(new Error(event.message || "engine"));
      this.waiting.clear();
    };
  }

  request(message) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ ...message, id });
    });
  }

  /// The controls' values that show the default settings.
  async defaults() {
    return (await this.request({ type: "defaults" })).values;
  }

  /// The report of File checked with the controls' values.
  check(file, values, timeStamp) {
    return this.request({ type: "check", file, values, timeStamp });
  }
}
