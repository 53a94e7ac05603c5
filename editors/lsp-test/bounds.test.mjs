// The server's bounds as a whole process meets them: a large document of junk lines under a
// limit of the address space, and document URIs that try to name another file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { HoverRequest } from 'vscode-languageserver-protocol/node.js';
import { scratch, uriOf, withServer } from './session.mjs';

const LINE = '[generale]\nlunghezza percorso, 6000\n[fine]\n';
const HEAD = '[generale]\nvelocita, 0, 30\naderenza, 0, 100\n';

// A log file named like a train file: 1 MB of lines that are no entry, each one a warning. The
// diagnostics stay as few as `check` shows, the server answers meanwhile, and the whole of it
// fits in 1.5 GB of address space (many times what it takes; a server that keeps a diagnostic
// per line needs more). Its time is measured by editors/lsp-test/junk_session.mjs, not here: a
// loaded machine makes any bound on it a coin toss. A sanitizer build (SB_SANITIZED=1) runs it
// without the address-space bound, which its shadow memory alone passes.
test('a 1 MB document of junk lines gets a bounded reply', async () => {
  const bounded = process.env.SB_SANITIZED !== '1';
  const dir = scratch();
  try {
    await withServer({ addressLimitKiB: bounded ? 1536 * 1024 : undefined, watchdogMs: 120000 }, async (s) => {
      writeFileSync(join(dir, 'J_linea.txt'), LINE);
      const uri = uriOf(join(dir, 'J_L-.txt'));
      const text = HEAD + 'x\n'.repeat((1000000 - HEAD.length) / 2);
      await s.initialize(dir);
      const checked = s.next(uri, () => true, 110000);
      await s.open(uri, text);
      const hover = await s.connection.sendRequest(HoverRequest.type, {
        textDocument: { uri }, position: { line: 1, character: 11 },
      });
      assert.ok(hover === null || typeof hover === 'object');
      const params = await checked;
      const bytes = Buffer.byteLength(JSON.stringify(params));
      assert.ok(bytes < 1000000, `the diagnostics take ${bytes} bytes`);
      // The warnings `check` shows by default, and the item that counts the rest.
      assert.equal(params.diagnostics.length, 51);
      assert.match(params.diagnostics[50].message, /^499\d\d\d more warnings were found and not shown/);
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// "%00" would cut the path where the system reads it, and the rest would name another file
// (here "secret", read as the line file, its words quoted in the diagnostics).
test('a URI whose path holds a control character reads no other file', async () => {
  const dir = scratch();
  try {
    writeFileSync(join(dir, 'secret'), 'TOPSECRET, 1\n');
    await withServer({}, async (s) => {
      await s.initialize(dir);
      for (const escape of ['%00', '%0A', '%1F']) {
        const uri = `${uriOf(join(dir, 'secret'))}${escape}_L-.txt`;
        const told = s.next(uri);
        await s.open(uri, HEAD + '[fine]\n');
        const items = (await told).diagnostics;
        assert.equal(items.length, 1, `${escape}: ${JSON.stringify(items)}`);
        assert.match(items[0].message, /^Not checked: this document is not a file/, escape);
        assert.ok(!JSON.stringify(items).includes('TOPSECRET'), escape);
      }
      assert.equal(await s.stop(), 0);
    });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
