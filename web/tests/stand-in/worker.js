// SPDX-License-Identifier: MIT
// A stand-in for the engine's worker, for the page's tests only until the
// WebAssembly module is merged: the message API of its README, the two
// built-in results "12 -8" and "-8 12", words split at blanks and ';', numbers
// compared as doubles, beyond the 80-bit range an overflow. It is no checker.
importScripts("rule.js");
const references = [["Řešení 1", ["12", "-8"]], ["Řešení 2", ["-8", "12"]]];

const same = (a, b) => {
  const x = Number(a), y = Number(b);
  return Number.isNaN(x) || Number.isNaN(y) ? a.toLowerCase() === b.toLowerCase() : x === y;
};

async function check({ file, name, locale, now }) {
  const timeStamp = formatTimeStamp(new Date(now ?? Date.now()), settingsFromPieces(locale));
  name ??= file.name;
  const words = (await file.text()).split(/[\s;]+/).filter((w) => w !== "");
  const messages = [];
  const reasons = [];
  if (words.length < 1) {
    messages.push({ place: "error", text: "Chyba: Chybný formát souboru - obsahuje málo prvků!" });
    messages.push({ place: "error", text: "Chyba: V testovaném souboru je málo prvků!" });
    messages.push({ place: "error", text: "Testovaný soubor neodpovídá žádnému správnému výsledku!" });
    return { messages, details: [] };
  }
  messages.push({ place: "log", text: `[${timeStamp}] Načten soubor ${name} (${words.length} prvků)` });
  if (words.some((w) => Number(w) === Infinity || Number(w) === -Infinity)) {
    messages.push({ place: "failure", text: "Floating point overflow." });
    return { messages, details: [] };
  }
  let matches = 0;
  for (const [refName, ref] of references) {
    const n = Math.min(ref.length, words.length);
    let k = 0;
    while (k < n && same(words[k], ref[k])) ++k;
    if (k === ref.length && k === words.length) {
      ++matches;
      messages.push({ place: "log", text: `Testovaný soubor se shoduje s výsledkem "${refName}"` });
    } else if (k < n) {
      reasons.push({
        text: `"${refName}": ${k} pairs matched, then tested word ${k + 1} "${words[k]}" differs from reference word ${k + 1} "${ref[k]}"`,
        czech: `„${refName}“: shoda v ${k} párech, potom se testovaný prvek ${k + 1} „${words[k]}“ liší od prvku ${k + 1} „${ref[k]}“ výsledku`,
      });
    } else if (k === words.length) {
      reasons.push({
        text: `"${refName}": ${k} pairs matched, then the tested list ends after ${k} words while the reference list goes on with word ${k + 1} "${ref[k]}"`,
        czech: `„${refName}“: shoda v ${k} párech, potom testovaný seznam končí po ${k} prvcích, kdežto výsledek pokračuje prvkem ${k + 1} „${ref[k]}“`,
      });
    } else {
      reasons.push({
        text: `"${refName}": ${k} pairs matched, then the reference list ends after ${k} words while the tested list goes on with word ${k + 1} "${words[k]}"`,
        czech: `„${refName}“: shoda v ${k} párech, potom výsledek končí po ${k} prvcích, kdežto testovaný seznam pokračuje prvkem ${k + 1} „${words[k]}“`,
      });
    }
  }
  messages.push(matches >= 1
    ? { place: "information", text: `Testovaný soubor odpovídá ${matches} správnému výsledku` }
    : { place: "error", text: "Testovaný soubor neodpovídá žádnému správnému výsledku!" });
  return { messages, details: reasons };
}

self.postMessage({ type: "ready" });
self.onmessage = async ({ data }) => {
  try {
    if (data.type === "check") self.postMessage({ type: "report", id: data.id, ...(await check(data)) });
  } catch (e) {
    self.postMessage({ type: "report", id: data.id, messages: [{ place: "failure", text: String(e) }], details: [] });
  }
};
