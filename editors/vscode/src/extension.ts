// The editor side of scenario_builder: starts `scenario_builder lsp` over standard input and
// output for line files and train files, and adds what runs the program itself: the commands
// Check, Compile, Plan, Decompile and Format, the compile task with its problem matcher, the
// code lens above [generale], the status bar item and the live plan panel. The program tells a
// line file from a train file by the file's name, so both languages go to the same server.
import * as childProcess from 'child_process';
import * as fs from 'fs';
import * as path from 'path';
import * as vscode from 'vscode';
import {LanguageClient, LanguageClientOptions, ServerOptions} from 'vscode-languageclient/node';

import {PlanPanel} from './planPanel';
import {checkArgs, compileArgs, compileSettings, CompileSettings, decompileArgs} from './programArgs';
import {fileKind, ScenarioTarget, scenarioTargets} from './scenarioFiles';

const kSection = 'scenarioBuilder';
const kPathSetting = `${kSection}.server.path`;
export const kTaskType = 'scenario_builder';
const kProblemMatcher = '$scenario_builder';
const kSelector = [
  {scheme: 'file', language: 'scenario-line'},
  {scheme: 'file', language: 'scenario-train'},
];

let client: LanguageClient|undefined;
let output: vscode.OutputChannel;

// The program to start: the setting, or the one on PATH.
function programPath(): string {
  const configured = vscode.workspace.getConfiguration(kSection).get<string>('server.path', '');
  return configured.trim() || 'scenario_builder';
}

function settings(): CompileSettings {
  const c = vscode.workspace.getConfiguration(`${kSection}.compile`);
  return compileSettings((key) => c.get(key));
}

async function start(): Promise<void> {
  const command = programPath();
  // No transport is named: the client then talks over the child's standard input and output
  // without adding an argument of its own to the command line.
  const serverOptions: ServerOptions = {command, args: ['lsp']};
  const clientOptions: LanguageClientOptions = {
    documentSelector: kSelector,
    // A line file or a train file created, changed or deleted on disk: the server checks again
    // the open files that read it.
    synchronize: {
      fileEvents: [
        vscode.workspace.createFileSystemWatcher('**/*_linea.txt'),
        vscode.workspace.createFileSystemWatcher('**/*_*-.txt'),
      ],
    },
  };
  client = new LanguageClient(kSection, 'scenario_builder', serverOptions, clientOptions);
  try {
    await client.start();
  } catch (error) {
    client = undefined;
    const reason = error instanceof Error ? error.message : String(error);
    const choice = await vscode.window.showErrorMessage(
        `scenario_builder could not be started as "${command} lsp" (${reason}). ` +
            `Set ${kPathSetting} to the program, or put it on PATH.`,
        'Open Settings');
    if (choice === 'Open Settings') {
      await vscode.commands.executeCommand('workbench.action.openSettings', kPathSetting);
    }
  }
}

async function stop(): Promise<void> {
  const running = client;
  client = undefined;
  if (running) await running.stop();
}

async function restart(): Promise<void> {
  await stop();
  await start();
}

// The scenario of a document: its own for a train file; for a line file, with the train file
// of the folder that the author picks when there are several.
async function targetOf(uri: vscode.Uri|undefined): Promise<ScenarioTarget|undefined> {
  const file = uri ?? vscode.window.activeTextEditor?.document.uri;
  if (!file || file.scheme !== 'file' || fileKind(file.fsPath) === 'other') {
    void vscode.window.showWarningMessage(
        'Open a line file (SCENARIO_linea.txt) or a train file (SCENARIO_LINE-.txt) first.');
    return undefined;
  }
  let siblings: string[] = [];
  try {
    siblings = await fs.promises.readdir(path.dirname(file.fsPath));
  } catch {
    // The folder cannot be listed: the name alone decides.
  }
  const targets = scenarioTargets(file.fsPath, siblings);
  if (targets.length === 0) {
    void vscode.window.showWarningMessage(
        `No train file of this line beside ${path.basename(file.fsPath)} (SCENARIO_LINE-.txt).`);
    return undefined;
  }
  if (targets.length === 1) return targets[0];
  const picked = await vscode.window.showQuickPick(
      targets.map((t) => ({label: t.line, target: t})), {placeHolder: 'Which line?'});
  return picked?.target;
}

