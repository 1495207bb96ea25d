// Starts `wexhost lsp` as the language server of Object Pascal units. The
// client library does the protocol; this file only says which program to run
// and which documents it serves.
'use strict';

const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

// Both language ids: another Pascal extension may own the files under
// `pascal` (or under ours), and the patterns catch a unit whatever id won.
const documentSelector = [
  { scheme: 'file', language: 'objectpascal' },
  { scheme: 'file', language: 'pascal' },
  { scheme: 'file', pattern: '**/*.{pas,pp,dpr,lpr,inc,PAS,PP,DPR,LPR,INC}' },
];

let client;

/** The server's command line from the settings: wexhost.path, then `lsp` and wexhost.args. */
function serverOptions() {
  const config = vscode.workspace.getConfiguration('wexhost');
  const command = config.get('path') || 'wexhost';
  const extra = config.get('args');
  return { command, args: ['lsp', ...(Array.isArray(extra) ? extra.map(String) : [])] };
}

async function start() {
  const server = serverOptions();
  client = new LanguageClient('wexhost', 'wexhost lsp', server, { documentSelector });
  try {
    await client.start();
  } catch (error) {
    client = undefined;
    vscode.window.showErrorMessage(
      `Cannot start "${server.command} ${server.args.join(' ')}": ${error && error.message ? error.message : error}. ` +
        'Set wexhost.path to the full path of wexhost.');
  }
}

async function stop() {
  const running = client;
  client = undefined;
  if (running) await running.stop();
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration('wexhost')) return;
      await stop();
      await start();
    }));
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
