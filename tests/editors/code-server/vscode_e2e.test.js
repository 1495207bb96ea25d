// The VS Code extension in a real VS Code (code-server) in a real browser
// (Chromium, driven by playwright-core): the .vsix is installed as a user
// installs it, a copy of examples/Stacks.pas is opened, and what the user
// sees and saves is compared with `wexhost run` of the same command.
//
// Environment (set by run.sh): WEX_VSIX, WEX_WEXHOST, WEX_CODE_SERVER (the
// folder of code-server's package), WEX_SOURCE (the tree), WEX_CHROMIUM
// (optional; `chromium` on the PATH otherwise).
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const env = (name) => {
  const value = process.env[name];
  assert.ok(value, name + ' is not set');
  return value;
};

const vsix = env('WEX_VSIX');
const wexhost = env('WEX_WEXHOST');
const codeServer = path.join(env('WEX_CODE_SERVER'), 'out', 'node', 'entry.js');
const unitSource = path.join(env('WEX_SOURCE'), 'examples', 'Stacks.pas');

/** Waits until check() returns something truthy, or fails with what() after timeout ms. */
async function until(check, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** The line (from 1) of the first line of text that contains needle. */
function lineOf(text, needle) {
  const at = text.indexOf(needle);
  assert.notStrictEqual(at, -1, needle + ' is not in the unit');
  return text.slice(0, at).split('\n').length;
}

// Bounded, so that a window that never shows fails instead of hanging CI.
describe('the extension in code-server', { timeout: 240000 }, () => {
  let work;
  let server;
  let browser;
  let page;
  let unit;
  let original;
  const registry = () => path.join(work, 'registry.ini');
  const childEnv = () => ({ ...process.env, HOME: path.join(work, 'home'), XDG_CONFIG_HOME: path.join(work, 'home', '.config'),
                            XDG_DATA_HOME: path.join(work, 'home', '.local', 'share'), WEX_REGISTRY: registry() });

  before(async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'wex-code-server-'));
    const project = path.join(work, 'project');
    const userData = path.join(work, 'data');
    const extensions = path.join(work, 'extensions');
    fs.mkdirSync(path.join(userData, 'User'), { recursive: true });
    fs.mkdirSync(project);
    unit = path.join(project, 'Stacks.pas');
    fs.copyFileSync(unitSource, unit);
    original = fs.readFileSync(unit);
    // The same unit under an upper-case name, there from the start: Quick
    // Open may not list a file made after its first search.
    fs.copyFileSync(unitSource, path.join(project, 'STACKS.PAS'));
    // The settings a user sets for a wexhost outside the login shell's PATH;
    // the rest keeps the window to the editor and the files untouched by
    // anything but the test's keys.
    fs.writeFileSync(path.join(userData, 'User', 'settings.json'), JSON.stringify({
      'wexhost.path': wexhost,
      'wexhost.args': [],
      'workbench.startupEditor': 'none',
      'workbench.tips.enabled': false,
      'workbench.enableExperiments': false,
      'extensions.ignoreRecommendations': true,
      'extensions.autoCheckUpdates': false,
      'telemetry.telemetryLevel': 'off',
      'security.workspace.trust.enabled': false,
      'files.autoSave': 'off',
      'files.trimTrailingWhitespace': false,
      'files.insertFinalNewline': false,
      'editor.formatOnSave': false,
      'update.mode': 'none',
    }, null, 2));

    const common = ['--user-data-dir', userData, '--extensions-dir', extensions];
    const install = spawnSync(process.execPath, [codeServer, ...common, '--install-extension', vsix],
                              { env: childEnv(), encoding: 'utf8' });
    assert.strictEqual(install.status, 0, install.stdout + install.stderr);
    assert.match(install.stdout, /successfully installed/);

    server = spawn(process.execPath, [codeServer, ...common, '--auth', 'none', '--bind-addr', '127.0.0.1:0',
                                      '--disable-telemetry', '--disable-update-check', '--disable-workspace-trust',
                                      '--disable-getting-started-override', '--ignore-last-opened', project],
                   { env: childEnv(), stdio: ['ignore', 'pipe', 'pipe'] });
    let log = '';
    const port = await new Promise((resolve, reject) => {
      const read = (chunk) => {
        log += chunk;
        const found = /HTTP server listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(log);
        if (found) resolve(found[1]);
      };
      server.stdout.on('data', read);
      server.stderr.on('data', read);
      server.on('exit', (code) => reject(new Error('code-server exited with ' + code + ':\n' + log)));
    });

    browser = await chromium.launch({
      executablePath: process.env.WEX_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
      headless: true,
      // No calls home: this machine's network reaches no outside host.
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
    });
    page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`http://127.0.0.1:${port}/?folder=${encodeURIComponent(project)}`);
    await page.waitForSelector('.monaco-workbench', { timeout: 60000 });

    await quickOpen('Stacks.pas');
    await page.waitForSelector('.monaco-editor .view-lines:has-text("unit Stacks")', { timeout: 20000 });
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.kill('SIGTERM');
    if (work) fs.rmSync(work, { recursive: true, force: true });
  });

  /** Opens a file of the folder with Quick Open, as a user does: its name typed, its row chosen. */
  async function quickOpen(name) {
    await until(async () => {
      await page.keyboard.press('Control+P');
      return page.waitForSelector('.quick-input-widget input', { state: 'visible', timeout: 2000 }).then(() => true, () => false);
    }, 'Quick Open');
    await page.keyboard.type(name);
    // The search tells no case apart: choose the row of exactly this name.
    const rows = '.quick-input-list .monaco-list-row';
    const labels = await until(async () => {
      const found = await page.$$eval(rows, (all) => all.map((row) => row.querySelector('.label-name')?.textContent));
      return found.includes(name) && found;
    }, name + ' in Quick Open');
    for (let i = 0; i < labels.indexOf(name); ++i) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
  }

  /** Runs a command of the command palette by its title. */
  async function palette(title) {
    await page.keyboard.press('F1');
    await page.waitForSelector('.quick-input-widget input', { state: 'visible' });
    await page.keyboard.type(title);
    await page.waitForSelector(`.quick-input-list .monaco-list-row:has-text("${title}")`);
    await page.keyboard.press('Enter');
  }

  /** Puts the cursor at the start of a line (from 1) of the editor. */
  async function goToLine(line) {
    await page.click('.monaco-editor .view-lines');
    await page.keyboard.press('Control+G');
    await page.waitForSelector('.quick-input-widget input', { state: 'visible' });
    await page.keyboard.type(String(line));
    await page.keyboard.press('Enter');
    await page.keyboard.press('Home');
    await page.keyboard.press('Home');
  }

  /** The texts of the Problems panel's rows. */
  async function problems() {
    return page.$$eval('.markers-panel .monaco-list-row', (rows) => rows.map((row) => row.textContent));
  }

  const noBody = (name) => (row) => row.includes(name) && row.includes('is declared but has no body');

  it('shows a warning on each method without a body', async () => {
    await palette('View: Focus Problems');
    const rows = await until(async () => {
      const found = await problems();
      return found.some(noBody('TStack.Pop')) && found;
    }, 'the diagnostic of TStack.Pop in the Problems panel');
    for (const name of ['TStack.Create', 'TStack.Destroy', 'TStack.Push'])
      assert.ok(rows.some(noBody(name)), 'no diagnostic for ' + name + ' in ' + JSON.stringify(rows));
  });

  it('applies Complete Method from the Quick Fix menu as wexhost run does, and undoes it in one step', async () => {
    const line = lineOf(original.toString('utf8'), 'function Pop');
    const expected = execFileSync(wexhost, ['run', unit, '--line', String(line), '--click', 'Class/Complete Method', '--stdout'],
                                  { env: childEnv() });
    assert.notDeepStrictEqual(expected, original);

    await goToLine(line);
    await page.keyboard.press('Control+.');
    const rows = '.action-widget .monaco-list-row';
    await page.waitForSelector(`${rows}:has-text("Complete Method")`, { timeout: 20000 });
    // The menu takes the keyboard: a click is ignored until the mouse has moved.
    const titles = await page.$$eval(rows, (all) => all.map((row) => ({
      text: row.textContent, focused: row.classList.contains('focused'), action: row.classList.contains('action') })));
    const target = titles.findIndex((row) => row.action && row.text.includes('Complete Method'));
    let focused = titles.findIndex((row) => row.focused);
    if (focused < 0) focused = titles.findIndex((row) => row.action);
    for (let i = focused; i < target; ++i) {
      if (titles[i + 1].action) await page.keyboard.press('ArrowDown');
    }
    await page.waitForSelector(`${rows}.focused:has-text("Complete Method")`, { timeout: 5000 });
    await page.keyboard.press('Enter');
    await page.waitForSelector('.monaco-editor .view-lines:has-text("function TStack.Pop: Pointer;")', { timeout: 20000 });
    await page.keyboard.press('Control+S');
    await until(() => fs.readFileSync(unit).equals(expected), 'the saved unit to equal wexhost run --stdout');

    // The fix took its diagnostic away, and only its.
    await until(async () => !(await problems()).some(noBody('TStack.Pop')), 'the diagnostic of TStack.Pop to go');
    assert.ok((await problems()).some(noBody('TStack.Push')));

    await page.click('.monaco-editor .view-lines');
    await page.keyboard.press('Control+Z');
    await page.keyboard.press('Control+S');
    await until(() => fs.readFileSync(unit).equals(original), 'one undo and save to give the original bytes back');
    await until(async () => (await problems()).some(noBody('TStack.Pop')), 'the diagnostic of TStack.Pop to come back');
  });

  it('shows the class and its members in the outline', async () => {
    await palette('Explorer: Focus on Outline View');
    // A row's text is the name, then its detail (the declaration) and the
    // count of its problems.
    const names = ['TStack', 'FItems', 'Create', 'Destroy', 'Pop', 'Push'];
    const rows = await until(async () => {
      const found = await page.$$eval('.outline-pane .monaco-list-row', (all) => all.map((row) => row.textContent));
      return names.every((name) => found.some((row) => row.startsWith(name))) && found;
    }, 'the class and its members in the outline');
    assert.ok(rows[0].startsWith('TStack'), JSON.stringify(rows));
  });

  it('serves a unit whose suffix is in upper case', async () => {
    // With no other editor open, the status bar's language is this unit's.
    await palette('View: Close All Editors');
    await page.waitForSelector('.monaco-editor', { state: 'detached' });
    await quickOpen('STACKS.PAS');
    await page.waitForSelector('.tab.active:has-text("STACKS.PAS")');
    await page.waitForSelector('.statusbar-item:has-text("Object Pascal")', { timeout: 20000 });
    await palette('View: Focus Problems');
    await until(async () => (await problems()).some((row) => row.includes('STACKS.PAS')), 'the diagnostics of STACKS.PAS');
  });
});
