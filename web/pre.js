// Runs before the game's own JavaScript (--pre-js): the command line from the page's
// address, the data directory on IndexedDB, the tab's claim on the game, and the
// automation entry point. main starts only once the data is loaded and the claim
// is answered.
(function() {
  var query = new URLSearchParams(window.location.search);
  var page = {
    claimed: false,
    syncs: 0,         // copies to IndexedDB finished
    syncing: false,
    syncAgain: false,
    answers: [],      // resolvers of the commands not answered yet, oldest first
    automation: false,
    exitCode: null,   // set when the game has quit
  };
  Module.tenslots = page;

  // ?automation=1 drives the game by commands (see web/README.md); the other
  // parameters are options of the game's command line: ?seed=7&name=Ann is
  // --seed 7 --name Ann, and ?offline or ?debug a switch. Only these: an address is
  // anybody's to write, and the backup place and the data directory are not a link's
  // to choose (the player chooses the backup place in the game).
  var options = {seed: true, name: true, guest: true, opponent: true, offline: false,
                 debug: false};
  var args = ['--data-dir', '/data/tenslots'];
  query.forEach(function(value, key) {
    if (key === 'automation') {
      if (value !== '0') args.push('--automation');
    } else if (!Object.prototype.hasOwnProperty.call(options, key)) {
      console.warn('tenslots: the page takes no option "' + key + '"; it is left out');
    } else if (options[key]) {
      args.push('--' + key, value);
    } else if (value !== '0') {
      args.push('--' + key);
    }
  });
  Module.arguments = args;

  var readyResolve;
  page.ready = new Promise(function(resolve) { readyResolve = resolve; });
  function loaded() {
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
  }
  page.started = function(automation) {
    page.automation = automation;
    page.running = true;
    loaded();
    readyResolve(automation);
  };
  page.ended = function(code) {
    page.exitCode = code;
    // Commands sent after the one that quit are not run.
    page.answers.splice(0).forEach(function(resolve) {
      resolve(JSON.stringify({ok: false, error: 'the game has quit'}));
    });
    // The last flush has been made: another tab may have the game now, once this
    // tab's last copy to IndexedDB is done.
    (function releaseWhenCopied() {
      if (page.syncing) return setTimeout(releaseWhenCopied, 50);
      if (page.releaseClaim) page.releaseClaim();
    })();
    page.showMessage(code === 0 ? 'The game has ended.' : 'The game has ended with unsaved data.');
  };

  // A browser that cannot run the game (no WebAssembly, a file that does not load).
  Module.onAbort = function(what) {
    page.showMessage('The game cannot run in this browser: ' + what);
  };

  page.showMessage = function(text) {
    loaded();
    readyResolve(page.automation);  // a start that failed: commands are answered so
    var box = document.getElementById('message');
    if (box) {
      box.textContent = text;
      box.hidden = false;
    }
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.hidden = true;
  };

  // The automation driver: one command line in, a promise of its answer (the JSON
  // line) out. Commands are answered in the order they were sent.
  page.command = function(line) {
    return page.ready.then(function() {
      if (!page.running || page.exitCode !== null)
        return JSON.stringify({ok: false, error: 'the game is not running'});
      return new Promise(function(resolve) {
        page.answers.push(resolve);
        Module.ccall('tenslots_command', null, ['string'], [String(line)]);
      });
    });
  };
  page.answer = function(line) {
    var resolve = page.answers.shift();
    if (resolve) resolve(line);
  };
  page.idle = function() {
    return Module.ccall('tenslots_idle', 'number', [], []) !== 0;
  };
  window.tenslots = page;

  // A fallback font, fetched from fonts/ beside the page the first time a text needs
  // it; the game is told, and draws its texts again.
  page.fontsFetched = [];
  page.fetchFont = function(name) {
    fetch('fonts/' + encodeURIComponent(name)).then(function(reply) {
      if (!reply.ok) throw new Error('HTTP ' + reply.status);
      return reply.arrayBuffer();
    }).then(function(data) {
      FS.writeFile('/fonts/' + name, new Uint8Array(data));
      return true;
    }).catch(function(err) {
      console.warn('tenslots: cannot fetch the font ' + name + ': ' + err);
      return false;
    }).then(function(ok) {
      Module.ccall('tenslots_font_fetched', null, ['string', 'number'], [name, ok ? 1 : 0]);
      page.fontsFetched.push(name);
      Module.ccall('tenslots_wake', null, [], []);
    });
  };

  // Typed text: the keys go to SDL as they are; while an entry field takes text the
  // focus is kept in a text element of the page's, where an input method (Chinese,
  // Japanese, a phone's keyboard) can compose, and what it receives whole is handed
  // on as typed text. Plain keys never reach it: SDL takes their characters first.
  page.textInputActive = function() {
    return Module.ccall('tenslots_text_input_active', 'number', [], []) !== 0;
  };
  page.followTextInput = function() {
    var box = document.getElementById('text');
    if (!box || !page.running || page.exitCode !== null) return;
    var wanted = page.textInputActive();
    if (wanted && document.activeElement !== box) box.focus({preventScroll: true});
    if (!wanted && document.activeElement === box) box.blur();
  };
  page.sendText = function(text) {
    if (text) Module.ccall('tenslots_text', null, ['string'], [text]);
  };
  function afterNextFrames() {
    requestAnimationFrame(function() { requestAnimationFrame(page.followTextInput); });
  }
  function watchTextBox() {
    var box = document.getElementById('text');
    if (!box) return;
    box.addEventListener('compositionend', function(e) {
      page.sendText(e.data);
      box.value = '';
    });
    box.addEventListener('input', function(e) {
      if (e.isComposing || e.inputType === 'insertCompositionText') return;
      // Text, not the line breaks or deletions whose keys SDL has had already.
      var kinds = ['insertText', 'insertReplacementText', 'insertFromPaste', 'insertFromDrop',
                   'insertFromComposition'];
      if (kinds.indexOf(e.inputType) >= 0) page.sendText(e.data || box.value);
      box.value = '';
    });
  }
  if (document.readyState === 'loading') {
    window.addEventListener('DOMContentLoaded', watchTextBox);
  } else {
    watchTextBox();
  }
  ['pointerup', 'keyup'].forEach(function(type) {
    window.addEventListener(type, function() { if (page.running) afterNextFrames(); }, true);
  });

  // Whether WebGL is drawn by a graphics card: the game then draws with it (sharp at
  // the device's pixel ratio); emulated on the processor (SwiftShader, llvmpipe) it is
  // slower than SDL's software renderer, which the game takes then. Asked once.
  var hardware = null;
  page.hardwareGraphics = function() {
    if (hardware !== null) return hardware;
    hardware = false;
    try {
      var gl = document.createElement('canvas').getContext('webgl');
      if (gl) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        hardware = !/swiftshader|llvmpipe|softpipe|software|basic render/i.test(name);
        page.graphics = name;
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) {
      hardware = false;
    }
    return hardware;
  };

  // From memory to IndexedDB after every flush; a copy asked for while one runs
  // follows it.
  page.persist = function() {
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function done(err) {
      // A copy that fails (the browser's storage is full or refused) is told on the
      // page until one succeeds: what the game holds is kept only while the tab is open.
      page.persistError = err ? String(err) : null;
      var notice = document.getElementById('notice');
      if (notice) {
        notice.textContent = err ? 'Your scores and settings cannot be stored in this ' +
            'browser now (' + err + '); they are kept while this tab stays open.' : '';
        notice.hidden = !err;
      }
      if (err) console.error('tenslots: cannot save to IndexedDB: ' + err);
      if (page.syncAgain) {
        page.syncAgain = false;
        FS.syncfs(false, done);
        return;
      }
      page.syncing = false;
      page.syncs++;
    });
  };

  // A tab going away copies what was written since the last flush (the log) too.
  window.addEventListener('pagehide', function() {
    if (page.claimed && typeof FS !== 'undefined') page.persist();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tenslots-data');
    // The data is read once the claim is held, so that it is what the last tab to hold
    // the claim copied (a tab gives the claim up only after its last copy).
    function load() {
      FS.syncfs(true, function(err) {
        if (err) {
          // As on the desktop, never a game on an empty store in place of one that could
          // not be read: its first copy back would overwrite the scores. main never runs.
          page.loadError = String(err);
          page.showMessage('The saved settings and scores cannot be read from this ' +
                           'browser\'s storage (IndexedDB: ' + err + ').\nNothing was ' +
                           'changed; allow the site to store data and open the page again.');
          return;
        }
        removeRunDependency('tenslots-data');
      });
    }
    // One tab at a time: the claim is held until the game quits or the tab closes; a tab
    // without it starts the game only to be told so. Without the lock manager (an old
    // browser) every tab gets it.
    function claimed(held) {
      page.claimed = held;
      if (held) {
        load();
      } else {
        removeRunDependency('tenslots-data');
      }
    }
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('tenslots-game', {ifAvailable: true}, function(lock) {
        claimed(lock !== null);
        if (lock) return new Promise(function(release) { page.releaseClaim = release; });
      });
    } else {
      claimed(true);
    }
  });
})();
