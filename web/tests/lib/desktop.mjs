// The desktop build in a real window on a virtual X display, driven through its
// automation driver (one command a line on standard input, one JSON answer a line).
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

// An Xvfb server on a display number it picks itself (-displayfd).
export function startXvfb(screen = '800x1000x24') {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'],
                    {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    x.once('error', (e) => reject(new Error(`Xvfb cannot be started: ${e.message}`)));
    x.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
    x.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n'))
        resolve({display: `:${text.trim()}`, stop: () => x.kill('SIGTERM')});
    });
  });
}

// The game binary with `args`, in a window of `display`; ask(line) resolves with the
// parsed answer.
export function startDesktopGame(binary, display, args) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tenslots-desktop-'));
  const child = spawn(binary, ['--automation', '--data-dir', dataDir, ...args], {
    stdio: ['pipe', 'pipe', 'pipe'],
    env: {...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy'},
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const lines = readline.createInterface({input: child.stdout});
  const waiting = [];
  lines.on('line', (l) => waiting.shift()?.resolve(l));
  child.once('exit', (code) => {
    for (const w of waiting.splice(0))
      w.reject(new Error(`the desktop game ended (${code}): ${stderr.slice(-2000)}`));
  });
  return {
    dataDir,
    ask(line) {
      return new Promise((resolve, reject) => {
        waiting.push({resolve: (l) => resolve(JSON.parse(l)), reject});
        child.stdin.write(line + '\n');
      });
    },
    stop() {
      child.stdin.end();
      setTimeout(() => child.kill('SIGKILL'), 5000).unref();
      return new Promise((done) => child.exitCode !== null ? done() : child.once('exit', done));
    },
  };
}
