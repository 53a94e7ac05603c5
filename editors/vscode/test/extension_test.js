#!/usr/bin/env node
// The extension's own logic, under node without the editor: the program's command lines built
// from the settings (run for real: the program takes them), the problem matcher of package.json
// against the program's real output, the scenario a file's name belongs to, and the plan
// panel's handling of the page's messages and of the server's drawings. The modules that do
// not touch the editor are compiled with the extension's TypeScript first.
//
//   node extension_test.js PROGRAM NODE_MODULES WORK_FOLDER
//
// Exits with 77 (skipped) when NODE_MODULES lacks typescript (`npm ci` installs it).
'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {test} = require('node:test');

const kSkipped = 77;
const [program, modules, work] = process.argv.slice(2).map((a) => path.resolve(a));
const extensionDir = path.resolve(__dirname, '..');
const fixtures = path.resolve(extensionDir, '..', '..', 'tests', 'fixtures', 'author');

const tsc = path.join(modules, 'typescript', 'bin', 'tsc');
if (!fs.existsSync(tsc)) {
  console.log(`skipped: ${tsc} is missing (editors/vscode/build.sh STAGE installs it)`);
  process.exit(kSkipped);
}

// The modules that run without the editor, compiled into WORK/out.
fs.rmSync(work, {recursive: true, force: true});
fs.mkdirSync(work, {recursive: true});
const pure = ['scenarioFiles.ts', 'programArgs.ts', 'planMessages.ts'];
const compiled = childProcess.spawnSync(
    process.execPath,
    [tsc, '--outDir', path.join(work, 'out'), '--module', 'commonjs', '--target', 'ES2022',
     '--strict', '--types', 'node', '--typeRoots', path.join(modules, '@types'),
     ...pure.map((f) => path.join(extensionDir, 'src', f))],
    {encoding: 'utf8'});
if (compiled.status !== 0) {
  console.error(compiled.stdout, compiled.stderr);
  process.exit(1);
}
const files = require(path.join(work, 'out', 'scenarioFiles.js'));
const args = require(path.join(work, 'out', 'programArgs.js'));
const messages = require(path.join(work, 'out', 'planMessages.js'));

// A folder with the author's scenario "Collina", line "L2", and a faulty train file of line "X".
function scenarioFolder(name) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, {recursive: true});
  for (const leaf of fs.readdirSync(fixtures)) fs.copyFileSync(path.join(fixtures, leaf), path.join(dir, leaf));
  fs.writeFileSync(path.join(dir, 'Collina_X-.txt'),
                   '[generale]\r\nvelocita, 0, 60\r\naderenza, 0, 100\r\n' +
                       'segnale, 5000, 0, 1,0,0, 0, 0, 1,0,0, 0\r\n' +
                       'segnale, 5010, 0, 1,0,0, 0, 0, 1,0,0, 0\r\n' +
                       'velocta, 100, 60\r\n[fine]\r\n');
  return dir;
}

function run(argv, cwd) {
  return childProcess.spawnSync(program, argv, {cwd, encoding: 'utf8'});
}

test('a file name gives the scenarios it belongs to', () => {
  const cases = [
    // file, the folder's files, the scenario and line names expected
    ['Collina_L2-.txt', ['Collina_linea.txt'], [['Collina', 'L2']]],
    // A scenario name with "_": the line file of the folder decides where it ends.
    ['Val_Alta_L2-.txt', ['Val_Alta_linea.txt', 'Val_linea.txt'], [['Val_Alta', 'L2']]],
    ['Val_Alta_L2-.txt', ['Val_linea.txt'], [['Val', 'Alta_L2']]],
    ['Val_Alta_L2-.txt', [], [['Val_Alta', 'L2']]],
    // A line file goes with each train file of its scenario, and with no other.
    ['Collina_linea.txt', ['Collina_linea.txt', 'Collina_L2-.txt', 'Collina_A-.txt', 'Colle_B-.txt',
                           'Collina_-.txt', 'notes.txt'],
     [['Collina', 'A'], ['Collina', 'L2']]],
    ['Collina_linea.txt', ['Collina_linea.txt'], []],
    ['notes.txt', ['Collina_linea.txt'], []],
    ['Collina-.txt', [], []],
  ];
  for (const [leaf, siblings, expected] of cases) {
    const file = path.join('/s', leaf);
    const got = files.scenarioTargets(file, siblings);
    assert.deepEqual(got.map((t) => [t.scenario, t.line]), expected, leaf);
    for (const t of got) assert.equal(t.folder, '/s');
  }
  assert.equal(files.fileKind('/s/A_linea.TXT'), 'line');
  assert.equal(files.fileKind('/s/A_B-.txt'), 'train');
  assert.equal(files.fileKind('/s/_linea.txt'), 'other');
});

