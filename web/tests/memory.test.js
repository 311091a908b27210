// SPDX-License-Identifier: MIT
// The engine's worker streaming a chosen file through one buffer: a 1 GiB file
// checked on the page with the renderer's memory held flat (its size must not
// show in the memory of the renderer processes, where the page and its workers
// run), and a file that can no longer be read. Files made in a temporary
// folder, removed at the end.
// Usage: node memory.test.js SITE    (the engine in WebAssembly, not the stand-in)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { closeSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, writeFileSync, writeSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "./server.js";
import { launch, newPage } from "./harness.js";

const site = process.argv[2] || "../../build-web/site";
const work = mkdtempSync(join(tmpdir(), "shodovac-web-memory-"));
const kGiB = 1024 * 1024 * 1024;

/// Writes at least Bytes of lines of ten integers with CR LF, a block of an odd
/// size repeated, so that words straddle every piece's edge; returns the words.
function writeBig(path, bytes) {
  const lines = [];
  for (let n = 0; n < 9000; ++n) {
    const words = [];
    for (let k = 0; k < 10; ++k) words.push(((n * 7919 + k * 104729) % 2000003) - 1000001);
    lines.push(words.join(" "));
  }
  const block = Buffer.from(lines.join("\r\n") + "\r\n");
  const fd = openSync(path, "w");
  let blocks = 0;
  for (; blocks * block.length < bytes; ++blocks) writeSync(fd, block);
  closeSync(fd);
  return blocks * lines.length * 10;
}

/// The resident KiB of the renderer processes of the browser that this
/// process started: its descendants whose command line says so.
function rendererKiB() {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* ended meanwhile */ }
  }
  let kib = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (readFileSync(`/proc/${child}/cmdline`, "utf8").includes("--type=renderer")) {
          const rss = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${child}/status`, "utf8"));
          kib += rss ? Number(rss[1]) : 0;
        }
      } catch { /* ended meanwhile */ }
      walk(child);
    }
  };
  walk(process.pid);
  return kib;
}

let browser, server;
before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

/// A page loaded and ready, isolated (the streamed reading needs shared
/// memory, which only an isolated page has), with Path chosen.
async function openWith(path) {
  const context = await browser.newContext({ locale: "en-US", timezoneId: "UTC" });
  const page = await newPage(context);
  await page.goto(server.url);
  await page.waitForSelector("body[data-ready='1']");
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#btnSrcFile")]);
  await chooser.setFiles(path);
  await page.waitForFunction(() => !document.getElementById("btnCompare").disabled);
  return { context, page };
}

/// The texts of Count boxes shown one after another (each different from the
/// one before), each closed with OK.
async function boxes(page, count) {
  const shown = [];
  for (let k = 0; k < count; ++k) {
    await page.waitForSelector("#box[open]", { timeout: 120000 });
    const text = await page.$eval("#boxText", (t) => t.textContent);
    shown.push(text);
    await page.click("#boxOk");
    await page.waitForFunction((before) => !document.getElementById("box").open ||
      document.getElementById("boxText").textContent !== before, text);
  }
  return shown;
}

test("a file removed after it was chosen is the windows' load failure, and the page answers after it", async () => {
  const gone = join(work, "pryc.txt");
  writeFileSync(gone, "12 -8\n");
  const { context, page } = await openWith(gone);
  rmSync(gone);
  await page.click("#btnCompare");
  assert.deepEqual(await boxes(page, 3), [
    "Chyba: Nelze načíst zvolený soubor!",
    "Chyba: V testovaném souboru je málo prvků!",
    "Testovaný soubor neodpovídá žádnému správnému výsledku!",
  ]);
  // Another file chosen then: read through the stream reader anew, it matches.
  const other = join(work, "vystup.txt");
  writeFileSync(other, "12 -8\n");
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#btnSrcFile")]);
  await chooser.setFiles(other);
  await page.click("#btnCompare");
  assert.deepEqual(await boxes(page, 1), ["Testovaný soubor odpovídá 1 správnému výsledku"]);
  await context.close();
});

test("a file of 1 GiB checked with the renderer's memory growing by less than 100 MiB", async () => {
  const big = join(work, "velky.txt");
  const words = writeBig(big, kGiB);
  // A small file checked first: the engine's worker, its module and its
  // buffers are then made, and what grows after it grows with the file.
  const small = join(work, "maly.txt");
  writeFileSync(small, "12 -8\n");
  const { context, page } = await openWith(small);
  await page.click("#btnCompare");
  assert.deepEqual(await boxes(page, 1), ["Testovaný soubor odpovídá 1 správnému výsledku"]);
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#btnSrcFile")]);
  await chooser.setFiles(big);
  await page.waitForFunction(() => document.getElementById("edSourceFile").value === "velky.txt");
  const start = rendererKiB();
  let peak = start;
  const sampler = setInterval(() => { peak = Math.max(peak, rendererKiB()); }, 50);
  try {
    await page.click("#btnCompare");
    await page.waitForSelector("#box[open]", { timeout: 120000 });
  } finally {
    clearInterval(sampler);
  }
  peak = Math.max(peak, rendererKiB());
  const box = await page.$eval("#box", (b) => [b.querySelector("#boxTitle").textContent, b.querySelector("#boxText").textContent]);
  assert.deepEqual(box, ["Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"]);
  // Every byte read once: the word count of the whole file.
  const logLine = await page.$eval("#memoLog", (el) => el.value.split("\n").find((l) => l.includes("velky.txt")));
  assert.match(logLine, new RegExp(`Načten soubor velky\\.txt \\(${words} prvků\\)$`));
  const growth = (peak - start) / 1024;
  console.log(`# renderer ${(start / 1024).toFixed(0)} MiB before, +${growth.toFixed(0)} MiB at the peak`);
  assert.ok(growth < 100, `the renderer grew by ${growth.toFixed(0)} MiB`);
  await context.close();
});
