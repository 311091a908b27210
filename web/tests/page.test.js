// SPDX-License-Identifier: MIT
// The page in Debian's Chromium, driven as a person would use the window:
// the same scenarios as the windows' tests, then what only a page has (the
// details panel, offline, no request leaving).
// Usage: node page.test.js SITE [SCREENSHOT.png]
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "./server.js";
import { choose, closeBox, launch, newPage } from "./harness.js";

const site = process.argv[2] || "../../build-web/site";
const screenshot = process.argv[3];
const work = mkdtempSync(join(tmpdir(), "shodovac-web-"));
const files = {};
for (const [name, text] of [["vystup.txt", "12 -8\n"], ["sedm.txt", "7\n"], ["preteceni.txt", "1e4933 -8\n"]]) {
  files[name] = join(work, name);
  writeFileSync(files[name], text);
}

let browser, server;
before(async () => {
  server = await serve(site);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// 4 December 2024, 7:05:09 in the page's zone (UTC).
const at = new Date(Date.UTC(2024, 11, 4, 7, 5, 9));

/// A new page for a browser locale, loaded and ready; outside: the requests
/// for any other origin (refused).
async function open(locale = "en-US", options = {}) {
  const context = await browser.newContext({
    locale, timezoneId: "UTC", viewport: { width: 800, height: 600 }, ...options,
  });
  const outside = [];
  await context.route((url) => !url.href.startsWith(server.url), (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  const page = await newPage(context);
  // What the page posts to the engine's worker, to be read back.
  await page.addInitScript(() => {
    window.posted = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
      const { file, ...plain } = message;
      window.posted.push(plain);
      return post.call(this, message, ...rest);
    };
  });
  await page.clock.setFixedTime(at);
  await page.goto(server.url);
  await page.waitForSelector("body[data-ready='1']");
  // Once the page's files are kept, nothing more is asked of the server.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  return { context, page, outside };
}

const boxOpen = (page) => page.evaluate(() => document.getElementById("box").open);
const clientSize = (page) => page.$eval("#client", (el) => {
  const r = el.getBoundingClientRect();
  return [r.width, r.height];
});
const log = (page) => page.$eval("#memoLog", (el) => el.value);

test("the window: its title, client size at the design, centred in the page", async () => {
  const { context, page } = await open();
  assert.equal(await page.title(), "Shodovač");
  assert.deepEqual(await clientSize(page), [629, 294]);
  const [x, y, w, h] = await page.$eval("#frmMain", (el) => {
    const r = el.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.ok(Math.abs(x - (800 - w) / 2) <= 1, `left ${x} for a width of ${w}`);
  assert.ok(Math.abs(y - (600 - h) / 2) <= 1, `top ${y} for a height of ${h}`);
  // The controls at their places: "Konec" at (528, 264), 97 × 25.
  const end = await page.$eval("#btnEnd", (el) => {
    const c = document.getElementById("client").getBoundingClientRect();
    const r = el.getBoundingClientRect();
    return [r.left - c.left, r.top - c.top, r.width, r.height, el.textContent];
  });
  assert.deepEqual(end, [528, 264, 97, 25, "Konec"]);
  // Condensed as the windows condense it, every caption ends inside its control and frame.
  const outside = await page.$$eval("#client .text", (texts) => texts.filter((t) => {
    const r = t.getBoundingClientRect();
    const own = t.closest(".control:not(.radioItem)");
    const frame = t.closest(".group_box") ?? own;
    // A label's room is the table's width, not its text's.
    const room = own.classList.contains("label")
      ? own.getBoundingClientRect().left + Number(getComputedStyle(own).getPropertyValue("--width"))
      : own.getBoundingClientRect().right;
    return r.right > room + 0.5 || r.right > frame.getBoundingClientRect().right + 0.5;
  }).map((t) => t.textContent));
  assert.deepEqual(outside, []);
  assert.equal(await page.$eval("#btnCompare", (b) => b.disabled), true);
  // A larger page shows the design twice as large, "Konec" where it was.
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.waitForFunction(() => document.getElementById("client").getBoundingClientRect().width === 1258);
  assert.deepEqual(await clientSize(page), [1258, 588]);
  assert.deepEqual(await page.$eval("#btnEnd", (el) => {
    const c = document.getElementById("client").getBoundingClientRect();
    const r = el.getBoundingClientRect();
    return [r.left - c.left, r.top - c.top, r.width, r.height];
  }), [1056, 528, 194, 50]);
  await context.close();
});

test("the settings gesture, and presses that must not toggle it", async () => {
  const { context, page } = await open();
  await page.evaluate(() => {
    window.menus = 0;
    addEventListener("contextmenu", (e) => { if (!e.defaultPrevented) ++window.menus; });
  });
  const box = await page.$eval("#lblInformace", (el) => {
    const r = el.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.mouse.move(...box);
  // Keys held, then left held, then the right pressed (and everything let go).
  async function press(keys, left) {
    for (const k of keys) await page.keyboard.down(k);
    if (left) await page.mouse.down({ button: "left" });
    await page.mouse.down({ button: "right" });
    await page.mouse.up({ button: "right" });
    if (left) await page.mouse.up({ button: "left" });
    for (const k of [...keys].reverse()) await page.keyboard.up(k);
    return (await clientSize(page))[1];
  }
  const cases = [
    [["Control"], true, 294, "Ctrl, no Shift"],
    [["Shift"], true, 294, "Shift, no Ctrl"],
    [["Control", "Shift"], false, 294, "the left not held"],
    [[], true, 294, "no keys"],
    [["Control", "Shift"], true, 420, "the gesture shows the settings"],
    [["Control", "Shift", "Alt"], true, 296, "with Alt too it hides them, two pixels taller"],
    [["Control", "Shift"], true, 420, "and shows them again"],
  ];
  for (const [keys, left, height, what] of cases) assert.equal(await press(keys, left), height, what);
  assert.equal(await page.evaluate(() => window.menus), 0, "a context menu opened");
  // A left press alone with Ctrl+Shift toggles nothing either.
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.mouse.down();
  await page.mouse.up();
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  assert.equal((await clientSize(page))[1], 420);
  await context.close();
});

test("Enter, Esc and Tab as in the windows", async () => {
  const { context, page } = await open();
  await page.focus("#edSourceFile");
  await page.keyboard.press("Enter");
  await page.keyboard.press("Escape");
  assert.equal(await boxOpen(page), false, "Enter with \"Porovnej\" disabled opened a box");
  // Tab along the chain; the hidden settings are skipped, the disabled button too.
  const chain = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press("Tab");
    chain.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(chain, ["btnSrcFile", "btnEnd", "memoLog", "edSourceFile"]);
  await choose(page, files["vystup.txt"]);
  for (const [focus, keys, opens] of [
    ["#edSourceFile", "Control+Enter", false],
    ["#btnCompare", "Alt+Enter", false],
    ["#memoLog", "Enter", false],
    ["#edSourceFile", "Escape", false],
    ["#edSourceFile", "Enter", true],
    ["#btnCompare", "Enter", true],
  ]) {
    await page.focus(focus);
    await page.keyboard.press(keys);
    if (opens) assert.equal((await closeBox(page))[0], "Information", `${keys} in ${focus}`);
    else assert.equal(await boxOpen(page), false, `${keys} in ${focus} opened a box`);
  }
  // Enter on "Najít soubor ..." opens the chooser, with Shift nothing; on "Konec" it ends.
  await page.focus("#btnSrcFile");
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Enter")]);
  await chooser.setFiles(files["sedm.txt"]);
  await page.waitForFunction(() => document.getElementById("edSourceFile").value === "sedm.txt");
  let opened = false;
  page.once("filechooser", () => { opened = true; });
  await page.keyboard.press("Shift+Enter");
  await page.focus("#btnEnd");
  await page.keyboard.press("Enter");
  assert.equal(opened, false, "Shift+Enter opened the chooser");
  assert.equal(await log(page), "");
  assert.equal(await page.$eval("#edSourceFile", (e) => e.value), "");
  await context.close();
});

test("the boxes for a match, no match and an overflow; the log read back; Konec", async () => {
  const { context, page, outside } = await open();
  const before = server.requests.length;
  await choose(page, files["vystup.txt"]);
  assert.equal(await page.$eval("#edSourceFile", (e) => e.value), "vystup.txt");
  await page.click("#btnCompare");
  assert.deepEqual(await closeBox(page), ["Information", "Testovaný soubor odpovídá 1 správnému výsledku"]);
  // "Podrobnosti": in Czech, which word of which result differs and where.
  const reasons = () => page.$$eval("#reasons li", (l) => l.map((e) => e.textContent));
  assert.equal(await page.$eval("#details", (d) => d.hidden), false);
  assert.equal(await page.$eval("#details h2", (h) => h.textContent), "Podrobnosti");
  assert.deepEqual(await reasons(),
    ["„Řešení 2“: shoda v 0 párech, potom se testovaný prvek 1 „12“ liší od prvku 1 „-8“ výsledku"]);
  if (screenshot) await page.screenshot({ path: screenshot, animations: "disabled" });

  await choose(page, files["sedm.txt"]);
  await page.click("#btnCompare");
  assert.deepEqual(await closeBox(page), ["Error", "Testovaný soubor neodpovídá žádnému správnému výsledku!"]);
  assert.deepEqual(await reasons(), [
    "„Řešení 1“: shoda v 0 párech, potom se testovaný prvek 1 „7“ liší od prvku 1 „12“ výsledku",
    "„Řešení 2“: shoda v 0 párech, potom se testovaný prvek 1 „7“ liší od prvku 1 „-8“ výsledku",
  ]);

  await choose(page, files["preteceni.txt"]);
  await page.click("#btnCompare");
  assert.deepEqual(await closeBox(page), ["Shodovač", "Floating point overflow."]);

  // The page answers after each box: one more check, by Enter.
  await page.focus("#edSourceFile");
  await page.keyboard.press("Enter");
  assert.equal((await closeBox(page))[0], "Shodovač");
  const stamp = "[12/4/24 7:05:09 AM]";
  assert.equal(await log(page), [
    `${stamp} Načten soubor vystup.txt (2 prvků)`,
    'Testovaný soubor se shoduje s výsledkem "Řešení 1"',
    `${stamp} Načten soubor sedm.txt (1 prvků)`,
    `${stamp} Načten soubor preteceni.txt (2 prvků)`,
    `${stamp} Načten soubor preteceni.txt (2 prvků)`,
  ].join("\n"));

  await page.click("#btnEnd");
  assert.equal(await log(page), "");
  assert.equal(await page.$eval("#edSourceFile", (e) => e.value), "");
  assert.equal(await page.$eval("#btnCompare", (b) => b.disabled), true);
  assert.equal(await page.$eval("#details", (d) => d.hidden), true);
  assert.deepEqual(await clientSize(page), [629, 294]);
  // Checking sent nothing anywhere: the server saw no request, nor did any other origin.
  assert.deepEqual(server.requests.slice(before), []);
  assert.deepEqual(outside, []);
  await context.close();
});

test("the settings: sent by the options the rows name, Tab through them, Konec puts them back", async () => {
  const { context, page } = await open();
  await page.mouse.move(...await page.$eval("#lblInformace", (el) => {
    const r = el.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  }));
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.mouse.down();
  await page.mouse.down({ button: "right" });
  await page.mouse.up({ button: "right" });
  await page.mouse.up();
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  assert.equal((await clientSize(page))[1], 420);
  await choose(page, files["vystup.txt"]);
  // The whole chain, from the file box round to it again; a radio group is one stop.
  await page.focus("#edSourceFile");
  const chain = [];
  for (let i = 0; i < 11; ++i) {
    await page.keyboard.press("Tab");
    chain.push(await page.evaluate(() => document.activeElement.closest(".control:not(.radioItem)").id));
  }
  assert.deepEqual(chain, ["btnSrcFile", "btnCompare", "rgControlChars", "edSingleDelims", "edMultiDelims",
    "cbIgnoreEmpty", "cbCaseInsensitive", "cbNumeric", "btnEnd", "memoLog", "edSourceFile"]);
  const startUp = { "control": 2, "single-delims": ";", "multi-delims": " ",
    "ignore-empty": true, "case-insensitive": true, "numeric": true };
  const sent = async () => {
    await page.click("#btnCompare");
    await closeBox(page);
    return page.evaluate(() => window.posted.filter((m) => m.type === "check").at(-1).settings);
  };
  assert.deepEqual(await sent(), startUp);
  await page.fill("#edSingleDelims", ",;ř");
  await page.check("#rgControlChars_0");
  await page.uncheck("#cbNumeric input");
  await page.uncheck("#cbIgnoreEmpty input");
  assert.deepEqual(await sent(), { ...startUp, "control": 0, "single-delims": ",;ř",
    "ignore-empty": false, "numeric": false });
  await page.click("#btnEnd");
  await choose(page, files["vystup.txt"]);
  assert.deepEqual(await sent(), startUp);
  assert.equal((await clientSize(page))[1], 294);
  await context.close();
});

test("a file dropped on the page is chosen", async () => {
  const { context, page } = await open();
  const drop = await page.evaluateHandle(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(["-8 12\n"], "pretazeny.txt", { type: "text/plain" }));
    return dt;
  });
  const two = await page.evaluateHandle(() => {
    const dt = new DataTransfer();
    for (const name of ["a.txt", "b.txt"]) dt.items.add(new File(["12 -8\n"], name));
    return dt;
  });
  await page.dispatchEvent("#memoLog", "drop", { dataTransfer: two });
  assert.equal(await page.$eval("#edSourceFile", (e) => e.value), "", "two files dropped, one chosen");
  await page.dispatchEvent("#memoLog", "drop", { dataTransfer: drop });
  assert.equal(await page.$eval("#edSourceFile", (e) => e.value), "pretazeny.txt");
  await page.click("#btnCompare");
  assert.equal((await closeBox(page))[0], "Information");
  assert.match(await log(page), /Řešení 2/);
  await context.close();
});

test("the time stamp in an English and a Czech browser", async () => {
  for (const [locale, stamp] of [["en-US", "12/4/24 7:05:09 AM"], ["cs-CZ", "04.12.24 7:05:09"]]) {
    const { context, page } = await open(locale);
    await choose(page, files["vystup.txt"]);
    await page.click("#btnCompare");
    await closeBox(page);
    assert.equal((await log(page)).split("\n")[0], `[${stamp}] Načten soubor vystup.txt (2 prvků)`, locale);
    await context.close();
  }
});

test("offline after the first load", async () => {
  const { context, page } = await open();
  await context.setOffline(true);
  const before = server.requests.length;
  await page.reload();
  await page.waitForSelector("body[data-ready='1']");
  await choose(page, files["vystup.txt"]);
  await page.click("#btnCompare");
  assert.equal((await closeBox(page))[0], "Information");
  assert.deepEqual(server.requests.slice(before), [], "offline, the server was asked");
  await context.close();
});