test('the settings become the command lines, names after "--"', () => {
  const target = {folder: '/s', scenario: '-Collina', line: 'L2'};
  const defaults = args.compileSettings(() => undefined);
  assert.deepEqual(args.checkArgs(target, defaults),
                   ['check', '--dir', '/s', '--error-limit=20', '--warning-limit=50', '--color=never',
                    '--', '-Collina', 'L2']);
  const settings = args.compileSettings((key) => ({
    outDir: ' bin ', noGeometry: true, force: true, warningsAsErrors: true, noWarnings: 'yes',
    errorLimit: 0, warningLimit: -3,
  })[key]);
  assert.deepEqual(args.compileArgs(target, settings),
                   ['compile', '--dir', '/s', '--out', path.resolve('/s', 'bin'), '--no-geometry',
                    '--force', '-v', '--warnings-as-errors', '--error-limit=0', '--warning-limit=50',
                    '--color=never', '--', '-Collina', 'L2']);
  // An absolute folder stays as it is.
  assert.deepEqual(args.compileArgs(target, {...defaults, outDir: '/elsewhere'}).slice(3, 5),
                   ['--out', '/elsewhere']);
});

test('the program takes the command lines it is given', () => {
  const dir = scenarioFolder('commands');
  const target = {folder: dir, scenario: 'Collina', line: 'L2'};
  const settings = {...args.kDefaultCompileSettings, outDir: 'bin'};
  const compiled = run(args.compileArgs(target, settings), '/');
  assert.equal(compiled.status, 0, compiled.stderr);
  for (const leaf of ['Collina_L2.dat', 'Collina_L2.sim', 'Collina_linea.dat']) {
    assert.ok(fs.existsSync(path.join(dir, 'bin', leaf)), `${leaf} not in ${dir}/bin`);
  }
  const checked = run(args.checkArgs({...target, line: 'X'}, settings), '/');
  assert.equal(checked.status, 1, checked.stderr);
  assert.doesNotMatch(checked.stderr, /\x1b\[/, 'coloured output');

  const out = path.join(work, 'decompiled');
  const decompiled = run(args.decompileArgs(path.join(dir, 'bin'), out, false), '/');
  assert.equal(decompiled.status, 0, decompiled.stderr);
  assert.ok(fs.existsSync(path.join(out, 'Collina_L2-.txt')));
  // Written once, refused the second time without force, replaced with it.
  assert.notEqual(run(args.decompileArgs(path.join(dir, 'bin'), out, false), '/').status, 0);
  assert.equal(run(args.decompileArgs(path.join(dir, 'bin'), out, true), '/').status, 0);
});

test('the problem matcher reads the program\'s faults and warnings', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(extensionDir, 'package.json'), 'utf8'));
  const matcher = manifest.contributes.problemMatchers.find((m) => m.name === 'scenario_builder');
  assert.ok(matcher, 'no problem matcher "scenario_builder" in package.json');
  const p = matcher.pattern;
  const pattern = new RegExp(p.regexp);
  const dir = scenarioFolder('matcher');
  const r = run(args.checkArgs({folder: dir, scenario: 'Collina', line: 'X'},
                               args.kDefaultCompileSettings), dir);
  assert.equal(r.status, 1);
  const problems = r.stderr.split(/\r?\n/).map((l) => pattern.exec(l)).filter(Boolean).map((m) => ({
    file: m[p.file], line: Number(m[p.line]), column: Number(m[p.column]), severity: m[p.severity],
    code: m[p.code], message: m[p.message],
  }));
  const train = path.join(dir, 'Collina_X-.txt');
  assert.deepEqual(problems, [
    {file: train, line: 5, column: 1, severity: 'error', code: '16',
     message: 'the signal\'s cell at 5000 to 5050 m already holds an object (at 5010 m)'},
    {file: train, line: 6, column: 1, severity: 'warning', code: undefined,
     message: 'unknown keyword "velocta" skipped; did you mean "velocita"?'},
  ]);
  // A Windows path: the drive's colon is part of the file.
  const windows = pattern.exec('C:\\s\\Collina_X-.txt:12:3: error 25: "6o" is not a number');
  assert.equal(windows[p.file], 'C:\\s\\Collina_X-.txt');
  assert.equal(windows[p.line], '12');
});

