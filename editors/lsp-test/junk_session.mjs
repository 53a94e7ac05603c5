// Measures the language server on a train document of junk lines as an editor meets it: the
// time from its didOpen to its diagnostics, their size, the slowest of the hovers sent every
// 100 ms meanwhile, and the server's peak resident memory (Linux: VmHWM, read before it exits).
// Beside it, `check` of the same files, run as a user runs it.
//
//   node editors/lsp-test/junk_session.mjs PROGRAM BYTES [ADDRESS_LIMIT_MIB]   (after `npm ci`)
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { HoverRequest } from 'vscode-languageserver-protocol/node.js';
import { scratch, start, uriOf } from './session.mjs';

const [programArg, bytesArg, limitArg] = process.argv.slice(2);
if (!programArg || !bytesArg) {
  console.error('usage: node junk_session.mjs PROGRAM BYTES [ADDRESS_LIMIT_MIB]');
  process.exit(2);
}
const program = resolve(programArg);
const bytes = Number(bytesArg);
const limitMiB = limitArg ? Number(limitArg) : 0;

const dir = scratch();
const head = '[generale]\nvelocita, 0, 30\naderenza, 0, 100\n';
const text = head + 'x\n'.repeat(Math.floor((bytes - head.length) / 2));
writeFileSync(join(dir, 'J_linea.txt'), '[generale]\nlunghezza percorso, 6000\n[fine]\n');
const uri = uriOf(join(dir, 'J_L-.txt'));
const s = start({
  executable: program, addressLimitKiB: limitMiB ? limitMiB * 1024 : undefined, watchdogMs: 600000,
});
const peakMiB = () => {
  try {
    const status = readFileSync(`/proc/${s.child.pid}/status`, 'utf8');
    return Math.round(Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024);
  } catch {
    return NaN;
  }
};
let hovering;
try {
  await s.initialize(dir);
  const openedAt = performance.now();
  const checked = s.next(uri, () => true, 600000);
  await s.open(uri, text);
  // Hovers (on the keyword "velocita", whose answer needs no walk over the document) every
  // 100 ms until the diagnostics come: how many were answered by then, and the longest any of
  // them waited (answered or not).
  const waiting = new Set();
  let slowest = 0;
  let answered = 0;
  hovering = setInterval(() => {
    const sent = performance.now();
    waiting.add(sent);
    s.connection.sendRequest(HoverRequest.type, {
      textDocument: { uri }, position: { line: 1, character: 2 },
    }).then(() => {
      waiting.delete(sent);
      answered += 1;
      slowest = Math.max(slowest, performance.now() - sent);
    }, () => {});
  }, 100);
  const ended = s.exited.then((code) => { throw new Error(`the server ended (${code})`); });
  const params = await Promise.race([checked, ended]);
  const now = performance.now();
  clearInterval(hovering);
  for (const sent of waiting) slowest = Math.max(slowest, now - sent);
  const seconds = (now - openedAt) / 1000;
  const peak = peakMiB();
  console.log(`lsp:   ${bytes} bytes: diagnostics after ${seconds.toFixed(2)} s, ` +
    `${params.diagnostics.length} items, ${Buffer.byteLength(JSON.stringify(params))} bytes; ` +
    `peak ${peak} MiB; ${answered} of ${answered + waiting.size} hovers answered meanwhile, ` +
    `the longest wait ${Math.round(slowest)} ms`);
  await s.stop();
} catch (e) {
  console.log(`lsp:   ${bytes} bytes: ${e.message}`);
} finally {
  clearInterval(hovering);
  if (s.child.exitCode === null && s.child.signalCode === null) s.child.kill();
}
// `check` of the same files, for comparison.
writeFileSync(join(dir, 'J_L-.txt'), text);
const check = spawnSync('/usr/bin/time', ['-f', '%e %M', program, 'check', 'J', 'L'], { cwd: dir, encoding: 'utf8' });
const [seconds, kib] = check.stderr.trim().split('\n').pop().split(' ');
console.log(`check: ${bytes} bytes: ${seconds} s, peak ${Math.round(Number(kib) / 1024)} MiB, exit ${check.status}`);
rmSync(dir, { recursive: true, force: true });
