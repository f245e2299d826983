// Runs inside the game's module before it starts: the command line from the page's query, the
// progress kept in IndexedDB, and sound let out on the player's first touch.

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
(function () {
  var events = ['touchend', 'mouseup', 'keyup'];
  function unlock() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    if (context.state === 'running')
      events.forEach(function (e) { window.removeEventListener(e, unlock, true); });
  }
  events.forEach(function (e) { window.addEventListener(e, unlock, true); });
})();
