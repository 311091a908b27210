// SPDX-License-Identifier: MIT
// The main window as a page: one element for each row of form/'s table
// (form.json, which tools/build-web-page.sh writes from shodovac-form-json), placed
// at the 96-DPI design scaled to the page, and the window's rules: the tab
// chain, Enter and Esc, the settings gesture, the boxes, "Konec".

import { TEngine, settingKey } from "./engine.js";
import { mouseButton, shiftState, togglesSettings, toggledClientHeight } from "./gesture.js";
// engine/regional.js, a plain script that index.html loads first.
const regionalPieces = globalThis.regionalPieces;

const $ = (id) => document.getElementById(id);
const form = await (await fetch("form.json")).json();
// The controls' values at start, by the option each row names; an
// assignment's settings take their place.
const defaultSettings = await (await fetch("start-settings.json")).json();
let startSettings = defaultSettings;
/// The assignment opened: {title, settings, results}, or null (the built-in results).
let assignment = null;
const engine = new TEngine();
const controls = new Map();  // name -> element
const rows = new Map(form.controls.map((c) => [c.name, c]));
let chosenFile = null;
let clientHeight = form.sizes.start_client_height;

document.title = form.title;
$("frmTitle").textContent = form.title;
const root = document.documentElement.style;
const fontFaces = (f) => f.faces.map((face) => `"${face}"`).join(", ") + (f.fixed_pitch ? ", monospace" : ", sans-serif");
root.setProperty("--window-font", fontFaces(form.fonts.window));
root.setProperty("--window-font-px", form.fonts.window.pixel_height);
root.setProperty("--delimiter-font", fontFaces(form.fonts.delimiter));
root.setProperty("--client-width", form.sizes.client_width);
root.setProperty("--shown-height", form.sizes.settings_shown_height);
root.setProperty("--start-height", form.sizes.start_client_height);

// The design's pixels scaled to the page: as large as the shown window fits,
// never below the design's own size nor above twice it.
function scaleToPage() {
  const fit = Math.min(innerWidth / (form.sizes.client_width + 24),
    innerHeight / (form.sizes.settings_shown_height + 80));
  root.setProperty("--s", Math.max(1, Math.min(2, Math.floor(fit * 4) / 4)));
}
scaleToPage();
addEventListener("resize", scaleToPage);

function place(el, p) {
  el.style.setProperty("--left", p.left);
  el.style.setProperty("--top", p.top);
  el.style.setProperty("--width", p.width);
  el.style.setProperty("--height", p.height);
}

// form/FormLayout's RadioItemPlace at 96 DPI: the frame's room below its
// caption shared by the items, the rest split above and below them.
const kCaptionHeight = 13, kItemInset = 8, kItemShortfall = 10;
function radioItemPlace(row, index) {
  const count = row.items.length;
  const room = Math.max(row.place.height - kCaptionHeight - 5, 0);
  const itemHeight = Math.floor(room / count);
  const top = kCaptionHeight + 1 + Math.floor((room % count) / 2);
  return { left: kItemInset, top: top + index * itemHeight, width: row.place.width - kItemShortfall, height: itemHeight };
}

function setClientHeight(h) {
  clientHeight = h;
  $("client").style.setProperty("--client-height", h);
  // What the hidden area holds takes no focus, as in the windows.
  for (const [name, el] of controls) {
    const row = rows.get(name);
    const top = row.window_place.top;
    el.inert = top >= h;
  }
}

// ------------------------------------------------------------ the controls
function captionText(text) {
  const span = document.createElement("span");
  span.className = "text";
  span.textContent = text;
  return span;
}

// FormLayout's CaptionRooms with Windows' classic padding, and its
// FittingStretch: the widest stretch at which every caption fits its room.
const kClassicPadding = { button: 8, check_box: 20, radio: 20 };
const kFrameCaptionPadding = 16, kNarrowestStretch = 70;
function captionRooms() {
  const rooms = [];
  for (const c of form.controls) {
    const own = c.kind === "label" ? c.place.width
      : c.kind === "button" ? c.place.width - kClassicPadding.button
      : c.kind === "check_box" ? c.place.width - kClassicPadding.check_box
      : c.kind === "group_box" || c.kind === "radio_group" ? c.place.width - kFrameCaptionPadding : 0;
    if (own > 0) rooms.push([c.caption, own]);
    for (const item of c.items) rooms.push([item, c.place.width - kItemShortfall - kClassicPadding.radio]);
  }
  return rooms;
}
function fittingStretch() {
  const ctx = document.createElement("canvas").getContext("2d");
  ctx.font = `${form.fonts.window.pixel_height}px ${fontFaces(form.fonts.window)}`;
  const rooms = captionRooms().map(([text, room]) => [ctx.measureText(text).width, room]);
  for (let stretch = 100; stretch > kNarrowestStretch; --stretch)
    if (rooms.every(([w, room]) => !w || room <= 0 || Math.round(w * stretch / 100) <= room)) return stretch;
  return kNarrowestStretch;
}

