// Answers the Brenlux app through its native-messaging host: lists the tabs of the normal
// windows, selects one, and reads the front tab. Windows and tabs are numbered from 1 in the
// order the browser gives them. The open port to the host keeps this background alive.

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "com.dorvalmenkite.brenlux";
const RETRY_MS = 5000;

// What one message may hold. The host and the app drop a message above 1 MiB
// (kMaxExtensionMessageBytes in src/platform/socket/ExtensionMessageLimit.h); the extension keeps
// each message below MESSAGE_BUDGET, counted as the browser may write it out at worst. A page's
// address or title above its limit is cut. A tab list longer than one message goes in parts, each
// a message of its own, at most MAX_PARTS of them (kMaxExtensionAnswerParts in
// src/tabs/ExtensionBrowserTabs.h, as many as the app joins); a list longer still ends early.
const MESSAGE_BUDGET = 768 * 1024;
const MAX_PARTS = 32;
const MAX_URL_CHARS = 8192;
const MAX_TITLE_CHARS = 1024;

function cut(text, limit) {
  const value = typeof text === "string" ? text : "";
  if (value.length <= limit) {
    return value;
  }
  // Not in the middle of a character that takes two code units.
  const end = /[\uD800-\uDBFF]/.test(value[limit - 1]) ? limit - 1 : limit;
  return value.slice(0, end);
}

const tabURL = (tab) => cut(tab.url, MAX_URL_CHARS);
const tabTitle = (tab) => cut(tab.title, MAX_TITLE_CHARS);

// The most bytes a text can take in a JSON message: escaped characters take six, the rest up to
// three per code unit of UTF-16.
function jsonBytes(text) {
  let bytes = 2;
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code < 0x20 || code === 0x7f || code === 0x3c || code === 0x3e || code === 0x26
        || (code >= 0xd800 && code <= 0xdfff) || code === 0x2028 || code === 0x2029) {
      bytes += 6;
    } else if (code === 0x22 || code === 0x5c) {
      bytes += 2;
    } else {
      bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
    }
  }
  return bytes;
}

// Room for the braces, the keys and the numbers of one tab in a list.
const TAB_ENTRY_BYTES = 64;
// Room for a message's own keys and numbers: its id and, in a part, the part's number and count.
const MESSAGE_ENVELOPE_BYTES = 128;

let port = null;

async function normalWindows() {
  return api.windows.getAll({ populate: true, windowTypes: ["normal"] });
}

// The tabs in window order, split into parts that each fit in one message.
async function listTabParts() {
  const windows = await normalWindows();
  const parts = [[]];
  let bytes = MESSAGE_ENVELOPE_BYTES;
  for (const [w, window] of windows.entries()) {
    for (const [t, tab] of (window.tabs ?? []).entries()) {
      const entry = { window: w + 1, tab: t + 1, title: tabTitle(tab), url: tabURL(tab) };
      const entryBytes = TAB_ENTRY_BYTES + jsonBytes(entry.title) + jsonBytes(entry.url);
      if (bytes + entryBytes > MESSAGE_BUDGET) {
        if (parts.length === MAX_PARTS) {
          return parts;
        }
        parts.push([]);
        bytes = MESSAGE_ENVELOPE_BYTES;
      }
      bytes += entryBytes;
      parts[parts.length - 1].push(entry);
    }
  }
  return parts;
}

// The messages of a tab list: one that holds the whole list, as before parts existed, or each
// part with its number (from 1) and the count of parts, in order.
async function listAnswers() {
  const parts = await listTabParts();
  if (parts.length === 1) {
    return [{ tabs: parts[0] }];
  }
  return parts.map((tabs, index) => ({ tabs, part: index + 1, parts: parts.length }));
}

// Selects tab `index` of window `windowNumber` only while it still shows `url` (as listed, so cut).
async function selectTab(windowNumber, index, url) {
  const windows = await normalWindows();
  if (windows.length < windowNumber) {
    return false;
  }
  const window = windows[windowNumber - 1];
  const tabs = window.tabs ?? [];
  if (tabs.length < index || tabURL(tabs[index - 1]) !== url) {
    return false;
  }
  await api.tabs.update(tabs[index - 1].id, { active: true });
  await api.windows.update(window.id, { focused: true });
  return true;
}

async function frontTab() {
  let window;
  try {
    window = await api.windows.getLastFocused({ populate: true, windowTypes: ["normal"] });
  } catch {
    return null;
  }
  const tab = (window?.tabs ?? []).find((candidate) => candidate.active);
  return tab ? { title: tabTitle(tab), url: tabURL(tab) } : null;
}

function isCount(value) {
  return Number.isInteger(value) && value >= 1;
}

// The messages that answer a request, in order.
async function answers(request) {
  switch (request.op) {
    case "list":
      return listAnswers();
    case "select":
      if (!isCount(request.window) || !isCount(request.tab) || typeof request.url !== "string") {
        return [{ selected: false }];
      }
      return [{ selected: await selectTab(request.window, request.tab, request.url) }];
    case "front":
      return [{ front: await frontTab() }];
    default:
      return [{ error: "unknown request" }];
  }
}

let retry = null;

// Opens the port to the host unless it is open; a lost port is opened again after a pause, by one
// timer however many events asked for it.
function connect() {
  if (port) {
    return;
  }
  if (retry !== null) {
    clearTimeout(retry);
    retry = null;
  }
  const channel = api.runtime.connectNative(HOST);
  port = channel;
  channel.onMessage.addListener(async (request) => {
    if (typeof request !== "object" || request === null || !Number.isInteger(request.id)) {
      return; // keep-alives and anything else without a request id
    }
    let replies;
    try {
      replies = await answers(request);
    } catch {
      replies = [{ error: "failed" }];
    }
    // The answer goes back on the port that asked, unless that one has closed meanwhile.
    for (const reply of replies) {
      if (port !== channel) {
        return;
      }
      channel.postMessage({ id: request.id, ...reply });
    }
  });
  channel.onDisconnect.addListener(() => {
    void api.runtime.lastError; // read, so that a host that is missing or gone is not reported as unchecked
    if (port !== channel) {
      return;
    }
    port = null;
    if (retry === null) {
      retry = setTimeout(() => {
        retry = null;
        connect();
      }, RETRY_MS);
    }
  });
  channel.postMessage({ hello: { version: 1 } });
}

api.runtime.onStartup.addListener(connect);
api.runtime.onInstalled.addListener(connect);
connect();
