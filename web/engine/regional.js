// SPDX-License-Identifier: MIT
// The browser's regional settings as the engine's "locale" takes them: the
// pieces that Intl.DateTimeFormat gives for 2 January 2000, 01:02:03 local
// time (web/engine/README.md). A plain function, for a page and a worker alike.
"use strict";

function regionalPieces(locales) {
  const at = new Date(2000, 0, 2, 1, 2, 3);
  const parts = (options, when) => new Intl.DateTimeFormat(locales, options)
    .formatToParts(when).map(({type, value}) => ({type, value}));
  const text = (options, when) => new Intl.DateTimeFormat(locales, options).format(when);
  const period = (hour) => {
    const p = new Intl.DateTimeFormat(locales, {hour: "numeric", hourCycle: "h12"})
      .formatToParts(new Date(2000, 0, 2, hour)).find((x) => x.type === "dayPeriod");
    return p ? p.value : "";
  };
  // 3 January 2000 was a Monday.
  const days = (weekday) => Array.from({length: 7}, (_, i) => text({weekday}, new Date(2000, 0, 3 + i)));
  const months = (month) => Array.from({length: 12}, (_, i) => text({month}, new Date(2000, i, 2)));
  return {
    shortDate: parts({dateStyle: "short"}, at),
    longTime: parts({timeStyle: "medium"}, at),
    hourCycle: new Intl.DateTimeFormat(locales, {timeStyle: "medium"}).resolvedOptions().hourCycle || "",
    am: period(1),
    pm: period(13),
    shortDays: days("short"),
    longDays: days("long"),
    shortMonths: months("short"),
    longMonths: months("long"),
  };
}

if (typeof module !== "undefined") module.exports = {regionalPieces};
