// Answers the Brenlux app through its native-messaging host: lists the tabs of the normal
// windows, selects one, and reads the front tab. Windows and tabs are numbered from 1 in the
// order the browser gives them. The open port to the host keeps this background alive.

const api = globalThis.browser ?? globalThis.chrome;
const HOST = "com.dorvalmenkite.brenlux";
const RETRY_MS = 5000;

let port = null;

async function normalWindows() {
  return api.windows.getAll({ populate: true, windowTypes: ["normal"] });
}

async function listTabs() {
  const windows = await normalWindows();
  const tabs = [];
  windows.forEach((window, w) => {
    (window.tabs ?? []).forEach((tab, t) => {
      tabs.push({ window: w + 1, tab: t + 1, title: tab.title ?? "", url: tab.url ?? "" });
    });
  });
  return tabs;
}

// Selects tab `index` of window `windowNumber` only while it still shows `url`.
async function selectTab(windowNumber, index, url) {
  const windows = await normalWindows();
  if (windows.length < windowNumber) {
    return false;
  }
  const window = windows[windowNumber - 1];
  const tabs = window.tabs ?? [];
  if (tabs.length < index || (tabs[index - 1].url ?? "") !== url) {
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
  return tab ? { title: tab.title ?? "", url: tab.url ?? "" } : null;
}

function isCount(value) {
  return Number.isInteger(value) && value >= 1;
}

async function answer(request) {
  switch (request.op) {
    case "list":
      return { tabs: await listTabs() };
    case "select":
      if (!isCount(request.window) || !isCount(request.tab) || typeof request.url !== "string") {
        return { selected: false };
      }
      return { selected: await selectTab(request.window, request.tab, request.url) };
    case "front":
      return { front: await frontTab() };
    default:
      return { error: "unknown request" };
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
    let reply;
    try {
      reply = await answer(request);
    } catch {
      reply = { error: "failed" };
    }
    // The answer goes back on the port that asked, unless that one has closed meanwhile.
    if (port === channel) {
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
