// The editor features as VS Code's own protocol client asks for them, from the real program
// through pipes: folding, document links, definition, formatting, inlay hints, workspace
// symbols, completion edits, and a line file changed on disk.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  CompletionRequest,
  DefinitionRequest,
  DidChangeWatchedFilesNotification,
  DocumentFormattingRequest,
  DocumentLinkRequest,
  FoldingRangeRequest,
  InlayHintRequest,
  WorkspaceSymbolRequest,
} from 'vscode-languageserver-protocol/node.js';
import { program, scratch, uriOf, withServer } from './session.mjs';

if (!program) throw new Error('SB_PROGRAM names the scenario_builder to test');

const LINE =
  '[generale]\nlunghezza percorso, 20000\n[curve]\ncurvad4, 1500, 550\n' +
  '[pendenze]\npendenza, 0, 5\n[fine]\n';
// Squashed separators, for the formatter; a signal inside the curve.
const TRAIN =
  '[generale]\nvelocita,0,60\naderenza,0,100\n' +
  'segnale,1700,0,1,0,0,0,0,1,0,0,0\n' +
  'stazione, 15000, 22, 200, 0,0,0, 0,0,0, 0,0,0, 0, 12,10,0, MONTE\n[fine]\n';

const span = (r) => `${r.start.line}:${r.start.character}-${r.end.line}:${r.end.character}`;

test('the editor features through the protocol client', async () => {
  const dir = scratch();
  try {
    await withServer({}, async (s) => {
      const linePath = join(dir, 'Monte_linea.txt');
      const trainUri = uriOf(join(dir, 'Monte_L1-.txt'));
      const lineUri = uriOf(linePath);
      writeFileSync(linePath, LINE);
      await s.initialize(dir);
      const checked = s.next(trainUri);
      await s.open(trainUri, TRAIN);
      assert.deepEqual((await checked).diagnostics, []);
      const doc = { textDocument: { uri: trainUri } };

      // Folding: one range per section, here the train file's one section.
      const folds = await s.connection.sendRequest(FoldingRangeRequest.type, doc);
      assert.deepEqual(folds.map((f) => [f.startLine, f.endLine]), [[0, 4]]);

      // The train file links to its line file, on "[generale]".
      const links = await s.connection.sendRequest(DocumentLinkRequest.type, doc);
      assert.equal(links.length, 1);
      assert.equal(links[0].target, lineUri);

      // From the signal to the line-file entries that decide its place: the curve and the
      // gradient.
      const found = await s.connection.sendRequest(DefinitionRequest.type,
        { ...doc, position: { line: 3, character: 10 } });
      assert.deepEqual(found.map((l) => [l.uri, span(l.range)]),
        [[lineUri, '3:0-3:18'], [lineUri, '5:0-5:14']]);

      // Formatting lays the squashed entries out; the edits make the text the formatter's.
      const edits = await s.connection.sendRequest(DocumentFormattingRequest.type,
        { ...doc, options: { tabSize: 4, insertSpaces: true } });
      assert.ok(edits.length > 0);
      assert.ok(edits.some((e) => /velocita, +0, +60/.test(e.newText)), JSON.stringify(edits));

      // Inlay hints on the signal's line: where it lands.
      const hints = await s.connection.sendRequest(InlayHintRequest.type,
        { ...doc, range: { start: { line: 3, character: 0 }, end: { line: 4, character: 0 } } });
      assert.ok(hints.some((h) => JSON.stringify(h.label).includes('cell')), JSON.stringify(hints));

      // Workspace symbols: the station, by a part of its name.
      const symbols = await s.connection.sendRequest(WorkspaceSymbolRequest.type, { query: 'mont' });
      assert.ok(symbols.some((x) => x.name.includes('MONTE') && x.location.uri === trainUri),
        JSON.stringify(symbols));

      // Completion on a typed field replaces what is typed, up to the cursor.
      const typing = s.next(trainUri, (p) => p.version === 2);
      await s.connection.sendNotification('textDocument/didChange', {
        textDocument: { uri: trainUri, version: 2 },
        contentChanges: [{ range: { start: { line: 5, character: 0 }, end: { line: 5, character: 0 } },
          text: 'seg\n' }],
      });
      await typing;
      const completion = await s.connection.sendRequest(CompletionRequest.type,
        { ...doc, position: { line: 5, character: 3 } });
      const signal = completion.items.find((i) => i.label === 'segnale');
      assert.ok(signal);
      assert.equal(span(signal.textEdit.range), '5:0-5:3');
      assert.match(signal.textEdit.newText, /^segnale, \$\{1:position p\}/);

      // The line file changed on disk, and the editor says so: the train file is checked
      // again, its station now beyond the shorter route.
      const rechecked = s.next(trainUri, (p) => p.diagnostics.some((d) => d.code === 15));
      writeFileSync(linePath, LINE.replace('20000', '3000'));
      await s.connection.sendNotification(DidChangeWatchedFilesNotification.type,
        { changes: [{ uri: lineUri, type: 2 }] });
      await rechecked;
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
