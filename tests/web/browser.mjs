// Headless Chromium for the page tests, through playwright-core: a fresh
// profile in `work`, the flags every page test runs with, and the page
// errors collected.
import { createRequire } from 'node:module';
import path from 'node:path';

export async function launchBrowser(chromiumPath, nodeModules, work) {
  const { chromium } = createRequire(path.join(path.resolve(nodeModules), 'x.js'))('playwright-core');
  const context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 1280, height: 960 },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const errors = [];
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  return { context, page, errors };
}
