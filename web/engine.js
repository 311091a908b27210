// SPDX-License-Identifier: MIT
// The engine's worker (engine/README.md of the WebAssembly build): one check
// at a time, each answered by the report of its id. The page's controls are
// sent as settings by the option each row names, and the browser's regional
// pieces go with them, from which the engine makes the load line's stamp.

/// The settings key of a row's option: "--no-numeric" -> "numeric".
export const settingKey = (option) => option.replace(/^--(no-)?/, "");

export class TEngine {
  constructor(url = "engine/worker.js") {
    this.worker = new Worker(url);  // a classic worker
    this.next = 1;
    this.waiting = new Map();
    this.worker.onmessage = ({ data }) => {
      const w = this.waiting.get(data.id);
      if (!w) return;
      this.waiting.delete(data.id);
      w.resolve(data);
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

  /// The report of File checked with Settings against the built-in results,
  /// or against an assignment's Results split with its StartSettings.
  check(file, settings, locale, { results = null, startSettings = null } = {}) {
    return this.request({ type: "check", file, name: file.name, settings, results,
      startSettings, locale, now: Date.now() });
  }

  /// An assignment's request ({op: "read" | "forget" | "write" | "options", ...}).
  assignment(message) {
    return this.request({ ...message, type: "assignment" });
  }
}
