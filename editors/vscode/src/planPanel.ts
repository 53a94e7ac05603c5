// The plan beside the editor: the page that the server draws from the open documents
// (`scenarioBuilder/plan`), drawn again after each change of the scenario's documents once the
// server has checked them, keeping the page's view; a click on an object in the page reveals
// the line that placed it, and the cursor on an entry selects its object in the page.
import * as path from 'path';
import * as vscode from 'vscode';
import type {LanguageClient} from 'vscode-languageclient/node';

import {Debounced, highlightMessage, planReply, PlanView, revealPlace} from './planMessages';
import {fileKind} from './scenarioFiles';

const kPlanMethod = 'scenarioBuilder/plan';
// The quiet after a change before the plan is asked for again; the server answers after its
// check of the latest text in any case.
const kRedrawDelayMs = 300;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function messagePage(text: string): string {
  const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content="default-src 'none'"></head><body><p>${escaped}</p></body></html>`;
}

export class PlanPanel implements vscode.Disposable {
  private panel: vscode.WebviewPanel|undefined;
  private readonly view = new PlanView();
  private document: vscode.Uri|undefined;
  private readonly refresh: Debounced;
  private readonly subscriptions: vscode.Disposable[] = [];

  constructor(private readonly client: () => LanguageClient | undefined) {
    this.refresh = new Debounced(kRedrawDelayMs, () => this.redraw());
    this.subscriptions.push(
        vscode.workspace.onDidChangeTextDocument((e) => {
          if (this.panel && this.concerns(e.document.uri)) this.refresh.trigger();
        }),
        vscode.window.onDidChangeTextEditorSelection((e) => {
          if (!this.panel || !this.concerns(e.textEditor.document.uri)) return;
          const line = e.selections[0]?.active.line;
          if (line === undefined) return;
          void this.panel.webview.postMessage(highlightMessage(e.textEditor.document.uri.fsPath, line));
        }),
    );
  }

  // A document of the scenario drawn: a scenario file of the same folder.
  private concerns(uri: vscode.Uri): boolean {
    return this.document !== undefined && uri.scheme === 'file' &&
        fileKind(uri.fsPath) !== 'other' &&
        path.dirname(uri.fsPath) === path.dirname(this.document.fsPath);
  }

  async show(document: vscode.Uri): Promise<void> {
    if (this.document?.toString() !== document.toString()) this.view.reset();
    this.document = document;
    if (!this.panel) {
      this.panel = vscode.window.createWebviewPanel(
          'scenarioBuilder.plan', 'Plan', {viewColumn: vscode.ViewColumn.Beside, preserveFocus: true},
          // The page keeps its view while hidden; it loads nothing.
          {enableScripts: true, retainContextWhenHidden: true, localResourceRoots: []});
      this.panel.webview.onDidReceiveMessage((m) => void this.reveal(m));
      this.panel.onDidDispose(() => {
        this.panel = undefined;
        this.view.reset();
        this.refresh.dispose();
      });
    } else {
      this.panel.reveal(vscode.ViewColumn.Beside, true);
    }
    this.panel.title = `Plan: ${path.basename(document.fsPath)}`;
    await this.redraw();
  }

  private async redraw(): Promise<void> {
    const client = this.client();
    const panel = this.panel;
    if (!panel || !this.document) return;
    if (!client) {
      if (this.view.files.length === 0) panel.webview.html = messagePage('The scenario_builder server is not running.');
      return;
    }
    let result: unknown;
    try {
      result = await client.sendRequest(kPlanMethod, {textDocument: {uri: this.document.toString()}});
    } catch (error) {
      // A text that draws no plan yet: the last drawing stays, and the reason is shown.
      vscode.window.setStatusBarMessage(`Plan not drawn: ${errorText(error)}`, 5000);
      if (!this.view.shownPage()) panel.webview.html = messagePage(errorText(error));
      return;
    }
    const reply = planReply(result);
    if (!reply || this.panel !== panel) return;
    const update = this.view.update(reply);
    if (update.kind === 'page') {
      panel.webview.html = update.html;
    } else {
      void panel.webview.postMessage(update.message);
    }
  }

  private async reveal(message: unknown): Promise<void> {
    const place = revealPlace(message, this.view.files);
    if (!place) return;
    const uri = vscode.Uri.file(place.file);
    const open = vscode.window.visibleTextEditors.find((e) => e.document.uri.fsPath === uri.fsPath);
    const editor = await vscode.window.showTextDocument(
        uri, {viewColumn: open?.viewColumn ?? vscode.ViewColumn.One, preserveFocus: false});
    const at = new vscode.Position(Math.min(place.line, editor.document.lineCount - 1), 0);
    editor.selection = new vscode.Selection(at, at);
    editor.revealRange(new vscode.Range(at, at), vscode.TextEditorRevealType.InCenterIfOutsideViewport);
  }

  dispose(): void {
    this.refresh.dispose();
    this.panel?.dispose();
    for (const s of this.subscriptions) s.dispose();
  }
}
