// Runs inside the game's module before it starts: the command line from the page's query, the
// progress kept in IndexedDB, sound let out on the player's first touch, and the page's life
// told to the game (out of sight, its WebGL context lost and back).

// ?level=2&seed=7&recording gives "--level 2 --seed 7 --recording", after the page's own
// options (OpenGL ES, the preloaded content, the data folder kept in the browser).
Module['arguments'] = (function () {
  var args = ['--gles', '--content', '/content', '--data-dir', '/data'];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

// The data folder lives in memory over IndexedDB: read before main starts, written back right
// after every save (Files.cpp calls persistFiles), one write at a time.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('idbfs');
  FS.syncfs(true, function (err) {
    if (err) console.error('speedgame: cannot read the saved progress: ' + err);
    removeRunDependency('idbfs');
  });
});
// persistBusy says whether a write is under way or asked for (the browser test waits on it).
var persistAgain = false;
Module['persistBusy'] = false;
Module['persistFiles'] = function () {
  if (Module['persistBusy']) {
    persistAgain = true;
    return;
  }
  Module['persistBusy'] = true;
  FS.syncfs(false, function (err) {
    if (err) console.error('speedgame: cannot keep the progress: ' + err);
    Module['persistBusy'] = false;
    if (persistAgain) {
      persistAgain = false;
      Module['persistFiles']();
    }
  });
};

// Browsers start audio suspended until a gesture; a resume() asked during touchstart can stay
// suspended, one at the end of the touch (or click, or key) works.
// Only a touch on the game lets it out (not one on the "turn your phone" screen); once let out
// the game may suspend and resume the context as it pauses (Module.audioLetOut).
(function () {
  var events = ['touchend', 'mouseup', 'keyup'];
  function unlock(event) {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context || (event.type !== 'keyup' && event.target !== Module['canvas'])) return;
    Module['audioLetOut'] = true;
    if (context.state === 'suspended') context.resume();
    if (context.state === 'running')
      events.forEach(function (e) { window.removeEventListener(e, unlock, true); });
  }
  events.forEach(function (e) { window.addEventListener(e, unlock, true); });
})();

// The page out of sight (another tab or app, a locked phone; a page about to be frozen or
// closed) pauses the game, which saves at once: a phone may end it there without a word. The
// "turn your phone" screen hides the game too (Module.turned; the page calls pageChanged).
(function () {
  var hidden = false;
  function tell(event) {
    var leaving = event && (event.type === 'freeze' || event.type === 'pagehide');
    var now = leaving || document.visibilityState === 'hidden' || !!Module['turned'];
    if (now === hidden || !Module['mainLoopRunning']) return;
    hidden = now;
    Module['_speedgame_page_hidden'](now ? 1 : 0);
  }
  Module['pageChanged'] = tell;
  document.addEventListener('visibilitychange', tell);
  document.addEventListener('freeze', tell);
  document.addEventListener('resume', tell);
  window.addEventListener('pagehide', tell);
  window.addEventListener('pageshow', tell);
})();

// A lost WebGL context (memory pressure, the GPU process restarted) is waited for: preventing
// the default lets the browser give it back, and the game then makes everything it draws again.
Module['preRun'].push(function () {
  var canvas = Module['canvas'];
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    if (Module['mainLoopRunning']) Module['_speedgame_context_lost']();
  });
  canvas.addEventListener('webglcontextrestored', function () {
    if (Module['mainLoopRunning']) Module['_speedgame_context_restored']();
  });
});
