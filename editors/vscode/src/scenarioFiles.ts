// What a file's name says about the scenario it belongs to, as the program reads the names: a
// line file is SCENARIO_linea.txt, a train file SCENARIO_LINE-.txt. Nothing here touches the
// editor, so that the tests can run it under node alone.
import * as path from 'path';

export const kLineSuffix = '_linea.txt';
export const kTrainSuffix = '-.txt';

export interface ScenarioTarget {
  folder: string;
  scenario: string;
  line: string;
}

export type FileKind = 'line'|'train'|'other';

export function fileKind(file: string): FileKind {
  const leaf = path.basename(file).toLowerCase();
  if (leaf.endsWith(kLineSuffix) && leaf.length > kLineSuffix.length) return 'line';
  if (leaf.endsWith(kTrainSuffix) && leaf.slice(0, -kTrainSuffix.length).includes('_')) {
    return 'train';
  }
  return 'other';
}

function hasSuffix(leaf: string, suffix: string): boolean {
  return leaf.length > suffix.length && leaf.toLowerCase().endsWith(suffix);
}

// The scenarios that a file's name can belong to, given the names of the files in its folder
// (`siblings`, leaf names). A train file's scenario name ends at the "_" that a line file of
// the folder follows, the longest such name first, and at the last "_" when none is there. A
// line file goes with each train file of its scenario in the folder.
export function scenarioTargets(file: string, siblings: readonly string[]): ScenarioTarget[] {
  const folder = path.dirname(file);
  const leaf = path.basename(file);
  const kind = fileKind(file);
  if (kind === 'line') {
    const scenario = leaf.slice(0, -kLineSuffix.length);
    const prefix = `${scenario}_`;
    return siblings
        .filter((s) => s.startsWith(prefix) && hasSuffix(s, kTrainSuffix) &&
                    s.length > prefix.length + kTrainSuffix.length)
        .map((s) => ({folder, scenario, line: s.slice(prefix.length, -kTrainSuffix.length)}))
        .sort((a, b) => a.line.localeCompare(b.line));
  }
  if (kind !== 'train') return [];
  const stem = leaf.slice(0, -kTrainSuffix.length);
  const lineFiles = new Set(siblings.filter((s) => hasSuffix(s, kLineSuffix)));
  let best: number|undefined;
  for (let at = stem.indexOf('_'); at > 0; at = stem.indexOf('_', at + 1)) {
    if (lineFiles.has(stem.slice(0, at) + kLineSuffix)) best = at;
  }
  const cut = best ?? stem.lastIndexOf('_');
  if (cut <= 0 || cut === stem.length - 1) return [];
  return [{folder, scenario: stem.slice(0, cut), line: stem.slice(cut + 1)}];
}

// The scenario's two text files.
export function scenarioFiles(target: ScenarioTarget): {lineFile: string; trainFile: string} {
  return {
    lineFile: path.join(target.folder, target.scenario + kLineSuffix),
    trainFile: path.join(target.folder, `${target.scenario}_${target.line}${kTrainSuffix}`),
  };
}
