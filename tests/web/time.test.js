// The pages' own logic without a browser: the digits as the program's display shows them, and the
// page's clock that runs the time on between messages without ever turning it back.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const { shownDigits, plainTime, RunClock } = require(path.join(__dirname, '../../src/web/pages/time.js'));

// [hundredths, format, phase, what the program's display shows] (its ComputeTimeDisplay and
// ShownDigits for the same run context).
const DISPLAY = [
    [0, 'mm:ss.hh', 'run', '    0.0 '],
    [17, 'mm:ss.hh', 'run', '    0.1 '],
    [999, 'mm:ss.hh', 'run', '    9.9 '],
    [6017, 'mm:ss.hh', 'run', ' 1:00.1 '],
    [59999, 'mm:ss.hh', 'run', ' 9:59.9 '],
    [600000, 'mm:ss.hh', 'run', '    0.0 '],
    [-5, 'mm:ss.hh', 'run', '    0.0 '],
    [0, 'mm:ss.hh', 'fin', '    0.00'],
    [17, 'mm:ss.hh', 'fin', '    0.17'],
    [999, 'mm:ss.hh', 'fin', '    9.99'],
    [6017, 'mm:ss.hh', 'fin', ' 1:00.17'],
    [59999, 'mm:ss.hh', 'fin', ' 9:59.99'],
    [600000, 'mm:ss.hh', 'fin', '    0.00'],
    [-5, 'mm:ss.hh', 'fin', '    0.00'],
    [0, 'mm:ss.hh', 'err', '-- --.--'],
    [17, 'mm:ss.hh', 'err', '-- --.--'],
    [999, 'mm:ss.hh', 'err', '-- --.--'],
    [6017, 'mm:ss.hh', 'err', '-- --.--'],
    [59999, 'mm:ss.hh', 'err', '-- --.--'],
    [600000, 'mm:ss.hh', 'err', '-- --.--'],
    [-5, 'mm:ss.hh', 'err', '-- --.--'],
    [0, 'mm:ss.hh', 'ovl', '00:00.00'],
    [17, 'mm:ss.hh', 'ovl', '00:00.00'],
    [999, 'mm:ss.hh', 'ovl', '00:00.00'],
    [6017, 'mm:ss.hh', 'ovl', '00:00.00'],
    [59999, 'mm:ss.hh', 'ovl', '00:00.00'],
    [600000, 'mm:ss.hh', 'ovl', '00:00.00'],
    [-5, 'mm:ss.hh', 'ovl', '00:00.00'],
    [0, 'mm:ss.hh', 'sfc', '    0.00'],
    [17, 'mm:ss.hh', 'sfc', '    0.17'],
    [999, 'mm:ss.hh', 'sfc', '    9.99'],
    [6017, 'mm:ss.hh', 'sfc', ' 1 00.17'],
    [59999, 'mm:ss.hh', 'sfc', ' 9 59.99'],
    [600000, 'mm:ss.hh', 'sfc', '    0.00'],
    [-5, 'mm:ss.hh', 'sfc', '    0.00'],
    [0, 'ssss.hh', 'run', '   0.0 '],
    [17, 'ssss.hh', 'run', '   0.1 '],
    [999, 'ssss.hh', 'run', '   9.9 '],
    [6017, 'ssss.hh', 'run', '  60.1 '],
    [59999, 'ssss.hh', 'run', ' 599.9 '],
    [600000, 'ssss.hh', 'run', '6000.0 '],
    [-5, 'ssss.hh', 'run', '   0.0 '],
    [0, 'ssss.hh', 'fin', '   0.00'],
    [17, 'ssss.hh', 'fin', '   0.17'],
    [999, 'ssss.hh', 'fin', '   9.99'],
    [6017, 'ssss.hh', 'fin', '  60.17'],
    [59999, 'ssss.hh', 'fin', ' 599.99'],
    [600000, 'ssss.hh', 'fin', '6000.00'],
    [-5, 'ssss.hh', 'fin', '   0.00'],
];

test("the page shows the digits the program's display shows", () => {
  for (const [t, format, phase, digits] of DISPLAY)
    assert.equal(shownDigits(t, format, phase), digits, `${t} ${format} ${phase}`);
});

test("a time in a list reads like the program's result texts", () => {
  assert.equal(plainTime(204, 'mm:ss.hh'), '2.04');
  assert.equal(plainTime(6543, 'mm:ss.hh'), '1:05.43');
  assert.equal(plainTime(6543, 'ssss.hh'), '65.43');
  assert.equal(plainTime(-5, 'mm:ss.hh'), '-0.05');
});

test('while the run goes on the page counts on by its own clock, at most a second past the message', () => {
  const clock = new RunClock();
  clock.update({ phase: 'run', runTime: 1000 }, 0);
  assert.equal(clock.runTime(0), 1000);
  assert.equal(clock.runTime(250), 1025);
  assert.equal(clock.runTime(990), 1099);
  assert.equal(clock.runTime(5000), 1100, 'no message for long: it stops a second on');
});

test('a late message never turns the shown time back; the clock waits until the message catches up', () => {
  const clock = new RunClock();
  clock.update({ phase: 'run', runTime: 1000 }, 0);
  assert.equal(clock.runTime(300), 1030);
  // The next message was on its way for a while: it is behind what the page showed.
  clock.update({ phase: 'run', runTime: 1010 }, 310);
  const shown = [310, 320, 400, 500, 600].map((now) => clock.runTime(now));
  assert.deepEqual(shown, [1030, 1030, 1030, 1030, 1039]);
  for (let i = 1; i < shown.length; i++) assert.ok(shown[i] >= shown[i - 1]);
});

test("a new run or a stop takes the message's time as it is", () => {
  const clock = new RunClock();
  clock.update({ phase: 'run', runTime: 5000 }, 0);
  clock.runTime(500);
  clock.update({ phase: 'fin', runTime: 4990 }, 510);
  assert.equal(clock.running, false);
  clock.update({ phase: 'run', runTime: 0 }, 600);
  assert.equal(clock.runTime(600), 0, 'a new run starts from its own time');
});
