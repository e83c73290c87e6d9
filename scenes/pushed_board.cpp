/*
 * Holds what the pushed screens have in common: layout, menu and restart buttons, rain, focus
 * handling and the loading node. init wires it all up, calling initButtons midway so that the
 * subclass can add its buttons and fill focusOrder. Touches go from button listeners to the
 * virtual ways out, remote keys go through onKeyReleased, and both share focusIndex, an index into
 * focusOrder that UpdateTVNodeSelector turns into visible marks. Once leaving is set, keys are
 * ignored.
 */
#include "scenes/pushed_board.h"

#include "content/application.h"
#include "content/design.h"
#include "platform/engine/particles.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"

using engine::ui::Button;
using frame::Texture;

// The one name serves twice, as the node's name and as the layout that init loads.
PushedBoard::PushedBoard(const char* name, int firstFocus)
    : application(frame::gameApplication()),
      currentApplication(frame::currentApplication()),
      focusIndex(firstFocus),
      layoutName(name) {
  setName(name);
}

PushedBoard::~PushedBoard() {
  if (loadingAdAnimation != nullptr) loadingAdAnimation->stopAllActions();
}

bool PushedBoard::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, layoutName);
  gotoMenuButton = frame::child<Button>(layoutRoot, "gotoMenuButton");
  restartButton = frame::child<Button>(layoutRoot, "restartButton");
  loadingAdAnimation = frame::child(layoutRoot, frame::kLoadingNode);
  if (gotoMenuButton != nullptr) {
    // The call is virtual and lands in the subclass; true lets a touch move the focus to the
    // touched button.
    gotoMenuButton->addClickEventListener(
        [this](engine::Ref* sender) { GoToLevelSelectionScene(sender, true); });
  }
  if (restartButton != nullptr) {
    restartButton->addClickEventListener([this](engine::Ref* sender) { Retry(sender, true); });
  }
  // Has to run after the lookups above, whose results the subclass puts into focusOrder, and
  // before the design and focus calls below, which read that list. Being virtual, it could not be
  // called from the constructor and still reach the subclass.
  initButtons();
  // The rain falls in front of the layout.
  if (engine::ParticleRain* rain = engine::ParticleRain::create()) addChild(rain);
  frame::listenKeyReleases(this, &PushedBoard::onKeyReleased);
  keyboardEnabled = true;
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  InitLoadingAnimation();
  UpdateTVNodeSelector();
  return true;
}

// ---- focus and keys

void PushedBoard::focusOn(int position) {
  focusIndex = position;
  UpdateTVNodeSelector();
}

void PushedBoard::setButtonsEnabled(bool enabled) {
  for (Button* button : focusOrder) {
    // A button the layout lacks stays in the list as null, which keeps the later positions
    // unshifted.
    if (button != nullptr) button->setEnabled(enabled);
  }
}

void PushedBoard::UpdateTVNodeSelector() {
  frame::updateFocusMarks(focusOrder, focusIndex, rockingButton);
}

void PushedBoard::receiveKeyLeftRelease() {
  if (frame::plainStep(focusOrder.size(), &focusIndex, -1)) UpdateTVNodeSelector();
}

void PushedBoard::receiveKeyRightRelease() {
  if (frame::plainStep(focusOrder.size(), &focusIndex, +1)) UpdateTVNodeSelector();
}

void PushedBoard::previousWithClick() {
  // The result of plainStep stays inside the step handler, so the click sounds even when the focus
  // did not move.
  receiveKeyLeftRelease();
  frame::playClickSound();
}

void PushedBoard::nextWithClick() {
  receiveKeyRightRelease();
  frame::playClickSound();
}

void PushedBoard::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  if (leaving) return;
  // Pointers to virtual members dispatch on the object, so back and activate run the subclass's
  // overrides.
  frame::onRemoteKey(this, code,
                     {&PushedBoard::receiveKeyBackRelease, &PushedBoard::previousWithClick,
                      &PushedBoard::nextWithClick, &PushedBoard::receiveKeyEnterRelease});
}

// ---- design and loading animation

void PushedBoard::ApplyDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *currentApplication->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {
                         {frame::child(layoutRoot, "greatBoard"), s.greatBoard, Texture::kImage},
                         {gotoMenuButton, s.menuButton, Texture::kNormal},
                         {gotoMenuButton, s.menuButtonPressed, Texture::kPressed},
                         {gotoMenuButton, s.menuButtonDisabled, Texture::kDisabled},
                         {restartButton, s.reloadButton, Texture::kNormal},
                         {restartButton, s.reloadButtonPressed, Texture::kPressed},
                         {restartButton, s.reloadButtonDisabled, Texture::kDisabled},
                         {frame::child(layoutRoot, "wobbitWaiting_1"), design.wobbit.wobbitWaiting,
                          Texture::kImage},
                     });
}

void PushedBoard::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  // Works on focusOrder rather than on named buttons, so one that a subclass adds there is covered
  // without a row of its own.
  frame::applyFocusMarkDesign(focusOrder, frame::packageFolder(currentApplication),
                              s.squaredButtonFocus, s.squaredButtonFocusEffect);
}

void PushedBoard::InitLoadingAnimation() { frame::initLoadingAnimation(loadingAdAnimation); }

frame::FrameList PushedBoard::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count);
}
