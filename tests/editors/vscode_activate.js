// Activates editors/vscode/extension.js against stand-ins for `vscode` and
// `vscode-languageclient/node` (neither is installed here) and checks what a
// user's settings make of the server: its command line, the documents it
// serves, a restart when a setting changes, a message when the program
// cannot start, and a stop on deactivate.
// Usage: node vscode_activate.js <editors/vscode>
'use strict';

const assert = require('assert');
const Module = require('module');
const path = require('path');

const settings = {};
const clients = [];
const errors = [];
let configurationListener;
let failStart = false;

class LanguageClient {
  constructor(id, name, server, options) {
    Object.assign(this, { id, name, server, options, started: false, stopped: false });
    clients.push(this);
  }
  async start() {
    if (failStart) throw new Error('spawn ' + this.server.command + ' ENOENT');
    this.started = true;
  }
  async stop() { this.stopped = true; }
}

const vscode = {
  workspace: {
    getConfiguration: (section) => {
      assert.strictEqual(section, 'wexhost');
      return { get: (key) => settings[key] };
    },
    onDidChangeConfiguration: (listener) => {
      configurationListener = listener;
      return { dispose() {} };
    },
  },
  window: { showErrorMessage: (message) => errors.push(message) },
};

const load = Module._load;
Module._load = function (request, ...rest) {
  if (request === 'vscode') return vscode;
  if (request === 'vscode-languageclient/node') return { LanguageClient };
  return load.call(this, request, ...rest);
};

const extension = require(path.resolve(process.argv[2], 'extension.js'));

(async () => {
  const context = { subscriptions: [] };

  // No settings: `wexhost lsp` from the PATH.
  await extension.activate(context);
  assert.strictEqual(clients.length, 1);
  assert.deepStrictEqual(clients[0].server, { command: 'wexhost', args: ['lsp'] });
  assert.ok(clients[0].started);
  const selector = clients[0].options.documentSelector;
  for (const id of ['objectpascal', 'pascal'])
    assert.ok(selector.some((filter) => filter.language === id), 'no selector for ' + id);
  assert.ok(selector.some((filter) => /\{.*pas.*PAS.*\}/.test(filter.pattern || '')), 'no pattern for the suffixes');

  // A changed setting restarts the server with it; another section's does not.
  settings.path = '/opt/wex/bin/wexhost';
  settings.args = ['--package', '/tmp/libMine.so'];
  await configurationListener({ affectsConfiguration: (section) => section === 'editor' });
  assert.strictEqual(clients.length, 1);
  await configurationListener({ affectsConfiguration: (section) => section === 'wexhost' });
  assert.strictEqual(clients.length, 2);
  assert.ok(clients[0].stopped);
  assert.deepStrictEqual(clients[1].server,
                         { command: '/opt/wex/bin/wexhost', args: ['lsp', '--package', '/tmp/libMine.so'] });

  // A program that cannot start is reported, naming the setting to fix.
  failStart = true;
  settings.path = 'nowhere-wexhost';
  await configurationListener({ affectsConfiguration: () => true });
  assert.strictEqual(errors.length, 1);
  assert.match(errors[0], /nowhere-wexhost lsp/);
  assert.match(errors[0], /wexhost\.path/);
  await extension.deactivate();

  // Deactivate stops the running server once.
  failStart = false;
  await configurationListener({ affectsConfiguration: () => true });
  const last = clients[clients.length - 1];
  await extension.deactivate();
  assert.ok(last.stopped);
  console.log('extension.js: activation, restart, start failure and deactivate behave');
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
