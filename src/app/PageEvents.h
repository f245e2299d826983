// The browser page's life around the game, which the page (web/pre.js) reports as it happens,
// between frames: hidden and shown again (another tab, the home screen, a locked phone), and its
// WebGL context lost and restored. Out of sight the game pauses and saves at once. The page (and
// its tests) may also ask where an interface element is, to touch it.
#pragma once

class Game;

// The game the page reports to; nullptr when none plays. Browser only.
void AttachPage(Game* game);