async function saveScenario(t: ScenarioTarget): Promise<void> {
  for (const d of vscode.workspace.textDocuments) {
    if (d.isDirty && path.dirname(d.uri.fsPath) === t.folder && fileKind(d.uri.fsPath) !== 'other') {
      await d.save();
    }
  }
}

// Runs the program in the output panel; its exit status.
function runProgram(args: string[], cwd: string): Promise<number> {
  output.show(true);
  output.appendLine(`$ ${programPath()} ${args.map((a) => JSON.stringify(a)).join(' ')}`);
  return new Promise((resolve) => {
    const child = childProcess.spawn(programPath(), args, {cwd});
    child.stdout.on('data', (d: Buffer) => output.append(d.toString()));
    child.stderr.on('data', (d: Buffer) => output.append(d.toString()));
    child.on('error', (e) => {
      output.appendLine(`scenario_builder could not be run: ${e.message}`);
      resolve(-1);
    });
    child.on('close', (code) => {
      output.appendLine(`(exit status ${code ?? 'none'})`);
      resolve(code ?? -1);
    });
  });
}

function compileTask(t: ScenarioTarget): vscode.Task {
  const definition = {type: kTaskType, command: 'compile', scenario: t.scenario, line: t.line,
                      folder: t.folder};
  const task = new vscode.Task(
      definition, vscode.TaskScope.Workspace, `compile ${t.scenario} ${t.line}`, 'scenario_builder',
      new vscode.ProcessExecution(programPath(), compileArgs(t, settings()), {cwd: t.folder}),
      kProblemMatcher);
  task.group = vscode.TaskGroup.Build;
  return task;
}

// The compile tasks of the scenarios in the workspace: one for each train file.
class CompileTasks implements vscode.TaskProvider {
  async provideTasks(): Promise<vscode.Task[]> {
    const trains = await vscode.workspace.findFiles('**/*_*-.txt', '**/node_modules/**', 200);
    const tasks: vscode.Task[] = [];
    for (const uri of trains) {
      let siblings: string[] = [];
      try {
        siblings = await fs.promises.readdir(path.dirname(uri.fsPath));
      } catch {
        continue;
      }
      for (const t of scenarioTargets(uri.fsPath, siblings)) tasks.push(compileTask(t));
    }
    return tasks;
  }
  resolveTask(task: vscode.Task): vscode.Task|undefined {
    const d = task.definition as {scenario?: unknown; line?: unknown; folder?: unknown};
    if (typeof d.scenario !== 'string' || typeof d.line !== 'string') return undefined;
    const folder = typeof d.folder === 'string' ? d.folder :
        vscode.workspace.workspaceFolders?.[0]?.uri.fsPath ?? '.';
    const resolved = compileTask({folder, scenario: d.scenario, line: d.line});
    return new vscode.Task(task.definition, task.scope ?? vscode.TaskScope.Workspace, resolved.name,
                           resolved.source, resolved.execution, kProblemMatcher);
  }
}

// Compile · Plan above a file's [generale].
class GeneralLens implements vscode.CodeLensProvider {
  provideCodeLenses(document: vscode.TextDocument): vscode.CodeLens[] {
    for (let n = 0; n < document.lineCount; ++n) {
      if (!/^\s*\[generale\]/i.test(document.lineAt(n).text)) continue;
      const range = new vscode.Range(n, 0, n, 0);
      return [
        new vscode.CodeLens(range, {title: 'Compile', command: `${kSection}.compile`,
                                    arguments: [document.uri]}),
        new vscode.CodeLens(range, {title: 'Plan', command: `${kSection}.plan`,
                                    arguments: [document.uri]}),
      ];
    }
    return [];
  }
}

