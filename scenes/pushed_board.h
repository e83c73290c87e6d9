// What the game-over and pause screens share: both are boards pushed over
// the level player, with the waiting mascot, a level-list button and a
// retry button dressed by the same design rows, and focus marks of the
// squared pair. Nothing here keeps a node. Engine thread only.
#pragma once

#include "scenes/screen_frame.h"

namespace pushed_board {

// "greatBoard" and "wobbitWaiting_1" under `layoutRoot`, the level-list
// button (menuButton pictures) and the retry button (reloadButton
// pictures), by the design rule. Nothing without a design.
void applyDesign(const LorvaneRuntime::LorvaneApplication* application, engine::Node* layoutRoot,
                 engine::ui::Button* menuButton, engine::ui::Button* retryButton);

// The focus pairs of `buttons` from squaredButtonFocus and
// squaredButtonFocusEffect.
void applyFocusDesign(const LorvaneRuntime::LorvaneApplication* application,
                      const frame::ButtonList& buttons);

}  // namespace pushed_board
