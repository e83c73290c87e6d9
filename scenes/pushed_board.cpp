#include "scenes/pushed_board.h"

#include "content/application.h"
#include "content/design.h"

namespace pushed_board {

using frame::Texture;

void applyDesign(const LorvaneRuntime::LorvaneApplication* application, engine::Node* layoutRoot,
                 engine::ui::Button* menuButton, engine::ui::Button* retryButton) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  frame::applyDesign(frame::packageFolder(application),
                     {
                         {frame::child(layoutRoot, "greatBoard"), s.greatBoard, Texture::kImage},
                         {menuButton, s.menuButton, Texture::kNormal},
                         {menuButton, s.menuButtonPressed, Texture::kPressed},
                         {menuButton, s.menuButtonDisabled, Texture::kDisabled},
                         {retryButton, s.reloadButton, Texture::kNormal},
                         {retryButton, s.reloadButtonPressed, Texture::kPressed},
                         {retryButton, s.reloadButtonDisabled, Texture::kDisabled},
                         {frame::child(layoutRoot, "wobbitWaiting_1"), design.wobbit.wobbitWaiting,
                          Texture::kImage},
                     });
}

void applyFocusDesign(const LorvaneRuntime::LorvaneApplication* application,
                      const frame::ButtonList& buttons) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = application->design->sprites;
  frame::applyFocusMarkDesign(buttons, frame::packageFolder(application), s.squaredButtonFocus,
                              s.squaredButtonFocusEffect);
}

}  // namespace pushed_board
