// The pages' live connection without a browser: live.js runs in a sandbox with a fake clock and a
// fake WebSocket, so silence, loss and the waits between reconnects are stepped by hand.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '../../src/web/pages/live.js'), 'utf8');

// A page: its own clock, timers and sockets; `random` stands in for Math.random.
function page(search = '', random = () => 0.5) {
  let now = 1000;
  let nextId = 1;
  const timers = new Map();
  const sockets = [];
  class FakeSocket {
    constructor(url) {
      this.url = url;
      this.closed = false;
      sockets.push(this);
    }
    close() {
      this.closed = true;
    }
    // The server's side.
    send(msg) {
      this.onmessage({ data: JSON.stringify(msg) });
    }
    drop() {
      this.closed = true;
      this.onclose();
    }
  }
  const addTimer = (fn, ms, repeat) => {
    const id = nextId++;
    timers.set(id, { fn, at: now + ms, every: repeat ? ms : 0 });
    return id;
  };
  const math = Object.create(Math);
  math.random = random;
  const sandbox = {
    location: { protocol: 'http:', host: '192.168.1.20:7010', search },
    URLSearchParams,
    JSON,
    Math: math,
    Date: { now: () => now },
    WebSocket: FakeSocket,
    setTimeout: (fn, ms) => addTimer(fn, ms, false),
    setInterval: (fn, ms) => addTimer(fn, ms, true),
    fetch: () => Promise.reject(new Error('no fetch here')),
  };
  vm.runInNewContext(source, sandbox);
  const events = [];
  sandbox.QRT.connect({ message: (m) => events.push(m.type), online: (on) => events.push(on ? 'online' : 'offline') });
  return {
    sockets,
    events,
    socket: () => sockets[sockets.length - 1],
    // Lets `ms` pass, running every timer that falls due on the way.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let due = null;
        for (const [id, t] of timers) if (t.at <= end && (!due || t.at < due[1].at)) due = [id, t];
        if (!due) break;
        const [id, t] = due;
        now = t.at;
        if (t.every) t.at += t.every;
        else timers.delete(id);
        t.fn();
      }
      now = end;
    },
    // How long until a new socket is opened.
    untilReconnect(limit = 60000) {
      const before = sockets.length;
      const start = now;
      while (sockets.length === before && now - start < limit) this.advance(10);
      return now - start;
    },
  };
}

test('the socket carries the page\'s token, and the snapshot brings the page online', () => {
  const p = page('?token=0123456789abcdef0123456789abcdef');
  assert.equal(p.socket().url, 'ws://192.168.1.20:7010/api/live?token=0123456789abcdef0123456789abcdef');
  p.socket().send({ type: 'snapshot' });
  p.socket().send({ type: 'time' });
  assert.deepEqual(p.events, ['online', 'snapshot', 'time']);
});

test('five seconds of silence count as a lost connection, keep-alives do not', () => {
  const p = page();
  p.socket().send({ type: 'snapshot' });
  for (let i = 0; i < 5; i++) {
    p.advance(2000);
    p.socket().send({ type: 'alive' });
  }
  assert.ok(!p.events.includes('offline'), 'a keep-alive every two seconds holds the connection');
  p.advance(4900);
  assert.ok(!p.events.includes('offline'));
  p.advance(700);
  assert.equal(p.events[p.events.length - 1], 'offline');
  assert.ok(p.sockets[0].closed, 'the silent socket is given up');
  p.untilReconnect();
  assert.equal(p.sockets.length, 2, 'and a new one opened');
});

test('it reconnects for ever, waiting longer each time up to five seconds, with jitter', () => {
  for (const [random, lowest] of [[0, true], [0.999, false]]) {
    const p = page('', () => random);
    p.socket().drop();
    const waits = [];
    for (let i = 0; i < 12; i++) {
      waits.push(p.untilReconnect());
      p.socket().drop();
    }
    for (let i = 1; i < waits.length; i++) assert.ok(waits[i] >= waits[i - 1] - 10, `waits grow: ${waits}`);
    assert.ok(waits[0] <= 260, `the first wait is short: ${waits}`);
    assert.ok(Math.max(...waits) <= 5010, `never longer than five seconds: ${waits}`);
    // Jitter: the same attempt waits between half and all of its longest wait.
    if (lowest) assert.ok(waits[waits.length - 1] >= 2490 && waits[waits.length - 1] <= 2510, `${waits}`);
    else assert.ok(waits[waits.length - 1] >= 4990, `${waits}`);
  }
});

test('after a reconnect the first message is the snapshot, and the waits start short again', () => {
  const p = page();
  p.socket().drop();
  for (let i = 0; i < 6; i++) {
    p.untilReconnect();
    p.socket().drop();
  }
  p.untilReconnect();
  p.socket().send({ type: 'snapshot' });
  assert.deepEqual(p.events.slice(-2), ['online', 'snapshot']);
  p.socket().drop();
  assert.ok(p.untilReconnect() <= 260, 'back to the first wait');
});
