// SPDX-License-Identifier: MIT
// Assignments in the page, in Debian's Chromium: one named by ?zadani=URL
// (served with its file result by the tests' server), one dropped with its
// result file, broken ones, one on another origin (a second server, with
// CORS and without), and the teacher's page round trip; after the page's own
// load, only the named assignment and its files are asked for.
// Usage: node assignment.test.js SITE
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "./server.js";
import { choose, closeBox, launch, newPage } from "./harness.js";

const site = process.argv[2] || "../../build-web/site";
// The stand-in engine reads no assignment.
const standIn = !existsSync(join(site, "engine", "engine.wasm"));
const work = mkdtempSync(join(tmpdir(), "shodovac-assignment-"));
const ulohy = join(work, "ulohy");
mkdirSync(join(ulohy, "data"), { recursive: true });
const written = (folder, name, text) => {
  writeFileSync(join(folder, name), text);
  return join(folder, name);
};
const uloha = written(ulohy, "uloha-9.shodovac", [
  'name = "Úloha 9"', "[settings]", 'single-delims = ","', "abs-tol = 0.5",
  "[[result]]", 'name = "Řešení 1"', 'text = "12,-8"',
  "[[result]]", 'name = "Ze souboru"', 'file = "data/r.txt"', ""].join("\n"));
const reseni = written(join(ulohy, "data"), "r.txt", "1.2,3\n");
written(ulohy, "zla.shodovac", 'name = "Zlá"\n[settings]\nnumeric = "ano"\n[[result]]\nname = "R"\ntext = "1"\n');
written(ulohy, "chybi.shodovac", '[[result]]\nname = "R"\nfile = "nikde.txt"\n');
// Names that would climb out of the folder: refused by the reader, or fetched as one name.
written(ulohy, "ven.shodovac", '[[result]]\nname = "R"\nfile = "../index.html"\n');
written(ulohy, "kodovane.shodovac", '[[result]]\nname = "R"\nfile = "%2e%2e/index.html"\n');
const tested = {};
for (const [name, text] of [["blizko.txt", "1.1,3\n"], ["vystup.txt", "12,-8\n"], ["jiny.txt", "7\n"], ["druhy.txt", "3 4\n"]])
  tested[name] = written(work, name, text);

// The page's server; a school's web on another origin that allows the page by
// CORS, one that does not, and one that is gone (its port closed).
let browser, server, school, plain, gone;
before(async () => {
  server = await serve(site, { "/ulohy/": ulohy });
  school = await serve(ulohy, {}, { "Access-Control-Allow-Origin": "*" });
  plain = await serve(ulohy);
  const closed = await serve(ulohy);
  await closed.close();
  gone = closed.url;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  await school?.close();
  await plain?.close();
});