function make(row) {
  let el;
  switch (row.kind) {
    case "edit":
      el = document.createElement("input");
      el.type = "text";
      el.spellcheck = false;
      el.autocomplete = "off";
      break;
    case "label":
      el = document.createElement("span");
      el.append(captionText(row.caption));
      break;
    case "button":
      el = document.createElement("button");
      el.type = "button";
      el.append(captionText(row.caption));
      break;
    case "group_box":
      el = document.createElement("div");
      el.setAttribute("role", "group");
      el.innerHTML = '<span class="groupCaption"></span>';
      el.firstChild.append(captionText(row.caption));
      break;
    case "radio_group": {
      el = document.createElement("div");
      el.setAttribute("role", "radiogroup");
      el.innerHTML = '<span class="groupCaption"></span>';
      el.firstChild.append(captionText(row.caption));
      el.setAttribute("aria-label", row.caption);
      row.items.forEach((item, i) => {
        const label = document.createElement("label");
        label.className = "radioItem control";
        place(label, radioItemPlace(row, i));
        const radio = document.createElement("input");
        radio.type = "radio";
        radio.name = row.name;
        radio.value = String(i);
        radio.id = `${row.name}_${i}`;
        label.append(radio, captionText(item));
        el.append(label);
      });
      break;
    }
    case "check_box": {
      el = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      el.append(box, captionText(row.caption));
      break;
    }
    case "memo":
      el = document.createElement("textarea");
      el.readOnly = true;
      el.wrap = "off";
      el.spellcheck = false;
      break;
  }
  el.id = row.name;
  el.classList.add("control", row.kind);
  if (row.delimiter_font) el.classList.add("delimiterFont");
  place(el, row.place);
  return el;
}

for (const row of form.controls) {
  const el = make(row);
  controls.set(row.name, el);
  (row.parent ? controls.get(row.parent) : $("client")).append(el);
}
// A browser gives no path: the box shows the chosen file's name.
controls.get("edSourceFile").readOnly = true;
controls.get("lblSource").setAttribute("for", "edSourceFile");

// The element that takes the focus for a control of the tab chain.
function focusTarget(name) {
  const el = controls.get(name);
  if (rows.get(name).kind === "radio_group")
    return el.querySelector("input:checked") || el.querySelector("input");
  if (rows.get(name).kind === "check_box") return el.querySelector("input");
  return el;
}
// Tab along the form's chain, a radio group one stop; nothing else takes it.
document.querySelectorAll("#client input, #client button, #client textarea").forEach((el) => {
  el.tabIndex = -1;
});
for (const name of form.tab_chain) {
  if (rows.get(name).kind === "radio_group")
    controls.get(name).querySelectorAll("input").forEach((r) => { r.tabIndex = 0; });
  else focusTarget(name).tabIndex = 0;
}
document.addEventListener("keydown", (event) => {
  if (event.key !== "Tab" || event.altKey || event.ctrlKey || $("box").open) return;
  const chain = form.tab_chain.map(focusTarget).filter((el) => !el.disabled && !el.closest("[inert]"));
  if (!chain.length) return;
  const active = document.activeElement;
  const i = chain.indexOf(active?.type === "radio" ? focusTarget(active.name) : active);
  const step = event.shiftKey ? -1 : 1;
  event.preventDefault();
  chain[i < 0 ? (step > 0 ? 0 : chain.length - 1) : (i + step + chain.length) % chain.length].focus();
});

// ------------------------------------------------------------ values
// A radio group's items are the --control values in their order.
const controlValues = ["ordinary", "single", "multi"];

/// The settings that the controls hold, by the option each row names.
function readSettings() {
  const settings = {};
  for (const row of form.controls) {
    if (!row.option) continue;
    const el = controls.get(row.name);
    const key = settingKey(row.option);
    if (row.kind === "edit") settings[key] = el.value;
    else if (row.kind === "radio_group") {
      const on = el.querySelector("input:checked");
      settings[key] = on ? Number(on.value) : -1;
    } else if (row.kind === "check_box") settings[key] = el.querySelector("input").checked;
  }
  return settings;
}

