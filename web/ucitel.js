// SPDX-License-Identifier: MIT
// The teacher's page: an assignment's name, its results (pasted, or read
// from UTF-8 files) and its settings, by the option table that the engine
// gives (the captions are form.json's), written as TOML by the engine with
// toml++ and read back by ReadAssignment before the file is offered.

import { TEngine, settingKey } from "./engine.js";

const $ = (id) => document.getElementById(id);
const engine = new TEngine();
const form = await (await fetch("form.json")).json();
const startSettings = await (await fetch("start-settings.json")).json();
const { options } = await engine.assignment({ op: "options" });

// ------------------------------------------------------------ results
let resultCount = 0;
function addResult(name, text) {
  const li = document.createElement("li");
  li.className = "result";
  li.innerHTML = '<label class="field">Jméno <input class="resultName" type="text" autocomplete="off"></label>' +
    '<label class="field">Text <textarea class="resultText" rows="4" spellcheck="false"></textarea></label>' +
    '<button class="removeResult" type="button">Odebrat</button>';
  li.querySelector(".resultName").value = name ?? `Řešení ${++resultCount}`;
  li.querySelector(".resultText").value = text ?? "";
  li.querySelector(".removeResult").addEventListener("click", () => li.remove());
  $("results").append(li);
}

$("addResult").addEventListener("click", () => addResult());
$("addFiles").addEventListener("click", () => $("resultFiles").click());
$("resultFiles").addEventListener("change", async () => {
  const refused = [];
  for (const file of $("resultFiles").files) {
    try {
      addResult(file.name, new TextDecoder("utf-8", { fatal: true }).decode(await file.arrayBuffer()));
    } catch {
      refused.push(`Soubor „${file.name}“ není text v kódování UTF-8.`);
    }
  }
  $("resultFiles").value = "";
  tell(refused.join(" "));
});

// ------------------------------------------------------------ settings
/// The window's caption of each option: its check box's or radio group's,
/// or for an edit box the label nearest above it in its frame.
function captionsByKey() {
  const captions = new Map();
  for (const row of form.controls) {
    if (!row.option) continue;
    let caption = row.caption;
    if (row.kind === "edit") {
      const above = form.controls.filter((l) => l.kind === "label" && l.parent === row.parent &&
        l.place.top < row.place.top).sort((a, b) => b.place.top - a.place.top);
      caption = above[0]?.caption ?? "";
    }
    captions.set(settingKey(row.option), { caption, row });
  }
  return captions;
}

const captions = captionsByKey();
const inputs = new Map();  // key -> element
for (const option of options) {
  const shown = captions.get(option.key);
  const label = document.createElement("label");
  label.className = "field setting";
  const caption = document.createElement("span");
  caption.textContent = `${shown?.caption || option.key} (${option.key})`;
  let input;
  if (option.kind === "choice") {
    input = document.createElement("select");
    option.choices.forEach((choice, i) => {
      const item = document.createElement("option");
      item.value = String(i);
      item.textContent = shown?.row.items[i] ?? choice;
      input.append(item);
    });
    input.value = String(startSettings[option.key] ?? option.choices.indexOf(option.value));
  } else if (option.kind === "switch") {
    input = document.createElement("input");
    input.type = "checkbox";
    input.checked = startSettings[option.key] ?? option.value;
  } else {
    input = document.createElement("input");
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.value = option.kind === "tolerance" ? "" : (startSettings[option.key] ?? option.value);
    if (option.kind === "tolerance") input.placeholder = "žádná";
  }
  input.id = `set-${option.key}`;
  input.dataset.kind = option.kind;
  label.append(caption, input);
  $("settings").append(label);
  inputs.set(option.key, input);
}

function readSettings() {
  const settings = {};
  for (const [key, input] of inputs) {
    if (input.dataset.kind === "choice") settings[key] = Number(input.value);
    else if (input.dataset.kind === "switch") settings[key] = input.checked;
    else settings[key] = input.value;
  }
  return settings;
}

// ------------------------------------------------------------ the file
function tell(text) {
  $("problem").textContent = text;
  $("problem").hidden = !text;
}

$("download").addEventListener("click", async () => {
  const draft = {
    name: $("assignmentName").value,
    settings: readSettings(),
    results: [...document.querySelectorAll("#results .result")].map((li) => ({
      name: li.querySelector(".resultName").value, text: li.querySelector(".resultText").value })),
  };
  let fileName = $("fileName").value.trim().replace(/[\\/]/g, "_") || "zadani.shodovac";
  if (!/\.shodovac$/i.test(fileName)) fileName += ".shodovac";
  const made = await engine.assignment({ op: "write", name: fileName, draft });
  if (!made.ok) {
    $("preview").textContent = "";
    tell(`Zadání nelze vytvořit: ${made.error}`);
    return;
  }
  tell("");
  $("preview").textContent = made.toml;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([made.toml], { type: "application/toml" }));
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

addResult();
if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("sw.js").catch(() => {});
document.body.dataset.ready = "1";
