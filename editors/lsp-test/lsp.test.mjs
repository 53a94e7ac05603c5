// Drives `scenario_builder lsp` as an editor does: the real program through pipes, spoken to
// with the protocol client library that VS Code's own client is built on. The program is
// SB_PROGRAM (set by CTest), the scenario files are written to a fresh folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, writeFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import {
  InitializeRequest,
  InitializedNotification,
  DidOpenTextDocumentNotification,
  DidChangeTextDocumentNotification,
  HoverRequest,
  SignatureHelpRequest,
  CompletionRequest,
  DocumentSymbolRequest,
  CodeActionRequest,
  ShutdownRequest,
  ExitNotification,
} from 'vscode-languageserver-protocol/node.js';
import { program, scratch, start, uriOf, withServer } from './session.mjs';

if (!program) throw new Error('SB_PROGRAM names the scenario_builder to test');

const LINE = '[generale]\nlunghezza percorso, 20000\n[curve]\n[fine]\n';
const TRAIN = '[generale]\nvelocita, 0, 60\naderenza, 0, 100\n[fine]\n';
// A misspelt keyword (line 4) and two signals in one cell (fault 16, line 6).
const FAULTY_TRAIN =
  '[generale]\nvelocita, 0, 60\naderenza, 0, 100\n' +
  'aderenzza, 0, 100\n' +
  'segnale, 5000, 0, 1,0,0, 0, 0, 1,0,0, 0\n' +
  'segnale, 5010, 0, 1,0,0, 0, 0, 1,0,0, 0\n[fine]\n';

