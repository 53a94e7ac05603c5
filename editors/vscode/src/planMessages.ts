// The plan panel's side of the talk with the page it shows, and what it does with each plan
// the server draws. The page (the one `plan -o FILE.html` writes) posts {type: 'reveal', file,
// line} when a linked object is clicked, and takes {type: 'scene', scene} (a new drawing that
// keeps its view) and {type: 'highlight', file, line}. Nothing here touches the editor, so
// that the tests can run it under node alone.
import * as path from 'path';

// Where a clicked object was placed: a file's path and a line counted from 0.
export interface SourcePlace {
  file: string;
  line: number;
}

// The place a message from the page asks to reveal; nothing for any other message, or one whose
// file or line is not of the right form. `files` are the scenario's text files: a link names
// one of them by its path or by its leaf name, and only those are revealed.
export function revealPlace(message: unknown, files: readonly string[]): SourcePlace|undefined {
  if (typeof message !== 'object' || message === null) return undefined;
  const m = message as {type?: unknown; file?: unknown; line?: unknown};
  if (m.type !== 'reveal' || typeof m.file !== 'string' || typeof m.line !== 'number') {
    return undefined;
  }
  if (!Number.isInteger(m.line) || m.line < 1) return undefined;
  const wanted = m.file;
  const match = files.find((f) => samePath(f, wanted)) ??
      files.find((f) => leafOf(f).toLowerCase() === leafOf(wanted).toLowerCase());
  if (match === undefined) return undefined;
  return {file: match, line: m.line - 1};
}

// The message that selects the object placed by a line (from 0) of a file.
export function highlightMessage(file: string, line: number): {type: 'highlight'; file: string; line: number} {
  return {type: 'highlight', file, line: line + 1};
}

function leafOf(file: string): string {
  return file.split(/[\\/]/).pop() ?? file;
}

function samePath(a: string, b: string): boolean {
  return path.normalize(a) === path.normalize(b);
}

// A plan reply of the server, as far as the panel uses it.
export interface PlanReply {
  html: string;
  scene: string;
  files: string[];
  note: string;
}

export function planReply(result: unknown): PlanReply|undefined {
  if (typeof result !== 'object' || result === null) return undefined;
  const r = result as Record<string, unknown>;
  if (typeof r.html !== 'string' || typeof r.scene !== 'string') return undefined;
  const files = Array.isArray(r.files) ? r.files.filter((f): f is string => typeof f === 'string') : [];
  return {html: r.html, scene: r.scene, files, note: typeof r.note === 'string' ? r.note : ''};
}

// What the panel does with a new drawing: the first one becomes the page; the next ones are
// posted to the page, which redraws them keeping its view, its position and zoom. A page
// loaded anew (the panel was made again) takes the page again.
export type PanelUpdate = {kind: 'page'; html: string}|{kind: 'post'; message: {type: 'scene'; scene: string}};

export class PlanView {
  private shown = false;
  files: string[] = [];

  update(reply: PlanReply): PanelUpdate {
    this.files = reply.files;
    if (!this.shown) {
      this.shown = true;
      return {kind: 'page', html: reply.html};
    }
    return {kind: 'post', message: {type: 'scene', scene: reply.scene}};
  }

  shownPage(): boolean { return this.shown; }

  // The page is gone (the panel was disposed, or its content reloaded).
  reset(): void { this.shown = false; }
}

// Runs `work` after `delayMs` of quiet, and never two at once: a call that comes while one runs
// runs once more after it.
export class Debounced {
  private timer: ReturnType<typeof setTimeout>|undefined;
  private running = false;
  private again = false;

  constructor(private readonly delayMs: number, private readonly work: () => Promise<void>) {}

  trigger(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.run();
    }, this.delayMs);
  }

  private async run(): Promise<void> {
    if (this.running) {
      this.again = true;
      return;
    }
    this.running = true;
    try {
      await this.work();
    } finally {
      this.running = false;
      if (this.again) {
        this.again = false;
        void this.run();
      }
    }
  }

  dispose(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }
}
