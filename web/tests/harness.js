// SPDX-License-Identifier: MIT
// What the page's tests share: Debian's Chromium, a page that catches its
// file choosers, and the two gestures every test makes (a file chosen, a box
// closed).
import { chromium } from "playwright-core";

export const launch = () => chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });

/// A new page of Context whose file choosers are caught from the start:
/// Playwright turns the catching on when a listener is added, without
/// waiting, so a chooser opened by the very next press went to the browser
/// itself now and then (and a chooser that must not open could pass unseen).
export async function newPage(context) {
  const page = await context.newPage();
  page.on("filechooser", () => {});
  return page;
}

/// Chooses Path through the file chooser that "Najít soubor ..." opens.
export async function choose(page, path) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#btnSrcFile")]);
  await chooser.setFiles(path);
  await page.waitForFunction(() => !document.getElementById("btnCompare").disabled);
}

/// The open box's title and text, closed with OK; the page answers afterwards.
export async function closeBox(page) {
  await page.waitForSelector("#box[open]");
  const box = await page.$eval("#box", (b) => [b.querySelector("#boxTitle").textContent, b.querySelector("#boxText").textContent]);
  await page.click("#boxOk");
  await page.waitForSelector("#box:not([open])", { state: "attached" });
  return box;
}