test('an editor session: diagnostics, re-checks, hover, help, completion, outline, fix', async () => {
  const dir = scratch();
  let server; // ended when an assertion fails midway: a server left running keeps node waiting
  try {
    const linePath = join(dir, 'Monte_linea.txt');
    const trainPath = join(dir, 'Monte_L1-.txt');
    writeFileSync(linePath, LINE);
    writeFileSync(trainPath, TRAIN); // the disk copy is clean; the editor's buffer is not
    const lineUri = pathToFileURL(linePath).href;
    const trainUri = pathToFileURL(trainPath).href;
    const { child, connection, exited, next } = start();
    server = child;

    const init = await connection.sendRequest(InitializeRequest.type, {
      processId: process.pid, rootUri: pathToFileURL(dir).href, capabilities: {},
    });
    assert.equal(init.capabilities.textDocumentSync.change, 2);
    assert.ok(init.capabilities.hoverProvider);
    await connection.sendNotification(InitializedNotification.type, {});

    const lineChecked = next(lineUri);
    const trainChecked = next(trainUri, (p) => p.version === 1);
    await connection.sendNotification(DidOpenTextDocumentNotification.type, {
      textDocument: { uri: lineUri, languageId: 'scenario-line', version: 1, text: LINE },
    });
    await connection.sendNotification(DidOpenTextDocumentNotification.type, {
      textDocument: { uri: trainUri, languageId: 'scenario-train', version: 1, text: FAULTY_TRAIN },
    });
    assert.deepEqual((await lineChecked).diagnostics, []);
    const faulty = (await trainChecked).diagnostics;
    const cell = faulty.find((d) => d.code === 16);
    assert.ok(cell, JSON.stringify(faulty));
    assert.deepEqual(cell.range, { start: { line: 5, character: 0 }, end: { line: 5, character: 7 } });
    assert.equal(cell.severity, 1);
    assert.match(cell.codeDescription.href, /#16-the-signals-cell-already-holds-an-object$/);
    // The link leads to a manual that exists where this program runs from.
    assert.ok(existsSync(fileURLToPath(cell.codeDescription.href.replace(/#.*$/, ''))),
      cell.codeDescription.href);
    assert.match(cell.relatedInformation[0].message, /a signal at 5000 m/);
    const misspelt = faulty.find((d) => d.code === 'unknown-keyword');
    assert.ok(misspelt, JSON.stringify(faulty));
    assert.deepEqual(misspelt.range.start, { line: 3, character: 0 });
    assert.match(misspelt.message, /did you mean "aderenza"/);

    // Hover: the explanation on the fault's range, a position's cell on a value.
    const onFault = await connection.sendRequest(HoverRequest.type, {
      textDocument: { uri: trainUri }, position: { line: 5, character: 3 },
    });
    assert.match(onFault.contents.value, /\*\*error 16\*\*/);
    assert.match(onFault.contents.value, /\| 11 \| time \|/);
    const onPosition = await connection.sendRequest(HoverRequest.type, {
      textDocument: { uri: trainUri }, position: { line: 4, character: 10 },
    });
    assert.match(onPosition.contents.value, /cell 101, 5000 to 5050 m/);

    // Signature help on the value after the position.
    const help = await connection.sendRequest(SignatureHelpRequest.type, {
      textDocument: { uri: trainUri }, position: { line: 4, character: 15 },
    });
    assert.equal(help.activeParameter, 1);
    assert.equal(help.signatures[0].parameters.length, 11);

    // Completion at the start of a line: the train file's keywords as snippets.
    const completion = await connection.sendRequest(CompletionRequest.type, {
      textDocument: { uri: trainUri }, position: { line: 1, character: 0 },
    });
    const station = completion.items.find((i) => i.label === 'stazione');
    assert.ok(station);
    assert.equal(station.insertTextFormat, 2);
    assert.match(station.textEdit.newText, /^stazione, \$\{1:position P\}, \$\{2:kind K\}/);
    assert.ok(!completion.items.some((i) => i.label === 'lunghezza percorso'));

    // The outline: the two signals with their positions.
    const symbols = await connection.sendRequest(DocumentSymbolRequest.type, {
      textDocument: { uri: trainUri },
    });
    assert.deepEqual(symbols.map((s) => s.name), ['signal at 5000 m', 'signal at 5010 m']);

    // The quick fix for the misspelt keyword.
    const actions = await connection.sendRequest(CodeActionRequest.type, {
      textDocument: { uri: trainUri }, range: misspelt.range, context: { diagnostics: [misspelt] },
    });
    assert.equal(actions[0].title, 'Change to "aderenza"');
    assert.equal(actions[0].edit.changes[trainUri][0].newText, 'aderenza');

    // Fixes typed in the buffer (incremental changes) clear the diagnostics.
    const fixed = next(trainUri, (p) => p.version === 3);
    await connection.sendNotification(DidChangeTextDocumentNotification.type, {
      textDocument: { uri: trainUri, version: 2 },
      contentChanges: [{ range: actions[0].edit.changes[trainUri][0].range, text: 'aderenza' }],
    });
    await connection.sendNotification(DidChangeTextDocumentNotification.type, {
      textDocument: { uri: trainUri, version: 3 },
      contentChanges: [{
        range: { start: { line: 5, character: 9 }, end: { line: 5, character: 13 } }, text: '6000',
      }],
    });
    assert.deepEqual((await fixed).diagnostics, []);

    // A change of the line file re-checks the train file: its signals now lie in the run-out
    // after a shorter route, told once at the first with a count of the others.
    const rechecked = next(trainUri, (p) => p.diagnostics.length > 0);
    await connection.sendNotification(DidChangeTextDocumentNotification.type, {
      textDocument: { uri: lineUri, version: 2 },
      contentChanges: [{ text: LINE.replace('20000', '3000') }],
    });
    const beyond = (await rechecked).diagnostics;
    assert.deepEqual(beyond.map((d) => [d.code, d.range.start.line]), [['in-run-out', 4]]);
    assert.match(beyond[0].message, /and 1 more entry/);

    await connection.sendRequest(ShutdownRequest.type);
    await connection.sendNotification(ExitNotification.type);
    assert.equal(await exited, 0);
    connection.dispose();
  } finally {
    if (server && server.exitCode === null) server.kill();
    rmSync(dir, { recursive: true, force: true });
  }
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const change = (connection, uri, version, text) =>
  connection.sendNotification(DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version }, contentChanges: [{ text }],
  });

// An editor asks for hovers as the mouse moves: they leave the check's deadline where the last
// change set it. The hovers go on until the diagnostics come: a server that put its check off
// at each message would never publish them (the watchdog fails it), however fast the machine.
test('a change is checked in time while hovers come every 10 ms', async () => {
  const dir = scratch();
  try {
    await withServer({}, async (s) => {
      writeFileSync(join(dir, 'Monte_linea.txt'), LINE);
      const trainUri = uriOf(join(dir, 'Monte_L1-.txt'));
      await s.initialize(dir);
      const first = s.next(trainUri, (p) => p.version === 1);
      await s.open(trainUri, TRAIN);
      assert.deepEqual((await first).diagnostics, []);
      let answered = 0;
      const hovering = setInterval(() => {
        s.connection.sendRequest(HoverRequest.type, {
          textDocument: { uri: trainUri }, position: { line: 1, character: 11 },
        }).then(() => { answered += 1; }, () => {});
      }, 10);
      try {
        await sleep(100);
        const checked = s.next(trainUri, (p) => p.version === 2, 30000);
        await change(s.connection, trainUri, 2, FAULTY_TRAIN);
        const faults = (await checked).diagnostics;
        assert.ok(faults.some((d) => d.code === 16), JSON.stringify(faults));
        assert.ok(answered > 0);
      } finally {
        clearInterval(hovering);
      }
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// A train file opened before its line file exists pairs with it once it is created and opened,
// as `check` pairs them: at the last "_", or where a known line file says the scenario's name
// ends.
test('a train file whose names hold "_" pairs with its line file once it is opened', async () => {
  const cases = [
    { train: 'Roccalta_ Valfiorita_LINEA 7-.txt', line: 'Roccalta_ Valfiorita_linea.txt',
      missing: 'Roccalta_ Valfiorita_linea.txt' },
    { train: 'Monte_L_1-.txt', line: 'Monte_linea.txt', missing: 'Monte_L_linea.txt' },
  ];
  for (const c of cases) {
    const dir = scratch();
    try {
      await withServer({}, async (s) => {
        const trainUri = uriOf(join(dir, c.train));
        const lineUri = uriOf(join(dir, c.line));
        await s.initialize(dir);
        const alone = s.next(trainUri);
        await s.open(trainUri, TRAIN);
        const said = (await alone).diagnostics.map((d) => d.message).join('\n');
        assert.ok(said.includes(c.missing), `${c.train}: ${said}`);
        // The line file is created, then opened: the train file is checked with it.
        writeFileSync(join(dir, c.line), LINE);
        const paired = s.next(trainUri);
        await s.open(lineUri, LINE);
        assert.deepEqual((await paired).diagnostics, [], c.train);
        assert.equal(await s.stop(), 0);
      });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
});

// Lone CRs and mixed line ends: the reader's lines and columns.
test('files with lone CRs or mixed line ends get their diagnostics at their places', async () => {
  const ends = { CR: () => '\r', mixed: (k) => ['\r', '\r\n', '\n'][k % 3] };
  for (const [name, end] of Object.entries(ends)) {
    const dir = scratch();
    try {
      await withServer({}, async (s) => {
        let k = 0;
        const convert = (text) => text.replace(/\n/g, () => end(k++));
        const lineUri = uriOf(join(dir, 'Monte_linea.txt'));
        const trainUri = uriOf(join(dir, 'Monte_L1-.txt'));
        await s.initialize(dir);
        const lineChecked = s.next(lineUri);
        const trainChecked = s.next(trainUri, (p) => p.diagnostics.length > 0);
        await s.open(lineUri, convert(LINE.replace('[fine]', '  pendenzza, 100, 2\n[fine]')));
        await s.open(trainUri, convert(FAULTY_TRAIN));
        const where = (d) => [d.code, d.range.start.line, d.range.start.character, d.range.end.character];
        assert.deepEqual((await lineChecked).diagnostics.map(where), [['unknown-keyword', 3, 2, 11]], name);
        assert.deepEqual((await trainChecked).diagnostics.map(where),
          [['unknown-keyword', 3, 0, 9], [16, 5, 0, 7]], name);
        assert.equal(await s.stop(), 0);
      });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }
});

// A file whose name tells neither kind is not checked, and the editor says why.
test('a file named as neither kind gets one item saying which names are checked', async () => {
  const dir = scratch();
  try {
    await withServer({}, async (s) => {
      await s.initialize(dir);
      for (const leaf of ['Valbruna_R12.txt', 'Valbruna_Linea.txt']) {
        const uri = uriOf(join(dir, leaf));
        const told = s.next(uri);
        await s.open(uri, TRAIN);
        const items = (await told).diagnostics;
        assert.equal(items.length, 1, leaf);
        assert.equal(items[0].severity, 3, leaf);
        assert.match(items[0].message, /^Not checked: /, leaf);
        assert.ok(items[0].message.includes(`"${leaf}"`), items[0].message);
        assert.match(items[0].message, /SCENARIO_linea\.txt.*SCENARIO_LINE-\.txt/, leaf);
      }
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// Raw bytes on the pipe: what no client library would send.
function raw(input) {
  return new Promise((resolve) => {
    const child = spawn(program, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    // 'close', not 'exit': the output may still be on its way when the process has ended.
    child.on('close', (code) => resolve({ code, out }));
    child.stdin.end(input);
  });
}

const frame = (body) => `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
const INIT = frame('{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}');

test('malformed messages get an error or a clean exit', async () => {
  const cases = [
    { name: 'truncated header', input: INIT + 'Content-Len', code: 1, error: -32700 },
    { name: 'bad length', input: INIT + 'Content-Length: 12x\r\n\r\n{}', code: 1, error: -32700 },
    { name: 'length past the end', input: INIT + 'Content-Length: 50\r\n\r\n{}', code: 1, error: -32700 },
    { name: 'invalid JSON', input: INIT + frame('{"jsonrpc":"2.0","id":2,') + frame('{"jsonrpc":"2.0","method":"exit"}'), code: 1, error: -32700 },
    { name: '100 MB content length', input: INIT + 'Content-Length: 104857600\r\n\r\n{}', code: 1, error: -32600 },
    { name: 'unknown method', input: INIT + frame('{"jsonrpc":"2.0","id":2,"method":"x/y"}') + frame('{"jsonrpc":"2.0","method":"exit"}'), code: 1, error: -32601 },
  ];
  for (const c of cases) {
    const { code, out } = await raw(c.input);
    assert.equal(code, c.code, c.name);
    const bodies = out.split(/Content-Length: \d+\r\n\r\n/).filter((b) => b.length > 0).map((b) => JSON.parse(b));
    assert.equal(bodies.length, 2, `${c.name}: ${out}`);
    assert.equal(bodies[0].id, 1, c.name);
    assert.equal(bodies[1].error.code, c.error, `${c.name}: ${out}`);
  }
});

test('the plan of unsaved text comes after the check of the latest edit', async () => {
  const dir = scratch();
  try {
    await withServer({}, async (s) => {
      const trainPath = join(dir, 'Monte_L1-.txt');
      const trainUri = uriOf(trainPath);
      const lineUri = uriOf(join(dir, 'Monte_linea.txt'));
      await s.initialize(dir);
      await s.open(lineUri, LINE);
      const first = s.next(trainUri);
      await s.open(trainUri, TRAIN);
      await first;
      // A station typed, not saved (nothing of the scenario is on disk), and the plan asked for
      // at once: the reply waits for the check of version 2.
      const station = 'stazione, 6000, 22, 200, 0,0,0, 0,0,0, 0,0,0, 60, 8,1,0, CAVA\n';
      const edited = TRAIN.replace('[fine]', station + '[fine]');
      await s.connection.sendNotification(DidChangeTextDocumentNotification.type, {
        textDocument: { uri: trainUri, version: 2 },
        contentChanges: [{ text: edited }],
      });
      const plan = await s.connection.sendRequest('scenarioBuilder/plan',
        { textDocument: { uri: trainUri } });
      const checked = s.published.filter((p) => p.params.uri === trainUri && p.params.version === 2);
      assert.equal(checked.length, 1, 'the plan came before the check of the edit');
      assert.ok(plan.html.startsWith('<!DOCTYPE html>'));
      const scene = JSON.parse(plan.scene);
      const stations = scene.objects.station ?? [];
      assert.deepEqual(stations.map((o) => o.label), ['CAVA']);
      assert.equal(scene.files[stations[0].file - 1], trainPath);
      assert.equal(stations[0].line, 4);
      // A document that is not open has no plan.
      await assert.rejects(
        s.connection.sendRequest('scenarioBuilder/plan',
          { textDocument: { uri: uriOf(join(dir, 'Other_L1-.txt')) } }),
        /is not open/);
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