/// A context whose page has been loaded once (its files kept by the service
/// worker), then Page: the page at Search, ready; from the first load on, the
/// requests to the server, and those to any origin but the tests' servers (refused).
async function open(search = "", { file = "" } = {}) {
  const context = await browser.newContext({ locale: "cs-CZ", timezoneId: "UTC", acceptDownloads: true });
  const outside = [];
  const ours = [server.url, school.url, plain.url, gone];
  await context.route((url) => !ours.some((u) => url.href.startsWith(u)), (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  const page = await newPage(context);
  await page.goto(server.url + file);
  await page.waitForSelector("body[data-ready='1']");
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  const before = server.requests.length;
  if (search) {
    await page.goto(server.url + file + search);
    await page.waitForSelector("body[data-ready='1']");
  }
  return { context, page, outside, asked: () => server.requests.slice(before) };
}

/// Each tested file's box after "Porovnej": its title, and an Error box's
/// text or else the log's last line (which names the result matched).
async function verdicts(page, names) {
  const seen = [];
  for (const name of names) {
    await choose(page, tested[name]);
    await page.click("#btnCompare");
    const [title, text] = await closeBox(page);
    const last = (await page.$eval("#memoLog", (m) => m.value)).split("\n").at(-1);
    seen.push([name, title, title === "Error" ? text : last]);
  }
  return seen;
}

/// Drops Files (paths) on the page together.
async function drop(page, files) {
  const contents = files.map((f) => [f.split("/").pop(), readFileSync(f, "utf8")]);
  const dt = await page.evaluateHandle((list) => {
    const t = new DataTransfer();
    for (const [name, text] of list) t.items.add(new File([text], name));
    return t;
  }, contents);
  await page.dispatchEvent("#memoLog", "drop", { dataTransfer: dt });
}

/// The settings gesture on "Informace": Ctrl+Shift held, left held, right pressed.
async function gesture(page) {
  const at = await page.$eval("#lblInformace", (el) => {
    const r = el.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.mouse.move(...at);
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.mouse.down({ button: "left" });
  await page.mouse.down({ button: "right" });
  await page.mouse.up({ button: "right" });
  await page.mouse.up({ button: "left" });
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
}

const shown = (page) => page.evaluate(() => [document.title, document.getElementById("frmTitle").textContent,
  document.getElementById("edSingleDelims").value]);

test("an assignment named by ?zadani=URL: its title, settings and results, and nothing else asked", { skip: standIn && "the stand-in engine" }, async () => {
  const { context, page, outside, asked } = await open("?zadani=ulohy/uloha-9.shodovac");
  assert.deepEqual(await shown(page), ["Shodovač – Úloha 9", "Shodovač – Úloha 9", ","]);
  assert.deepEqual(asked(), ["/ulohy/uloha-9.shodovac", "/ulohy/data/r.txt"]);
  // Its tolerance applies though no control shows it: 1.1 is within 0.5 of 1.2.
  assert.deepEqual(await verdicts(page, ["blizko.txt", "vystup.txt", "jiny.txt"]), [
    ["blizko.txt", "Information", "Testovaný soubor se shoduje s výsledkem \"Ze souboru\""],
    ["vystup.txt", "Information", "Testovaný soubor se shoduje s výsledkem \"Řešení 1\""],
    ["jiny.txt", "Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"],
  ]);
  // "Konec": back to the assignment's settings, not the built-in ones.
  await gesture(page);
  await page.fill("#edSingleDelims", ";");
  await page.click("#btnEnd");
  assert.deepEqual(await shown(page), ["Shodovač – Úloha 9", "Shodovač – Úloha 9", ","]);
  assert.equal(await page.$eval("#memoLog", (m) => m.value), "");
  assert.deepEqual(asked(), ["/ulohy/uloha-9.shodovac", "/ulohy/data/r.txt"]);
  assert.deepEqual(outside, []);
  await context.close();
});

test("broken assignments by URL: the windows' Czech error box, the page as at start", { skip: standIn && "the stand-in engine" }, async () => {
  const cases = [
    ["zla.shodovac", "zla.shodovac, řádek 3, sloupec 1: „numeric“ musí být true nebo false"],
    ["chybi.shodovac", "chybi.shodovac, řádek 3, sloupec 1: soubor „nikde.txt“ ve složce zadání není"],
    ["neni.shodovac", /^neni\.shodovac: nelze přečíst/],
    ["ven.shodovac", "ven.shodovac, řádek 3, sloupec 1: soubor „../index.html“ leží mimo složku zadání"],
    ["kodovane.shodovac", "kodovane.shodovac, řádek 3, sloupec 1: soubor „%2e%2e/index.html“ ve složce zadání není"],
  ];
  const fetched = { "chybi.shodovac": ["/ulohy/nikde.txt"], "kodovane.shodovac": ["/ulohy/%2e%2e/index.html"] };
  for (const [name, text] of cases) {
    const { context, page, asked } = await open(`?zadani=ulohy/${name}`);
    const [title, box] = await closeBox(page);
    assert.equal(title, "Error", name);
    if (typeof text === "string") assert.equal(box, text);
    else assert.match(box, text);
    assert.deepEqual(await shown(page), ["Shodovač", "Shodovač", ";"], name);
    assert.deepEqual(await verdicts(page, ["jiny.txt"]),
      [["jiny.txt", "Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"]], name);
    assert.deepEqual(asked(), [`/ulohy/${name}`, ...(fetched[name] ?? [])], name);
    await context.close();
  }
});

test("an assignment on another origin that allows it by CORS: opened, and only it and its file asked there", { skip: standIn && "the stand-in engine" }, async () => {
  const from = school.requests.length;
  const { context, page, outside, asked } = await open(`?zadani=${encodeURIComponent(school.url + "uloha-9.shodovac")}`);
  assert.deepEqual(await shown(page), ["Shodovač – Úloha 9", "Shodovač – Úloha 9", ","]);
  assert.deepEqual(await verdicts(page, ["blizko.txt", "jiny.txt"]), [
    ["blizko.txt", "Information", "Testovaný soubor se shoduje s výsledkem \"Ze souboru\""],
    ["jiny.txt", "Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"],
  ]);
  assert.deepEqual(school.requests.slice(from), ["/uloha-9.shodovac", "/data/r.txt"]);
  assert.deepEqual(asked(), []);
  assert.deepEqual(outside, []);
  // Not kept by the service worker: a second load asks the school again.
  await page.reload();
  await page.waitForSelector("body[data-ready='1']");
  assert.equal(await page.title(), "Shodovač – Úloha 9");
  assert.deepEqual(school.requests.slice(from), ["/uloha-9.shodovac", "/data/r.txt", "/uloha-9.shodovac", "/data/r.txt"]);
  await context.close();
});

test("an assignment on another origin that cannot be read: the error box of a missing one, the page as at start", { skip: standIn && "the stand-in engine" }, async () => {
  // Each: where it is, and what that host is asked for.
  const cases = [
    ["a host that sends no CORS headers", () => plain, ["/uloha-9.shodovac"]],
    ["a host that cannot be reached", () => ({ url: gone, requests: [] }), []],
    // Plain HTTP to any host but this machine: the page's policy lets no request leave.
    ["plain HTTP to another host", () => ({ url: "http://example.com/", requests: [] }), []],
  ];
  for (const [why, host, fetched] of cases) {
    const { url, requests } = host();
    const from = requests.length;
    const { context, page, outside, asked } = await open(`?zadani=${encodeURIComponent(url + "uloha-9.shodovac")}`);
    const [title, box] = await closeBox(page);
    assert.equal(title, "Error", why);
    assert.match(box, /^uloha-9\.shodovac: nelze přečíst/, why);
    assert.deepEqual(await shown(page), ["Shodovač", "Shodovač", ";"], why);
    assert.deepEqual(await verdicts(page, ["vystup.txt"]),
      [["vystup.txt", "Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"]], why);
    assert.deepEqual(requests.slice(from), fetched, why);
    assert.deepEqual(asked(), [], why);
    assert.deepEqual(outside, [], why);
    await context.close();
  }
});

test("an assignment dropped with its result file, and one dropped without it", { skip: standIn && "the stand-in engine" }, async () => {
  const { context, page, asked } = await open();
  const flat = written(work, "ploche.shodovac", readFileSync(uloha, "utf8").replace("data/r.txt", "r.txt"));
  await drop(page, [flat, reseni]);
  await page.waitForFunction(() => document.title !== "Shodovač");
  assert.deepEqual(await shown(page), ["Shodovač – Úloha 9", "Shodovač – Úloha 9", ","]);
  assert.deepEqual((await verdicts(page, ["blizko.txt"]))[0][2], "Testovaný soubor se shoduje s výsledkem \"Ze souboru\"");
  await drop(page, [flat]);
  assert.deepEqual(await closeBox(page), ["Error", "ploche.shodovac, řádek 10, sloupec 1: soubor „r.txt“ ve složce zadání není"]);
  assert.deepEqual(await shown(page), ["Shodovač", "Shodovač", ";"]);
  assert.deepEqual(asked(), []);
  await context.close();
});

test("the teacher's page: made, downloaded, opened in the page; a result the code page lacks refused", { skip: standIn && "the stand-in engine" }, async () => {
  const { context, page, asked } = await open("", { file: "ucitel.html" });
  assert.equal(await page.title(), "Shodovač – nové zadání");
  await page.fill("#assignmentName", "Úloha „T“");
  await page.fill("#fileName", "uloha-t");
  await page.fill("#set-single-delims", ",");
  await page.selectOption("#set-control", "1");
  await page.uncheck("#set-case-insensitive");
  await page.fill("#results .resultText", "12,-8");
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#addFiles")]);
  await chooser.setFiles(tested["druhy.txt"]);
  // The chosen file is read before its row is shown.
  await page.waitForFunction(() => document.querySelectorAll("#results .result").length === 2);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  assert.equal(download.suggestedFilename(), "uloha-t.shodovac");
  const made = join(work, "uloha-t.shodovac");
  await download.saveAs(made);
  const toml = readFileSync(made, "utf8");
  assert.equal(await page.$eval("#preview", (p) => p.textContent), toml);
  assert.match(toml, /\[\[result\]\]/);
  assert.match(toml, /control = 'single'|control = "single"/);

  // A character that Windows-1250 lacks: refused with the reason, nothing downloaded.
  await page.fill("#results .result:nth-child(2) .resultText", "3 \u{1F600}");
  await page.click("#download");
  await page.waitForSelector("#problem:not([hidden])");
  assert.equal(await page.$eval("#problem", (p) => p.textContent),
    "Zadání nelze vytvořit: výsledek 2: „text“ obsahuje „\u{1F600}“, znak, který kódová stránka Windows-1250 nemá");
  assert.deepEqual(asked(), []);

  await page.click("a[href='./']");
  await page.waitForSelector("body[data-ready='1']");
  await drop(page, [made]);
  await page.waitForFunction(() => document.title !== "Shodovač");
  assert.deepEqual(await shown(page), ["Shodovač – Úloha „T“", "Shodovač – Úloha „T“", ","]);
  assert.equal(await page.$eval("#rgControlChars_1", (r) => r.checked), true);
  assert.equal(await page.$eval("#cbCaseInsensitive input", (c) => c.checked), false);
  assert.deepEqual(await verdicts(page, ["vystup.txt", "druhy.txt", "jiny.txt"]), [
    ["vystup.txt", "Information", "Testovaný soubor se shoduje s výsledkem \"Řešení 1\""],
    ["druhy.txt", "Information", "Testovaný soubor se shoduje s výsledkem \"druhy.txt\""],
    ["jiny.txt", "Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"],
  ]);
  await context.close();
});
