// Drives a preview page in headless Chromium through the DevTools protocol (over a pipe, so no
// port is opened): waits until the page has settled, presses a choice, clicks "Save video" and
// takes the download. --before runs a script ahead of the page's own, to take a browser's
// encoders away. Prints what it saw as JSON:
//   {whileWorking: {disabled, progressShown}, outcome, note, enabledAfter, suggestedFilename, file}
//   node click_save_video.js CHROMIUM PAGE_URL DOWNLOAD_DIR [--choose NAME] [--before SCRIPT]
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [chromium, pageUrl, downloadDir, ...options] = process.argv.slice(2);
const option = (name) => {
  const at = options.indexOf(name);
  return at >= 0 ? options[at + 1] : undefined;
};
const choice = option('--choose');
const before = option('--before');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lqx-save-video-'));
const browser = spawn(chromium, [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--force-device-scale-factor=1',
  `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
// The browser's complaints about the system bus, which a container lacks, say nothing.
browser.stderr.on('data', (data) => {
  const lines = String(data).split('\n').filter((line) => line !== '' && !/dbus/.test(line));
  browserLog = [...browserLog.split('\n'), ...lines].slice(-20).join('\n');
});

// Messages are JSON, each ended by a NUL byte.
let nextId = 1;
const pending = new Map();
const listeners = [];
let received = '';
browser.stdio[4].on('data', (data) => {
  received += data.toString('utf8');
  let end;
  while ((end = received.indexOf('\0')) >= 0) {
    const message = JSON.parse(received.slice(0, end));
    received = received.slice(end + 1);
    if (message.id !== undefined && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${message.error.data || ''})`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of listeners) listener(message);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}
function nextEvent(method) {
  return new Promise((resolve) => {
    const listener = (message) => {
      if (message.method !== method) return;
      listeners.splice(listeners.indexOf(listener), 1);
      resolve(message.params);
    };
    listeners.push(listener);
  });
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  await send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: downloadDir, eventsEnabled: true });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true, userGesture: true }, sessionId);
    if (exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(exceptionDetails)}`);
    return result.value;
  };
  const until = async (expression, what, seconds = 60) => {
    for (let waited = 0; waited < seconds * 10; waited++) {
      const value = await evaluate(expression);
      if (value) return value;
      await sleep(100);
    }
    throw new Error(`waited ${seconds} s for ${what}`);
  };
  await send('Page.enable', {}, sessionId);
  if (before) await send('Page.addScriptToEvaluateOnNewDocument', { source: before }, sessionId);
  await send('Page.navigate', { url: pageUrl }, sessionId);
  // Settled: every picture loaded or failed and the sheet drawn.
  await until(`document.documentElement?.dataset.ready === 'yes' &&
    Boolean(document.documentElement.dataset.sheet)`, 'the page to settle');
  if (choice) {
    const pressed = await evaluate(`(() => {
      const button = [...document.querySelectorAll('#selections button')]
        .find((b) => b.querySelector('.name').textContent === ${JSON.stringify(choice)});
      if (!button) return false;
      button.click();
      return button.getAttribute('aria-pressed') === 'true';
    })()`);
    if (!pressed) throw new Error(`no button chooses ${choice}`);
  }
  // Listened for before the click: a small file is downloaded before the page says it is saved.
  const began = nextEvent('Browser.downloadWillBegin');
  const ended = new Map();
  listeners.push((message) => {
    if (message.method === 'Browser.downloadProgress' && message.params.state !== 'inProgress') {
      ended.set(message.params.guid, message.params.state);
    }
  });
  // The click's own handler disables the button and shows the bar before it waits for anything.
  const whileWorking = await evaluate(`(() => {
    const button = document.getElementById('save-video');
    button.click();
    const progressShown = !document.getElementById('save-progress').hidden;
    return { disabled: button.disabled, progressShown };
  })()`);
  const outcome = await until(`(() => {
    const outcome = document.documentElement.dataset.saveVideo;
    return outcome && outcome !== 'working' ? outcome : '';
  })()`, 'the video', 120);
  const report = {
    whileWorking,
    outcome,
    note: await evaluate("document.getElementById('save-note').textContent"),
    enabledAfter: await evaluate("!document.getElementById('save-video').disabled"),
  };
  if (outcome === 'saved') {
    const { guid, suggestedFilename } = await began;
    for (let waited = 0; !ended.has(guid); waited++) {
      if (waited > 600) throw new Error('the download did not end');
      await sleep(100);
    }
    if (ended.get(guid) !== 'completed') throw new Error(`the download ended ${ended.get(guid)}`);
    report.suggestedFilename = suggestedFilename;
    report.file = path.join(downloadDir, guid);
  }
  return report;
}

const deadline = setTimeout(() => {
  console.error('gave up after 240 s');
  process.exit(1);
}, 240000);
main().then((report) => {
  console.log(JSON.stringify(report));
  process.exitCode = 0;
}, (error) => {
  console.error(`${error.message}\n${browserLog}`);
  process.exitCode = 1;
}).finally(() => {
  clearTimeout(deadline);
  browser.kill();
  browser.on('exit', () => fs.rmSync(profile, { recursive: true, force: true }));
});
