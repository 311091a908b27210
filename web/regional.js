// SPDX-License-Identifier: MIT
// The load line's time stamp: the browser's regional settings read from
// Intl.DateTimeFormat's parts into the values that regional/TimeStampRule.h
// takes, and that rule's stamp made of them (the same steps, in JS, until
// the engine's module formats it itself).

/// The values of TRegionalSettings, with its defaults.
export function defaultRegionalSettings() {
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

function quote(text) {
  return "'" + text.replaceAll("'", "''") + "'";
}

// 3 February 2001, a Saturday, 04:05:06 and 16:05:06: every field has one
// digit where it can, so a leading zero shows as one.
const early = new Date(2001, 1, 3, 4, 5, 6);
const late = new Date(2001, 1, 3, 16, 5, 6);

/// The short date as a pattern of d, M and y runs with the text between its
/// fields, and its separator: what a platform's short date format holds.
function shortDatePattern(locale) {
  const parts = new Intl.DateTimeFormat(locale, { dateStyle: "short" }).formatToParts(early);
  const fields = parts.filter((p) => p.type !== "literal");
  if (!fields.some((p) => p.type === "day" || p.type === "month" || p.type === "year")) return null;
  let pattern = "";
  let separator = "";
  parts.forEach((p, i) => {
    if (p.type === "day") pattern += p.value.length > 1 ? "dd" : "d";
    else if (p.type === "month") pattern += /^\d+$/.test(p.value) ? (p.value.length > 1 ? "MM" : "M") : "MMM";
    else if (p.type === "year") pattern += p.value.length > 2 ? "yyyy" : "yy";
    else if (p.type === "literal" && i > 0 && i + 1 < parts.length) {
      if (!separator) separator = p.value;
      pattern += p.value === separator ? "/" : quote(p.value);
    } else pattern += quote(p.value);
  });
  return { pattern, separator };
}

/// The regional settings of a browser locale ("en-US", "cs-CZ"; undefined:
/// the browser's own).
export function regionalSettingsFrom(locale) {
  const s = defaultRegionalSettings();
  const date = shortDatePattern(locale);
  if (date) {
    s.shortDateFormat = date.pattern;
    if (date.separator) s.dateSeparator = date.separator;
  }
  const time = new Intl.DateTimeFormat(locale, { timeStyle: "medium" });
  const parts = time.formatToParts(early);
  const hourAt = parts.findIndex((p) => p.type === "hour");
  if (hourAt >= 0) {
    const opts = time.resolvedOptions();
    const designatorAt = parts.findIndex((p) => p.type === "dayPeriod");
    s.hourLeadingZero = parts[hourAt].value.length > 1;
    s.twelveHour = (opts.hourCycle === "h12" || opts.hourCycle === "h11") && designatorAt >= 0;
    s.designatorFirst = s.twelveHour && designatorAt < hourAt;
    const sep = parts[hourAt + 1];
    if (sep && sep.type === "literal" && parts[hourAt + 2]?.type === "minute" &&
        /^[\x20-\x2f\x3a-\x40\x5b-\x60\x7b-\x7e]+$/.test(sep.value))
      s.timeSeparator = sep.value;
    if (designatorAt >= 0) {
      s.amDesignator = parts[designatorAt].value;
      const pm = time.formatToParts(late).find((p) => p.type === "dayPeriod");
      if (pm) s.pmDesignator = pm.value;
    }
  }
  const names = (opts, count, at) =>
    Array.from({ length: count }, (_, i) => new Intl.DateTimeFormat(locale, opts).format(at(i)));
  // 1 January 2001 was a Monday.
  const day = (i) => new Date(2001, 0, 1 + i, 12);
  const month = (i) => new Date(2001, i, 1, 12);
  s.names = {
    shortDays: names({ weekday: "short" }, 7, day),
    longDays: names({ weekday: "long" }, 7, day),
    shortMonths: names({ month: "short" }, 12, month),
    longMonths: names({ month: "long" }, 12, month),
  };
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
export function formatShortDate(when, s) {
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
export function formatLongTime(when, s) {
  let hour = when.getHours();
  if (s.twelveHour) hour = hour % 12 || 12;
  const out = padded(hour, s.hourLeadingZero ? 2 : 1) + s.timeSeparator +
    padded(when.getMinutes(), 2) + s.timeSeparator + padded(when.getSeconds(), 2);
  if (!s.twelveHour) return out;
  const designator = when.getHours() < 12 ? s.amDesignator : s.pmDesignator;
  return s.designatorFirst ? designator + " " + out : out + " " + designator;
}

/// FormatTimeStamp: the time follows unless it is 00:00:00 to the second.
export function formatTimeStamp(when, s) {
  const date = formatShortDate(when, s);
  if (when.getHours() || when.getMinutes() || when.getSeconds()) return date + " " + formatLongTime(when, s);
  return date;
}
