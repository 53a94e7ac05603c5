// The command lines of the program's commands as the extension runs them, from the settings.
// Nothing here touches the editor, so that the tests can run it under node alone.
import * as path from 'path';

import {ScenarioTarget} from './scenarioFiles';

// The settings under scenarioBuilder.compile, with their defaults.
export interface CompileSettings {
  outDir: string;  // empty: beside the text files
  noGeometry: boolean;
  force: boolean;
  warningsAsErrors: boolean;
  noWarnings: boolean;
  errorLimit: number;    // 0: all
  warningLimit: number;  // 0: all
}

export const kDefaultCompileSettings: CompileSettings = {
  outDir: '',
  noGeometry: false,
  force: false,
  warningsAsErrors: false,
  noWarnings: false,
  errorLimit: 20,
  warningLimit: 50,
};

// Reads the settings from a getter, keeping the default for a value of the wrong type.
export function compileSettings(get: (key: string) => unknown): CompileSettings {
  const out: CompileSettings = {...kDefaultCompileSettings};
  const text = get('outDir');
  if (typeof text === 'string') out.outDir = text.trim();
  for (const key of ['noGeometry', 'force', 'warningsAsErrors', 'noWarnings'] as const) {
    const v = get(key);
    if (typeof v === 'boolean') out[key] = v;
  }
  for (const key of ['errorLimit', 'warningLimit'] as const) {
    const v = get(key);
    if (typeof v === 'number' && Number.isInteger(v) && v >= 0) out[key] = v;
  }
  return out;
}

function diagnosticOptions(s: CompileSettings): string[] {
  const args: string[] = [];
  if (s.warningsAsErrors) args.push('--warnings-as-errors');
  if (s.noWarnings) args.push('--no-warnings');
  args.push(`--error-limit=${s.errorLimit}`, `--warning-limit=${s.warningLimit}`);
  // The output is read by the problem matcher and shown in a terminal that is not one.
  args.push('--color=never');
  return args;
}

// `check`: every fault and warning, nothing written. The names come after "--": a scenario
// name may begin with "-".
export function checkArgs(t: ScenarioTarget, s: CompileSettings): string[] {
  const args = ['check', '--dir', t.folder];
  if (s.noGeometry) args.push('--no-geometry');
  return [...args, ...diagnosticOptions(s), '--', t.scenario, t.line];
}

// `compile`: the binary files into outDir (relative to the text files' folder) or beside the
// text files.
export function compileArgs(t: ScenarioTarget, s: CompileSettings): string[] {
  const args = ['compile', '--dir', t.folder];
  if (s.outDir) args.push('--out', path.resolve(t.folder, s.outDir));
  if (s.noGeometry) args.push('--no-geometry');
  if (s.force) args.push('--force');
  args.push('-v');
  return [...args, ...diagnosticOptions(s), '--', t.scenario, t.line];
}

// `decompile`: the text files of the compiled scenario in `folder`, written into `out`.
export function decompileArgs(folder: string, out: string, force: boolean): string[] {
  const args = ['decompile', '--dir', folder, '--out', out];
  if (force) args.push('--force');
  return args;
}