/// Shows Settings in the controls that name their options.
function showSettings(settings) {
  for (const row of form.controls) {
    if (!row.option || !(settingKey(row.option) in settings)) continue;
    const v = settings[settingKey(row.option)];
    const el = controls.get(row.name);
    if (row.kind === "edit") el.value = v;
    else if (row.kind === "radio_group") {
      const index = typeof v === "number" ? v : controlValues.indexOf(v);
      el.querySelectorAll("input").forEach((r) => { r.checked = Number(r.value) === index; });
    } else if (row.kind === "check_box") el.querySelector("input").checked = v;
  }
}

// ------------------------------------------------------------ the boxes
const boxTitles = { error: form.boxes.error, information: form.boxes.information, failure: form.title };
/// A modal box with its title and OK; resolves when it is closed.
function showBox(kind, text) {
  const box = $("box");
  box.className = kind;
  $("boxTitle").textContent = boxTitles[kind];
  $("boxText").textContent = text;
  box.showModal();
  $("boxOk").focus();
  return new Promise((resolve) => box.addEventListener("close", resolve, { once: true }));
}
$("boxOk").addEventListener("click", () => $("box").close());

function logLine(text) {
  const memo = controls.get("memoLog");
  memo.value += (memo.value ? "\n" : "") + text;
  memo.scrollTop = memo.scrollHeight;
}

function showReasons(details) {
  const list = $("reasons");
  list.replaceChildren(...details.map((d) => {
    const li = document.createElement("li");
    li.textContent = d.czech;
    return li;
  }));
  $("details").hidden = details.length === 0;
}

// ------------------------------------------------------------ actions
function choose(file) {
  chosenFile = file;
  controls.get("edSourceFile").value = file.name;
  controls.get("btnCompare").disabled = false;
}

let running = false;
async function compare() {
  if (!chosenFile || running) return;
  running = true;
  document.body.classList.add("busy");
  let report;
  try {
    report = await engine.check(chosenFile, readSettings(), regionalPieces(),
      assignment ? { results: assignment.results, startSettings: assignment.settings } : {});
  } catch (e) {
    report = { messages: [{ place: "failure", text: String(e.message || e) }], details: [] };
  } finally {
    document.body.classList.remove("busy");
  }
  try {
    showReasons(report.details || []);
    for (const m of report.messages) {
      if (m.place === "log") logLine(m.text);
      else if (m.place === "error") await showBox("error", m.text);
      else if (m.place === "information") await showBox("information", m.text);
      else if (m.place === "failure") await showBox("failure", m.text);
    }
  } finally {
    running = false;
  }
}

/// "Konec": a page cannot close itself, so its state goes: the window as at start.
function end() {
  chosenFile = null;
  $("fileChooser").value = "";
  controls.get("edSourceFile").value = "";
  controls.get("memoLog").value = "";
  controls.get("btnCompare").disabled = !rows.get("btnCompare").enabled_at_start;
  showSettings(startSettings);
  showReasons([]);
  setClientHeight(form.sizes.start_client_height);
  focusTarget(form.tab_chain[0]).focus();
}

// ------------------------------------------------------------ assignments
const isAssignment = (name) => /\.shodovac$/i.test(name);

/// What the engine read: the assignment's title, settings and results, the
/// page as at start with them; a broken one's error box, the page as at start.
async function takeAssignment(read) {
  if (read.ok) {
    assignment = { title: read.title, settings: read.settings, results: read.results };
    startSettings = read.settings;
  } else {
    assignment = null;
    startSettings = defaultSettings;
    await engine.assignment({ op: "forget" });
  }
  document.title = assignment ? assignment.title : form.title;
  $("frmTitle").textContent = document.title;
  end();
  // Not waited for: the page is ready behind its box.
  if (!read.ok) showBox("error", read.error);
}

