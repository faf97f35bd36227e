// The scoreboard (/) and the streaming overlay (/overlay): the time as the display shows it, running
// smoothly by the page's own clock while the run goes on, the status line, the name text and the
// last result. The two pages differ in their markup and style only.
(function (root) {
  'use strict';
  const QRT = root.QRT;
  const doc = root.document;
  const board = doc.getElementById('board');
  const digitsBox = doc.getElementById('digits');
  const el = (id) => doc.getElementById(id);

  const params = new URLSearchParams(root.location.search);
  if (board.classList.contains('overlay')) {
    const scale = parseFloat(params.get('scale'));
    if (scale > 0 && scale <= 10) doc.documentElement.style.setProperty('--scale', String(scale));
    const layout = params.get('layout');
    board.dataset.layout = ['bar', 'time', 'result'].includes(layout) ? layout : 'bar';
  }

  const clock = new QRT.RunClock();
  let time = null; // the latest "time" message
  let shown = '';

  // Fixed places, like the display: the colon's and the point's places are narrow ("mm:ss.hh" has
  // them at 2 and 5, "ssss.hh" at 4). The scoreboard shows a dark digit as the faint 8 of unlit
  // segments, so the time keeps its place and its width; the overlay leaves out the dark places in
  // front and stays compact.
  const compact = board.classList.contains('overlay');
  function renderDigits(text) {
    if (text === shown) return;
    shown = text;
    const separators = text.length === 8 ? [2, 5] : [4];
    let lead = 0;
    if (compact)
      while (lead < text.length - 1 && (text[lead] === ' ' || separators.includes(lead))) lead++;
    digitsBox.textContent = '';
    Array.from(text).forEach((ch, i) => {
      if (i < lead) return;
      const span = doc.createElement('span');
      const separator = separators.includes(i);
      span.className = separator ? 's' : ch === ' ' ? 'd dark' : 'd';
      span.textContent = ch === ' ' && !separator && !compact ? '8' : ch;
      digitsBox.appendChild(span);
    });
    board.dataset.digits = text;
  }

  function renderTime() {
    if (clock.running) renderDigits(QRT.shownDigits(clock.runTime(performance.now()), time.format, time.phase));
    else renderDigits(time.digits);
  }

  function frame() {
    if (time) renderTime();
    root.requestAnimationFrame(frame);
  }

  function showTime(msg) {
    time = msg;
    clock.update(msg, performance.now());
    board.dataset.phase = msg.phase;
    el('digits').style.color = msg.colour || '';
    el('status').textContent = msg.status;
    el('name').textContent = msg.text.trim();
    // At once, not at the next frame: a page in a background tab gets no frames, and the phase
    // must never be shown with the time of the phase before.
    renderTime();
  }

  function showResult(result) {
    const box = el('result');
    if (!result) {
      box.hidden = true;
      board.dataset.result = '';
      return;
    }
    box.hidden = false;
    el('result-text').textContent = result.text;
    el('result-time').textContent = result.endTimeText;
    const splits = el('result-splits');
    splits.textContent = '';
    result.splitTexts.forEach((text, i) => {
      const li = doc.createElement('li');
      const label = doc.createElement('span');
      label.className = 'label';
      label.textContent = 'ZwZ ' + (i + 1);
      const value = doc.createElement('span');
      value.textContent = text;
      li.append(label, value);
      splits.appendChild(li);
    });
    el('result-speed').textContent = result.speed ? result.speed.text : '';
    el('result-speed').hidden = !result.speed;
    el('result-points').textContent = result.points ? 'Punkte: ' + result.points.text : '';
    el('result-points').hidden = !result.points;
    board.dataset.result = result.endTimeText;
  }

  QRT.connect({
    message(msg) {
      if (msg.type === 'snapshot') {
        showTime(msg.time);
        showResult(msg.result);
      } else if (msg.type === 'time') {
        showTime(msg);
      } else if (msg.type === 'result') {
        showResult(msg);
      }
    },
    online(on) {
      board.classList.toggle('offline', !on);
      board.dataset.connected = on ? 'true' : 'false';
      el('offline').hidden = on;
    },
  });
  root.requestAnimationFrame(frame);
})(this);
