// A session with `scenario_builder lsp` as an editor holds one: the real program (SB_PROGRAM,
// set by CTest) through pipes, spoken to with the protocol client library that VS Code's own
// client is built on, and every diagnostics publication kept.
import { spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  createProtocolConnection,
  StreamMessageReader,
  StreamMessageWriter,
  InitializeRequest,
  InitializedNotification,
  DidOpenTextDocumentNotification,
  PublishDiagnosticsNotification,
  ShutdownRequest,
  ExitNotification,
} from 'vscode-languageserver-protocol/node.js';

export const program = process.env.SB_PROGRAM;

// A fresh folder for a test's files.
export const scratch = () => mkdtempSync(join(tmpdir(), 'sb-lsp-'));
export const uriOf = (path) => pathToFileURL(path).href;

// Starts the server (SB_PROGRAM, or `executable`); with `addressLimitKiB`, under that limit of
// its address space (through the shell's ulimit). A server still running after `watchdogMs` is
// ended.
export function start({ addressLimitKiB, executable = program, watchdogMs = 30000 } = {}) {
  if (!executable) throw new Error('SB_PROGRAM names the scenario_builder to test');
  const child = addressLimitKiB
    ? spawn('sh', ['-c', `ulimit -v ${addressLimitKiB} && exec "$0" lsp`, executable],
      { stdio: ['pipe', 'pipe', 'inherit'] })
    : spawn(executable, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const connection = createProtocolConnection(
    new StreamMessageReader(child.stdout),
    new StreamMessageWriter(child.stdin),
  );
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
  // A server that stops answering (or whose replies cannot be read) is ended after a while,
  // so that the test fails instead of waiting for ever.
  const watchdog = setTimeout(() => child.kill(), watchdogMs);
  watchdog.unref();
  child.on('exit', () => clearTimeout(watchdog));
  // Every publication, and a way to wait for the next one of a document that satisfies a test.
  const published = [];
  const waiters = [];
  connection.onNotification(PublishDiagnosticsNotification.type, (params) => {
    published.push({ at: performance.now(), params });
    for (const w of [...waiters]) {
      if (w.uri === params.uri && w.accept(params)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(params);
      }
    }
  });
  const next = (uri, accept = () => true, ms = 10000) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no diagnostics for ' + uri)), ms);
      waiters.push({ uri, accept, resolve: (p) => { clearTimeout(timer); resolve(p); } });
    });
  connection.listen();
  const initialize = async (rootPath) => {
    const init = await connection.sendRequest(InitializeRequest.type, {
      processId: process.pid, rootUri: rootPath ? uriOf(rootPath) : null, capabilities: {},
    });
    await connection.sendNotification(InitializedNotification.type, {});
    return init;
  };
  const open = (uri, text, version = 1) =>
    connection.sendNotification(DidOpenTextDocumentNotification.type, {
      textDocument: { uri, languageId: 'scenario-train', version, text },
    });
  const stop = async () => {
    await connection.sendRequest(ShutdownRequest.type);
    await connection.sendNotification(ExitNotification.type);
    const code = await exited;
    connection.dispose();
    return code;
  };
  return { child, connection, exited, published, next, initialize, open, stop };
}

// Runs `body` with a server and a scratch folder; the server is ended if the body fails midway
// (a server left running keeps node waiting).
export async function withServer(options, body) {
  const server = start(options);
  try {
    return await body(server);
  } finally {
    if (server.child.exitCode === null && server.child.signalCode === null) server.child.kill();
  }
}