test('the page\'s messages reveal only the scenario\'s own lines', () => {
  const known = ['/s/Collina_linea.txt', '/s/Collina_L2-.txt'];
  const cases = [
    [{type: 'reveal', file: '/s/Collina_L2-.txt', line: 16}, {file: '/s/Collina_L2-.txt', line: 15}],
    // The page may name a file by its leaf.
    [{type: 'reveal', file: 'Collina_linea.txt', line: 1}, {file: '/s/Collina_linea.txt', line: 0}],
    [{type: 'reveal', file: '/s/../s/Collina_L2-.txt', line: 2}, {file: '/s/Collina_L2-.txt', line: 1}],
    [{type: 'reveal', file: '/etc/passwd', line: 1}, undefined],
    [{type: 'reveal', file: '/s/Collina_L2-.txt', line: 0}, undefined],
    [{type: 'reveal', file: '/s/Collina_L2-.txt', line: 2.5}, undefined],
    [{type: 'reveal', file: '/s/Collina_L2-.txt', line: '3'}, undefined],
    [{type: 'reveal', line: 3}, undefined],
    [{type: 'highlight', file: '/s/Collina_L2-.txt', line: 3}, undefined],
    [null, undefined],
    ['reveal', undefined],
  ];
  for (const [message, expected] of cases) {
    assert.deepEqual(messages.revealPlace(message, known), expected, JSON.stringify(message));
  }
  assert.deepEqual(messages.highlightMessage('/s/Collina_L2-.txt', 15),
                   {type: 'highlight', file: '/s/Collina_L2-.txt', line: 16});
});

test('the first drawing is the page, the next ones are posted to it', () => {
  assert.equal(messages.planReply({html: '<p>'}), undefined);
  assert.equal(messages.planReply(null), undefined);
  const first = messages.planReply({html: '<html>1</html>', scene: '{"n":1}', files: ['/s/a', 3],
                                    note: 'n'});
  assert.deepEqual(first.files, ['/s/a']);
  const view = new messages.PlanView();
  assert.deepEqual(view.update(first), {kind: 'page', html: '<html>1</html>'});
  const second = messages.planReply({html: '<html>2</html>', scene: '{"n":2}', files: ['/s/b']});
  assert.deepEqual(view.update(second), {kind: 'post', message: {type: 'scene', scene: '{"n":2}'}});
  assert.deepEqual(view.files, ['/s/b']);
  view.reset();
  assert.equal(view.update(second).kind, 'page');
});

test('redraws wait for a pause and never overlap', async () => {
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  let runs = 0, running = 0, overlapped = false;
  const redraw = new messages.Debounced(20, async () => {
    ++runs;
    overlapped = overlapped || running > 0;
    ++running;
    await sleep(60);
    --running;
  });
  for (let k = 0; k < 5; ++k) {
    redraw.trigger();
    await sleep(2);
  }
  await sleep(40);
  assert.equal(runs, 1, 'a burst of changes draws once');
  redraw.trigger();  // while the first runs: once more after it
  await sleep(150);
  assert.equal(runs, 2);
  assert.equal(overlapped, false);
  redraw.trigger();
  redraw.dispose();
  await sleep(40);
  assert.equal(runs, 2, 'disposed: no more redraws');
});
