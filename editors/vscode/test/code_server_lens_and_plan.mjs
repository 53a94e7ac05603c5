// Takes docs/vscode-lens.png (the code lens above "[generale]" and the status bar item) and
// docs/vscode-plan.png (the live plan beside the editor) in VS Code itself: code-server, the
// browser build of VS Code, driven by headless Chromium. A manual step, not run by the tests:
// it needs code-server and playwright-core, which the project does not install.
//
// How the pictures in the README were made (code-server 4.100.3, playwright-core 1.64.1, as
// root on the development machine, whose network reaches npm but not GitHub):
//   1. npm install --ignore-scripts code-server@4.100.3 playwright-core@1.64.1 in a scratch
//      folder; then, in node_modules/code-server/lib/vscode, npm install --omit=dev
//      --ignore-scripts, npm rebuild of its native modules (kerberos, @vscode/spdlog,
//      native-watchdog, node-pty, @vscode/deviceid; Debian's libkrb5-dev, libsecret-1-dev,
//      libxkbfile-dev and libx11-dev), Debian's rg copied to
//      node_modules/@vscode/ripgrep/bin/rg, node_modules.asar linked to node_modules, the
//      scripts of bin/ linked as postinstall.sh links them, and npm install --omit=dev
//      --ignore-scripts in extensions/; npm rebuild argon2 in the scratch folder.
//   2. code-server --install-extension build/scenario-builder-*.vsix, and in the user settings
//      "scenarioBuilder.server.path" set to the program.
//   3. scenario_builder sources --dir FOLDER, then
//      code-server --auth none --bind-addr 127.0.0.1:8765 FOLDER
//   4. node code_server_lens_and_plan.mjs 'http://127.0.0.1:8765/?folder=FOLDER' docs
import { chromium } from 'playwright-core';

const [url, out] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 1920, height: 860 } });
await page.goto(url, { waitUntil: 'domcontentloaded' });
await page.waitForSelector('.monaco-workbench', { timeout: 60000 });
await page.waitForTimeout(4000);

const open = async (name) => {
  await page.keyboard.press('Control+P');
  await page.waitForTimeout(800);
  await page.keyboard.type(name);
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
};
const command = async (title) => {
  await page.keyboard.press('Control+Shift+P');
  await page.waitForTimeout(800);
  await page.keyboard.type(title);
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
};

// The line file: its code lens above "[generale]" and the status bar once it is checked.
await open('Roccalta_ Valfiorita_linea.txt');
await page.waitForSelector('.codelens-decoration', { timeout: 30000 });
await page.waitForTimeout(3000);
await page.screenshot({ path: `${out}/vscode-lens.png` });
console.log('lens:', (await page.locator('.codelens-decoration').first().textContent()).trim());
const status = await page.locator('.statusbar-item', { hasText: /scenario|LINEA|Roccalta/i })
  .first().textContent().catch(() => '');
console.log('status bar:', status.trim());

// The train file, then the plan beside it, with the side bar closed to give them room.
await page.keyboard.press('Control+B');
await open('Roccalta_ Valfiorita_LINEA 7-.txt');
await page.waitForTimeout(3000);
await command('Show the plan beside the editor');
await page.waitForTimeout(8000);
console.log('tabs:', (await page.locator('.tab .label-name').allTextContents()).join(' | '));

// A click on a station in the plan reveals its line in the editor: the status bar's
// "Ln N" follows.
const lineOf = async () =>
  (await page.locator('.statusbar-item', { hasText: /^Ln \d+/ }).first().textContent()).trim();
console.log('before the click:', await lineOf());
let clicked = false;
for (const frame of page.frames()) {
  const station = frame.locator('text=OBELISCO').first();
  if (await station.count().catch(() => 0)) {
    await station.click({ force: true });
    clicked = true;
    break;
  }
}
await page.waitForTimeout(2000);
console.log('clicked a station:', clicked, '; after the click:', await lineOf());
await page.waitForTimeout(1500);
await page.screenshot({ path: `${out}/vscode-plan.png` });
await browser.close();
