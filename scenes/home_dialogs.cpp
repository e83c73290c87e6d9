/*
 * Wraps two parts of the home layout, the mute picture and the warning dialog, so that the home
 * screen can drive them without knowing their child nodes. The constructors look the children up
 * once, and the later calls work on the stored pointers. The dialog keeps its own focus index,
 * apart from the home screen's.
 */
#include "scenes/home_dialogs.h"

#include "content/application.h"
#include "content/design.h"
#include "platform/engine/node.h"
#include "platform/engine/widgets.h"
#include "scenes/screen_frame.h"

using engine::ui::Button;
using frame::Texture;

SoundOptionNode::SoundOptionNode(engine::Node* root)
    : root(root),
      soundButton(frame::child<Button>(root, "soundButton")),
      muteButton(frame::child<engine::ui::ImageView>(root, "muteButton")) {}

// Changes the picture only; the caller switches the sound itself.
void SoundOptionNode::setMuted(bool muted) {
  if (muteButton != nullptr) muteButton->setVisible(muted);
}

// The list always holds one entry, even when the lookup gives null, so buttons.front() is valid
// but its result still needs a check.
DebugWarnMessageLeyer::DebugWarnMessageLeyer(engine::Node* root)
    : root(root),
      messageText(frame::child<engine::ui::Text>(root, "messageText")),
      buttons{frame::child<Button>(root, "exitButton")} {}

// A dialog without a root counts as hidden, so it never holds back the home screen's Enter key.
bool DebugWarnMessageLeyer::isVisible() const { return root != nullptr && root->isVisible(); }

void DebugWarnMessageLeyer::setVisible(bool visible) {
  if (root != nullptr) root->setVisible(visible);
}

void DebugWarnMessageLeyer::updateTVNodePosition() { frame::updateFocusMarks(buttons, focusIndex); }

bool DebugWarnMessageLeyer::step(int delta) {
  // The marks are redrawn only after a real move, and false tells the caller that the focus
  // stayed.
  if (!frame::guardedStep(buttons, &focusIndex, delta)) return false;
  updateTVNodePosition();
  return true;
}

bool DebugWarnMessageLeyer::receiveKeyUpRelease() { return step(-1); }
bool DebugWarnMessageLeyer::receiveKeyLeftRelease() { return step(-1); }
bool DebugWarnMessageLeyer::receiveKeyDownRelease() { return step(1); }
bool DebugWarnMessageLeyer::receiveKeyRightRelease() { return step(1); }

void DebugWarnMessageLeyer::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                        std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& sprites = application->design->sprites;
  Button* exitButton = buttons.front();
  frame::applyDesign(folder, {{exitButton, sprites.closeApp, Texture::kNormal},
                              {exitButton, sprites.closeAppPressed, Texture::kPressed},
                              {exitButton, sprites.closeAppDesabled, Texture::kDisabled}});
}
