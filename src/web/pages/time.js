// The time as the program's seven-segment display shows it, and the page's own clock that runs the
// time on between two messages. Plain script: the pages load it as window.QRT, the tests as a module.
(function (root) {
  'use strict';

  const BLANK = -1;
  const DASH = -2;
  // Phases in which the hundredths stay dark: the time runs, counts down or is held.
  const DARK_HUNDREDTHS = ['run', 'pre', 'brk', 'brd'];

  function floorDiv(a, b) {
    return Math.floor(a / b);
  }
  // The remainder with the sign of the dividend, as the program computes it.
  function rem(a, b) {
    return a % b;
  }
  function digit(v) {
    return v < 0 ? 0 : v % 10;
  }

  // The eight (mm:ss.hh) or seven (ssss.hh) characters the display shows for `t` hundredths:
  // leading zeros dark (a blank), the colon hidden below a minute, "-" for every digit in "err".
  function shownDigits(t, format, phase) {
    const minutes = format !== 'ssss.hh';
    const d = new Array(6).fill(0);
    if (minutes) {
      const m = floorDiv(t, 6000);
      d[0] = floorDiv(m, 10);
      d[1] = rem(m, 10);
      const s = rem(floorDiv(t, 100), 60);
      d[2] = Math.trunc(s / 10);
      d[3] = rem(s, 10);
    } else {
      const h = floorDiv(t, 10000);
      d[0] = floorDiv(h, 10);
      d[1] = rem(h, 10);
      const s = rem(floorDiv(t, 100), 100);
      d[2] = Math.trunc(s / 10);
      d[3] = rem(s, 10);
    }
    d[4] = Math.trunc(rem(t, 100) / 10);
    d[5] = rem(t, 10);
    let g = d.map(digit);
    if (phase === 'err') g = g.map(() => DASH);
    else if (phase === 'ovl') g = g.map(() => 0);
    if (phase !== 'ovl') {
      if (g[0] === 0) g[0] = BLANK;
      if (g[1] === 0 && g[0] === BLANK) g[1] = BLANK;
      if (g[2] === 0 && g[1] === BLANK) g[2] = BLANK;
    }
    if (DARK_HUNDREDTHS.includes(phase)) g[5] = BLANK;
    const colon = g[1] !== BLANK && phase !== 'err' && phase !== 'sfc' && minutes;
    let out = '';
    for (let p = 0; p < 6; p++) {
      out += g[p] === BLANK ? ' ' : g[p] === DASH ? '-' : String(g[p]);
      if (p === 1 && minutes) out += colon ? ':' : ' ';
      if (p === 3) out += '.';
    }
    return out;
  }

  // The running time between messages. Each message sets the time as the program had it; the page
  // counts on from there by its own clock (at most a second past the last message). A message that
  // is behind what the page already showed never turns the time back: it stands still until the
  // message's time has caught up, so the shown time never goes backwards while the run goes on.
  class RunClock {
    constructor() {
      this.running = false;
      this.base = 0;
      this.baseAt = 0;
      this.highest = null;
    }
    // A "time" message (or a snapshot's time) arrived at `now` (milliseconds of the page's clock).
    update(message, now) {
      const running = message.phase === 'run';
      if (!running || !this.running) this.highest = null;
      this.running = running;
      this.base = message.runTime;
      this.baseAt = now;
    }
    // The hundredths to show at `now` while the time runs.
    runTime(now) {
      const ahead = Math.min(100, Math.max(0, Math.floor((now - this.baseAt) / 10)));
      let t = this.base + ahead;
      if (this.highest !== null && t < this.highest) t = this.highest;
      this.highest = t;
      return t;
    }
  }

  // A time as a reader expects it in a list: "1:23.45", "9.87" (the program's endTimeText form).
  function plainTime(t, format) {
    const negative = t < 0;
    const v = Math.abs(t);
    const seconds = Math.floor(v / 100);
    const hh = String(v % 100).padStart(2, '0');
    const sign = negative ? '-' : '';
    if (format !== 'ssss.hh' && seconds >= 60)
      return sign + Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0') + '.' + hh;
    return sign + seconds + '.' + hh;
  }

  const api = { shownDigits, plainTime, RunClock };
  if (typeof module !== 'undefined' && module.exports) module.exports = api;
  else root.QRT = Object.assign(root.QRT || {}, api);
})(this);
