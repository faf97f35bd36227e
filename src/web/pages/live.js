// The live connection of every page: the WebSocket /api/live with the page's access token, a
// watchdog that calls the connection lost when nothing arrived for five seconds (the server sends a
// keep-alive every two), and reconnecting for ever, waiting longer each time up to five seconds,
// with jitter so a room full of phones does not knock all at once. The first message after a
// reconnect is a full snapshot, so the page misses nothing.
(function (root) {
  'use strict';

  const SILENCE_MS = 5000;
  const FIRST_RETRY_MS = 250;
  const LONGEST_RETRY_MS = 5000;

  function tokenQuery() {
    const token = new URLSearchParams(root.location.search).get('token');
    return token ? '?token=' + encodeURIComponent(token) : '';
  }

  // handlers: message(msg) for every message, online(bool) when the connection is up or lost.
  function connect(handlers) {
    const url = (root.location.protocol === 'https:' ? 'wss://' : 'ws://') + root.location.host +
      '/api/live' + tokenQuery();
    let socket = null;
    let attempts = 0;
    let lastHeard = 0;
    let online = null; // not known until the first connection succeeds or fails
    let retry = null;

    function setOnline(on) {
      if (on === online) return;
      online = on;
      handlers.online(on);
    }

    function schedule() {
      if (retry !== null) return;
      const longest = Math.min(LONGEST_RETRY_MS, FIRST_RETRY_MS * Math.pow(2, attempts));
      attempts++;
      // Full jitter over the upper half: never at once, never longer than the longest wait.
      const wait = longest / 2 + Math.random() * longest / 2;
      retry = root.setTimeout(() => {
        retry = null;
        open();
      }, wait);
    }

    function open() {
      lastHeard = Date.now();
      try {
        socket = new WebSocket(url);
      } catch (e) {
        schedule();
        return;
      }
      const mine = socket;
      mine.onmessage = (event) => {
        if (mine !== socket) return;
        lastHeard = Date.now();
        let msg;
        try {
          msg = JSON.parse(event.data);
        } catch (e) {
          return;
        }
        if (msg.type === 'snapshot') {
          attempts = 0;
          setOnline(true);
        }
        handlers.message(msg);
      };
      mine.onclose = () => {
        if (mine !== socket) return;
        socket = null;
        setOnline(false);
        schedule();
      };
      mine.onerror = () => {};
    }

    root.setInterval(() => {
      if (socket && Date.now() - lastHeard > SILENCE_MS) {
        // Silent for too long: whatever the socket thinks, the connection is gone.
        const dead = socket;
        socket = null;
        dead.onclose = null;
        dead.close();
        setOnline(false);
        schedule();
      }
    }, 500);

    open();
  }

  // JSON of the server with the page's token.
  function fetchJson(path) {
    return root.fetch(path + tokenQuery(), { cache: 'no-store' }).then((r) => {
      if (!r.ok) throw new Error(String(r.status));
      return r.json();
    });
  }

  root.QRT = Object.assign(root.QRT || {}, { connect, fetchJson });
})(this);
