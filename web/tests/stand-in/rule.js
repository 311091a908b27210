// SPDX-License-Identifier: MIT
// The stand-in's load-line stamp: regional pieces read into the values of
// regional/TimeStampRule.h and that rule's steps in JS, so that the page's
// tests see the stamps that the engine makes. A plain script for the worker.

/// The values of TRegionalSettings, with its defaults.
function defaultRegionalSettings() {
  return {
    shortDateFormat: "M/d/yy", dateSeparator: "/", timeSeparator: ":",
    hourLeadingZero: false, twelveHour: true, amDesignator: "am", pmDesignator: "pm",
    designatorFirst: false,
    names: {
      shortDays: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"],
      longDays: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"],
      shortMonths: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"],
      longMonths: ["January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December"],
    },
  };
}

const quote = (text) => "'" + text.replaceAll("'", "''") + "'";

/// The settings of regionalPieces' answer.
function settingsFromPieces(pieces) {
  const s = defaultRegionalSettings();
  if (!pieces) return s;
  const parts = pieces.shortDate;
  if (parts.some((p) => p.type === "day" || p.type === "month" || p.type === "year")) {
    let pattern = "";
    let separator = "";
    parts.forEach((p, i) => {
      if (p.type === "day") pattern += p.value.length > 1 ? "dd" : "d";
      else if (p.type === "month") pattern += /^\d+$/.test(p.value) ? (p.value.length > 1 ? "MM" : "M") : "MMM";
      else if (p.type === "year") pattern += p.value.length > 2 ? "yyyy" : "yy";
      else if (i > 0 && i + 1 < parts.length) {
        if (!separator) separator = p.value;
        pattern += p.value === separator ? "/" : quote(p.value);
      } else pattern += quote(p.value);
    });
    s.shortDateFormat = pattern;
    if (separator) s.dateSeparator = separator;
  }
  const time = pieces.longTime;
  const hourAt = time.findIndex((p) => p.type === "hour");
  if (hourAt >= 0) {
    const designatorAt = time.findIndex((p) => p.type === "dayPeriod");
    s.hourLeadingZero = time[hourAt].value.length > 1;
    s.twelveHour = (pieces.hourCycle === "h12" || pieces.hourCycle === "h11") && designatorAt >= 0;
    s.designatorFirst = s.twelveHour && designatorAt < hourAt;
    const sep = time[hourAt + 1];
    if (sep && sep.type === "literal" && time[hourAt + 2]?.type === "minute" &&
        /^[\x20-\x2f\x3a-\x40\x5b-\x60\x7b-\x7e]+$/.test(sep.value))
      s.timeSeparator = sep.value;
  }
  if (pieces.am) s.amDesignator = pieces.am;
  if (pieces.pm) s.pmDesignator = pieces.pm;
  s.names = { shortDays: pieces.shortDays, longDays: pieces.longDays,
    shortMonths: pieces.shortMonths, longMonths: pieces.longMonths };
  return s;
}

/// Runs of the given letters and literal text, quoted text ('' a quote) literal.
function splitPattern(pattern, letters) {
  const pieces = [];
  const literal = (t) => {
    if (!pieces.length || pieces.at(-1).letter) pieces.push({ letter: "", count: 0, text: "" });
    pieces.at(-1).text += t;
  };
  for (let i = 0; i < pattern.length;) {
    const c = pattern[i];
    if (c === "'") {
      if (pattern[i + 1] === "'") { literal("'"); i += 2; continue; }
      let text = "";
      let j = i + 1;
      for (; j < pattern.length; ++j) {
        if (pattern[j] !== "'") text += pattern[j];
        else if (pattern[j + 1] === "'") { text += "'"; ++j; }
        else break;
      }
      literal(text);
      i = j < pattern.length ? j + 1 : j;
    } else if (letters.includes(c)) {
      let n = 1;
      while (pattern[i + n] === c) ++n;
      pieces.push({ letter: c, count: n, text: "" });
      i += n;
    } else {
      literal(c);
      ++i;
    }
  }
  return pieces;
}

const padded = (value, width) => String(value).padStart(width, "0");
const field = (value, count, shortName, longName) =>
  count <= 2 ? padded(value, count) : count === 3 ? shortName : longName;

/// FormatShortDate.
function formatShortDate(when, s) {
  const day = (when.getDay() + 6) % 7;
  const month = when.getMonth();
  let out = "";
  for (const p of splitPattern(s.shortDateFormat, "dMy/")) {
    if (!p.letter) out += p.text;
    else if (p.letter === "/") out += s.dateSeparator.repeat(p.count);
    else if (p.letter === "d") out += field(when.getDate(), p.count, s.names.shortDays[day], s.names.longDays[day]);
    else if (p.letter === "M") out += field(month + 1, p.count, s.names.shortMonths[month], s.names.longMonths[month]);
    else if (p.count <= 2) out += padded(when.getFullYear() % 100, 2);
    else out += String(when.getFullYear());
  }
  return out;
}

/// FormatLongTime.
function formatLongTime(when, s) {
  let hour = when.getHours();
  if (s.twelveHour) hour = hour % 12 || 12;
  const out = padded(hour, s.hourLeadingZero ? 2 : 1) + s.timeSeparator +
    padded(when.getMinutes(), 2) + s.timeSeparator + padded(when.getSeconds(), 2);
  if (!s.twelveHour) return out;
  const designator = when.getHours() < 12 ? s.amDesignator : s.pmDesignator;
  return s.designatorFirst ? designator + " " + out : out + " " + designator;
}

/// FormatTimeStamp: the time follows unless it is 00:00:00 to the second.
function formatTimeStamp(when, s) {
  const date = formatShortDate(when, s);
  if (when.getHours() || when.getMinutes() || when.getSeconds()) return date + " " + formatLongTime(when, s);
  return date;
}