// The faults and warnings of the active scenario file and of its scenario's other file.
function updateStatus(item: vscode.StatusBarItem): void {
  const editor = vscode.window.activeTextEditor;
  if (!editor || fileKind(editor.document.uri.fsPath) === 'other') {
    item.hide();
    return;
  }
  const folder = path.dirname(editor.document.uri.fsPath);
  let faults = 0, warnings = 0;
  for (const [uri, list] of vscode.languages.getDiagnostics()) {
    if (uri.scheme !== 'file' || path.dirname(uri.fsPath) !== folder ||
        fileKind(uri.fsPath) === 'other') {
      continue;
    }
    for (const d of list) {
      if (d.source !== 'scenario_builder') continue;
      if (d.severity === vscode.DiagnosticSeverity.Error) ++faults;
      if (d.severity === vscode.DiagnosticSeverity.Warning) ++warnings;
    }
  }
  item.text = faults === 0 && warnings === 0 ? '$(check) scenario' :
                                               `$(error) ${faults} $(warning) ${warnings}`;
  item.tooltip = faults === 0 ? 'The scenario compiles' :
                                `The scenario has ${faults} fault${faults === 1 ? '' : 's'}: it does not compile`;
  item.command = 'workbench.actions.view.problems';
  item.show();
}

export async function activate(context: vscode.ExtensionContext): Promise<void> {
  output = vscode.window.createOutputChannel('scenario_builder');
  const status = vscode.window.createStatusBarItem(vscode.StatusBarAlignment.Left, 50);
  const plan = new PlanPanel(() => client);
  const command = (name: string, f: (uri?: vscode.Uri) => unknown) =>
      vscode.commands.registerCommand(`${kSection}.${name}`, f);
  context.subscriptions.push(
      output, status, plan,
      command('restartServer', restart),
      command('check', async (uri) => {
        const t = await targetOf(uri);
        if (!t) return;
        await saveScenario(t);
        await runProgram(checkArgs(t, settings()), t.folder);
      }),
      command('compile', async (uri) => {
        const t = await targetOf(uri);
        if (!t) return;
        await saveScenario(t);
        await vscode.tasks.executeTask(compileTask(t));
      }),
      command('plan', async (uri) => {
        const file = uri ?? vscode.window.activeTextEditor?.document.uri;
        if (!file || fileKind(file.fsPath) === 'other') {
          void vscode.window.showWarningMessage('Open a line file or a train file to see its plan.');
          return;
        }
        await plan.show(file);
      }),
      command('decompile', async () => {
        const picked = await vscode.window.showOpenDialog(
            {canSelectFiles: false, canSelectFolders: true, openLabel: 'Decompile from here',
             title: 'The folder of the compiled scenario'});
        if (!picked || picked.length === 0) return;
        const folder = picked[0].fsPath;
        const out = path.join(folder, 'decompiled');
        const status = await runProgram(decompileArgs(folder, out, false), folder);
        if (status === 0 || status === 1) {
          const written = (await fs.promises.readdir(out).catch(() => [] as string[]))
                              .filter((f) => fileKind(f) !== 'other');
          for (const f of written) {
            await vscode.window.showTextDocument(vscode.Uri.file(path.join(out, f)), {preview: false});
          }
        }
      }),
      command('format', () => vscode.commands.executeCommand('editor.action.formatDocument')),
      vscode.tasks.registerTaskProvider(kTaskType, new CompileTasks()),
      vscode.languages.registerCodeLensProvider(kSelector, new GeneralLens()),
      vscode.languages.onDidChangeDiagnostics(() => updateStatus(status)),
      vscode.window.onDidChangeActiveTextEditor(() => updateStatus(status)),
      vscode.workspace.onDidChangeConfiguration((event) => {
        if (event.affectsConfiguration(kPathSetting)) void restart();
      }),
  );
  updateStatus(status);
  await start();
}

export function deactivate(): Promise<void> { return stop(); }
