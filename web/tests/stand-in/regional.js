// SPDX-License-Identifier: MIT
// The stand-in's regionalPieces, in the shape that the engine's takes: the
// parts of 2 January 2000, 01:02:03 local time, the clock, the designators
// and the names. A plain script, for a page and a worker alike.
globalThis.regionalPieces = function regionalPieces(locales) {
  const at = new Date(2000, 0, 2, 1, 2, 3);
  const time = new Intl.DateTimeFormat(locales, { timeStyle: "medium" });
  const period = (h) => new Intl.DateTimeFormat(locales, { hour: "numeric", hour12: true })
    .formatToParts(new Date(2000, 0, 2, h)).find((p) => p.type === "dayPeriod")?.value ?? "";
  const names = (opts, count, day) =>
    Array.from({ length: count }, (_, i) => new Intl.DateTimeFormat(locales, opts).format(day(i)));
  // 3 January 2000 was a Monday.
  const day = (i) => new Date(2000, 0, 3 + i, 12);
  const month = (i) => new Date(2000, i, 1, 12);
  return {
    shortDate: new Intl.DateTimeFormat(locales, { dateStyle: "short" }).formatToParts(at),
    longTime: time.formatToParts(at),
    hourCycle: time.resolvedOptions().hourCycle,
    am: period(1), pm: period(13),
    shortDays: names({ weekday: "short" }, 7, day), longDays: names({ weekday: "long" }, 7, day),
    shortMonths: names({ month: "short" }, 12, month), longMonths: names({ month: "long" }, 12, month),
  };
};
