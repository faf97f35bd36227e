// Today's results, newest first, from /api/results; read again whenever the live connection reports
// a result or comes back.
(function (root) {
  'use strict';
  const QRT = root.QRT;
  const doc = root.document;
  const page = doc.getElementById('page');
  let loading = false;
  let again = false;

  function cell(text, className) {
    const td = doc.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    return td;
  }

  function render(data) {
    const rows = doc.getElementById('rows');
    rows.textContent = '';
    for (const r of data.results) {
      const tr = doc.createElement('tr');
      const clock = r.at.length >= 19 ? r.at.substring(11, 19) : r.at;
      const extras = [];
      if (r.speed) extras.push(r.speed.text);
      if (r.points) extras.push('Punkte ' + r.points.text);
      const splits = r.splitTexts.map((t, i) => (i + 1) + ': ' + t).join('   ');
      tr.append(cell(clock, 'num'), cell(r.text || '–'), cell(r.endTimeText, 'num result'),
        cell(splits + (extras.length ? (splits ? '   ' : '') + extras.join('   ') : ''), 'splits'));
      if (!r.saved) tr.className = 'unsaved';
      rows.appendChild(tr);
    }
    doc.getElementById('list').hidden = data.results.length === 0;
    doc.getElementById('empty').hidden = data.results.length !== 0;
    page.dataset.count = String(data.results.length);
  }

  function load() {
    if (loading) {
      again = true;
      return;
    }
    loading = true;
    QRT.fetchJson('/api/results').then(render).catch(() => {}).finally(() => {
      loading = false;
      if (again) {
        again = false;
        load();
      }
    });
  }

  QRT.connect({
    message(msg) {
      if (msg.type === 'snapshot' || msg.type === 'result') load();
    },
    online(on) {
      page.dataset.connected = on ? 'true' : 'false';
      doc.getElementById('offline').hidden = on;
    },
  });
})(this);
