// The browser extension's background script in a fake browser: the tab list it sends the app for
// a list request, message by message, as the native-messaging host would receive it.
// Run with: node --test tests/tabs/extension/background.test.mjs (ctest: tabs_extension_script_tests)

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const here = dirname(fileURLToPath(import.meta.url));
const script = readFileSync(join(here, "../../../tools/browser-extension/background.js"), "utf8");

// What the app and its host take in one message.
const MAX_MESSAGE_BYTES = 1024 * 1024;
// As many parts as the app joins (kMaxExtensionAnswerParts).
const MAX_PARTS = 32;

const listener = () => {
  const listeners = [];
  return { listeners, addListener: (f) => listeners.push(f) };
};

// Starts the background script over `windows` (lists of { title, url }); answers the messages it
// posts for one request.
function browserWith(windows) {
  const posted = [];
  const port = { onMessage: listener(), onDisconnect: listener(), postMessage: (m) => posted.push(JSON.parse(JSON.stringify(m))) };
  const chrome = {
    runtime: { connectNative: () => port, onStartup: listener(), onInstalled: listener(), lastError: undefined },
    windows: {
      getAll: async () => windows.map((tabs, w) => ({ id: w + 1, tabs: tabs.map((tab, t) => ({ id: w * 100000 + t, ...tab })) })),
      getLastFocused: async () => ({ tabs: [] }),
      update: async () => {},
    },
    tabs: { update: async () => {} },
  };
  vm.runInNewContext(script, { chrome, setTimeout, clearTimeout });
  return {
    async ask(request) {
      const before = posted.length;
      await Promise.all(port.onMessage.listeners.map((f) => f(request)));
      return posted.slice(before).filter((m) => m.id === request.id);
    },
  };
}

// The bytes of a message as the browser writes it out at worst: UTF-8, with "<", ">" and "&"
// escaped.
function worstBytes(message) {
  const text = JSON.stringify(message).replace(/[<>&\u2028\u2029]/g, "\\u0000");
  return Buffer.byteLength(text, "utf8");
}

function tabs(count, make) {
  return Array.from({ length: count }, (_, i) => make(i));
}

const rows = [
  {
    name: "6,000 tabs with 180-character addresses",
    windows: [tabs(4000, (i) => ({ title: `Tab ${i}`, url: `https://example.com/${String(i).padStart(160, "x")}` })),
      tabs(2000, (i) => ({ title: `Other ${i}`, url: `https://example.org/${String(i).padStart(160, "y")}` }))],
    listed: 6000,
  },
  {
    name: "tabs whose text the browser escapes",
    windows: [tabs(3000, (i) => ({ title: "<&>".repeat(300) + i, url: "https://example.com/?q=" + "<>\u2028é".repeat(100) + i }))],
    listed: 3000,
  },
  {
    name: "more tabs than the parts hold",
    windows: [tabs(4000, (i) => ({ title: `Long ${i}`, url: "https://example.com/" + "z".repeat(9000) }))],
    listed: null,
  },
];

for (const row of rows) {
  test(`a long tab list comes in parts under the message cap: ${row.name}`, async () => {
    const browser = browserWith(row.windows);
    const messages = await browser.ask({ id: 7, op: "list" });
    assert.ok(messages.length > 1, `${messages.length} message(s)`);
    assert.ok(messages.length <= MAX_PARTS);
    const listed = [];
    messages.forEach((message, index) => {
      assert.ok(worstBytes(message) < MAX_MESSAGE_BYTES, `part ${index + 1}: ${worstBytes(message)} bytes`);
      assert.equal(message.part, index + 1);
      assert.equal(message.parts, messages.length);
      listed.push(...message.tabs);
    });
    const expected = row.windows.flatMap((list, w) => list.map((tab, t) => ({ window: w + 1, tab: t + 1 })));
    if (row.listed !== null) {
      assert.equal(listed.length, row.listed);
      assert.deepEqual(listed.map(({ window, tab }) => ({ window, tab })), expected);
      assert.equal(listed.at(-1).title, row.windows.at(-1).at(-1).title);
    } else {
      // Cut at the last part, in order.
      assert.equal(messages.length, MAX_PARTS);
      assert.deepEqual(listed.map(({ window, tab }) => ({ window, tab })), expected.slice(0, listed.length));
      assert.ok(listed.length < expected.length);
    }
  });
}

test("a short tab list is one message without parts, as before", async () => {
  const browser = browserWith([[{ title: "One", url: "https://one.example/" }], [{ title: "Two", url: "https://two.example/" }]]);
  const messages = await browser.ask({ id: 3, op: "list" });
  assert.deepEqual(messages, [{
    id: 3,
    tabs: [{ window: 1, tab: 1, title: "One", url: "https://one.example/" },
      { window: 2, tab: 1, title: "Two", url: "https://two.example/" }],
  }]);
  assert.deepEqual(await browser.ask({ id: 4, op: "nothing" }), [{ id: 4, error: "unknown request" }]);
});