/// The assignment that ?zadani=URL names, and then each file result that it
/// names, fetched relative to it (and nothing else): the engine reads it,
/// and tells which file it lacks, until none is lacking.
async function openNamedAssignment(named) {
  const base = new URL(named, location.href);
  const fetched = async (url) => {
    try {
      const response = await fetch(url, { cache: "no-store" });
      return response.ok ? await response.blob() : null;
    } catch {
      return null;
    }
  };
  const shown = decodeURIComponent(base.pathname.split("/").pop()) || "zadani.shodovac";
  const main = { name: shown, blob: await fetched(base) };
  const files = [];
  const asked = new Set();
  for (;;) {
    const read = await engine.assignment({ op: "read", assignment: main, files });
    if (read.ok || !read.missing || asked.has(read.missing) || !main.blob) return takeAssignment(read);
    asked.add(read.missing);
    // Each part as a name: "%2e%2e", "\\" or "?" in a file's name climb nowhere.
    const url = new URL(read.missing.split("/").map(encodeURIComponent).join("/"), base);
    const blob = await fetched(url);
    if (!blob) return takeAssignment(read);
    files.push({ name: read.missing, blob });
  }
}

/// An assignment dropped with its result files beside it.
async function openDroppedAssignment(file, others) {
  const read = await engine.assignment({ op: "read", assignment: { name: file.name, blob: file },
    files: others.map((f) => ({ name: f.name, blob: f })) });
  await takeAssignment(read);
}

controls.get("btnSrcFile").addEventListener("click", () => $("fileChooser").click());
$("fileChooser").addEventListener("change", () => {
  const f = $("fileChooser").files[0];
  if (f) choose(f);
});
controls.get("btnCompare").addEventListener("click", compare);
controls.get("btnEnd").addEventListener("click", end);

// A file dropped anywhere on the page is chosen as the chooser would; more
// than one, or anything else, is refused as the windows refuse it.
// An assignment (one file ending in ".shodovac") may come with its result files.
const oneFile = (dt) => dt && dt.items.length === 1 && dt.items[0].kind === "file";
const onlyFiles = (dt) => dt && dt.items.length >= 1 && [...dt.items].every((i) => i.kind === "file");
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  event.dataTransfer.dropEffect = onlyFiles(event.dataTransfer) && !$("box").open ? "copy" : "none";
});
document.addEventListener("drop", (event) => {
  event.preventDefault();
  if ($("box").open || !onlyFiles(event.dataTransfer) || running) return;
  const dropped = [...event.dataTransfer.files];
  const assignments = dropped.filter((f) => isAssignment(f.name));
  if (assignments.length === 1) {
    openDroppedAssignment(assignments[0], dropped.filter((f) => f !== assignments[0]));
    return;
  }
  if (!oneFile(event.dataTransfer)) return;
  if (dropped[0]) choose(dropped[0]);
});

// Enter: a focused button clicks itself, the log keeps it, anywhere else it
// clicks the default button while that is enabled; with Shift, Ctrl or Alt
// nothing. Esc: the window has no cancel button.
const defaultButton = form.controls.find((c) => c.default)?.name;
$("client").addEventListener("keydown", (event) => {
  if (event.key === "Escape") {
    event.preventDefault();
    return;
  }
  if (event.key !== "Enter") return;
  event.preventDefault();
  if (event.shiftKey || event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
  const t = event.target;
  if (t.tagName === "TEXTAREA") return;
  if (t.tagName === "BUTTON") t.click();
  else if (defaultButton && !controls.get(defaultButton).disabled) controls.get(defaultButton).click();
});

// The gesture on "Informace"; the label has no context menu, as in the windows.
const informace = controls.get("lblInformace");
informace.addEventListener("mousedown", (event) => {
  if (togglesSettings(mouseButton(event), shiftState(event)))
    setClientHeight(toggledClientHeight(clientHeight, form.sizes));
  if (event.button !== 0) event.preventDefault();
});
informace.addEventListener("contextmenu", (event) => event.preventDefault());

// ------------------------------------------------------------ start
await document.fonts.ready;
const stretch = fittingStretch() / 100;
root.setProperty("--stretch", stretch);
// A condensed caption takes only its drawn width: a frame's line runs on after it.
function fitCaptions() {
  const texts = [...document.querySelectorAll("#client .text")];
  texts.forEach((t) => { t.style.width = ""; });
  const widths = texts.map((t) => t.getBoundingClientRect().width / stretch);
  texts.forEach((t, i) => { t.style.width = `${widths[i] * stretch}px`; });
}
fitCaptions();
addEventListener("resize", fitCaptions);
setClientHeight(form.sizes.start_client_height);
controls.get("btnCompare").disabled = !rows.get("btnCompare").enabled_at_start;
showSettings(startSettings);
focusTarget(form.tab_chain[0]).focus();
if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("sw.js").catch(() => {});
const named = new URLSearchParams(location.search).get("zadani");
if (named) await openNamedAssignment(named);
document.body.dataset.ready = "1";
