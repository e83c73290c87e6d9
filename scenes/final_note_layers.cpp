/*
 * Looks up the named nodes of the panel and the two dialogs once, at construction, then moves a
 * focus over their buttons and dresses them from the design. Each constructor hands its button
 * list to the focus base and reads the named button members back out of it, so the list order and
 * the index constants must agree. Focus changes alter focusIndex first and redraw the marks
 * afterwards. ApplyDesign sets the pictures and ApplyTVNodeSelectorDesign the focus marks, and
 * both do nothing without a design.
 */
#include "scenes/final_note_layers.h"

#include <utility>

#include "content/application.h"
#include "content/design.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"

using engine::Sprite;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Text;
using frame::Texture;

namespace {

// Folds a missing application and a missing design into one null, so that callers need a single
// check.
const LorvaneRuntime::LorvaneDesign* designOf(const LorvaneRuntime::LorvaneApplication* app) {
  return app != nullptr ? app->design : nullptr;
}

// A dialog's own background and mascot, the same in both dialogs.
void applyDialogPictures(engine::Node* root, const LorvaneRuntime::LorvaneDesign& design,
                         const std::string& folder) {
  // Both names are searched under the given root, so each dialog dresses its own nodes although
  // the names are the same in both.
  frame::applyDesign(
      folder, {{frame::child(root, "unlockLevelBackground"), design.sprites.unlockLevelBackground,
                Texture::kImage},
               {frame::child(root, "wobbitIcon_1"), design.wobbit.wobbitIcon, Texture::kImage}});
}

void applySquaredButton(Button* button, const LorvaneRuntime::LorvaneDesignSprites& s,
                        const std::string& folder) {
  // The same button is listed three times because each of its states takes a separate picture.
  frame::applyDesign(folder, {{button, s.squaredButton, Texture::kNormal},
                              {button, s.squaredButtonPressed, Texture::kPressed},
                              {button, s.squaredButtonDesabled, Texture::kDisabled}});
}

}  // namespace

// ---- focus

FinalNoteFocus::FinalNoteFocus(std::vector<Button*> focusOrder, int startIndex, Button* rocking)
    : buttons(std::move(focusOrder)), focusIndex(startIndex), rockingButton(rocking) {}

bool FinalNoteFocus::moveFocus(int delta) {
  // guardedStep receives the address of focusIndex and changes it in place, so the redraw below
  // already sees the new index.
  if (!frame::guardedStep(buttons, &focusIndex, delta)) return false;
  updateTVNodePosition();
  return true;
}

void FinalNoteFocus::updateTVNodePosition() {
  // rockingButton is null in both dialogs, whose base constructor passes none.
  frame::updateFocusMarks(buttons, focusIndex, rockingButton);
}

void FinalNoteFocus::updateTVNodePositionFor(int index) {
  // Unlike moveFocus, this sets the index without a guard, so the focus can land on a disabled or
  // absent button. The Enter handling therefore tests the focused button before it acts.
  focusIndex = index;
  updateTVNodePosition();
}

Button* FinalNoteFocus::focusedButton() const {
  // Null can also come back for an index in range, because a button the layout lacks keeps its
  // place in the list as null. That keeps the index constants valid for the other buttons.
  if (focusIndex < 0 || static_cast<size_t>(focusIndex) >= buttons.size()) return nullptr;
  return buttons[static_cast<size_t>(focusIndex)];
}

FinalNoteDialog::FinalNoteDialog(engine::Node* root, std::vector<Button*> focusOrder,
                                 int startIndex)
    : FinalNoteFocus(std::move(focusOrder), startIndex),
      root(root),
      messageText(frame::child<Text>(root, "messageText")) {}

// A dialog without a root counts as hidden even after setVisible(true), so the screen's keyTarget
// passes over it and the keys go on to the panel.
bool FinalNoteDialog::isVisible() const { return root != nullptr && root->isVisible(); }

void FinalNoteDialog::setVisible(bool visible) {
  if (root != nullptr) root->setVisible(visible);
}

// ---- panel

FinalNoteMenusLayer::FinalNoteMenusLayer(engine::Node* root)
    : FinalNoteFocus(
          {frame::child<Button>(root, "homeButton"), frame::child<Button>(root, "replayButton"),
           frame::child<Button>(root, "nextButton")},
          kNextIndex, frame::child<Button>(root, "nextButton")),
      root(root),
      appTitleText(frame::child<Text>(root, "appTitleText")),
      starOff_1(frame::child<ImageView>(root, "StarOff_1")),
      starOn_1(frame::child<ImageView>(starOff_1, "StarOn")),
      starOff_2(frame::child<ImageView>(root, "StarOff_2")),
      starOn_2(frame::child<ImageView>(starOff_2, "StarOn")),
      starOff_3(frame::child<ImageView>(root, "StarOff_3")),
      starOn_3(frame::child<ImageView>(starOff_3, "StarOn")),
      resultStatus(frame::child<Text>(root, "resultStatus")),
      complimentText(frame::child<Text>(root, "complimentText")),
      scoreValueText(frame::child<Text>(root, "scoreValueText")),
      scoreText(frame::child<Text>(root, "scoreText")),
      homeButton(buttons[kHomeIndex]),
      replayButton(buttons[kReplayIndex]),
      nextButton(buttons[kNextIndex]),
      wobbitCotationComment(frame::child<Sprite>(root, "wobbitCotationComment")),
      wobbitWaiting(frame::child<Sprite>(root, "wobbitWaiting")),
      loadingAdAnimation(frame::child(root, frame::kLoadingNode)) {}

void FinalNoteMenusLayer::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                      std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = design->sprites;
  // The unfilled picture goes on each outer star and the filled one on its StarOn child, so
  // lighting a star later only takes showing the child.
  frame::applyDesign(packagePath,
                     {{starOff_1, s.unfilledStar, Texture::kImage},
                      {starOff_2, s.unfilledStar, Texture::kImage},
                      {starOff_3, s.unfilledStar, Texture::kImage},
                      {starOn_1, s.filledStar, Texture::kImage},
                      {starOn_2, s.filledStar, Texture::kImage},
                      {starOn_3, s.filledStar, Texture::kImage},
                      {wobbitCotationComment, design->wobbit.wobbitCotation, Texture::kImage},
                      {wobbitWaiting, design->wobbit.wobbitWaiting, Texture::kImage},
                      {homeButton, s.menuButton, Texture::kNormal},
                      {homeButton, s.menuButtonPressed, Texture::kPressed},
                      {homeButton, s.menuButtonDisabled, Texture::kDisabled},
                      {replayButton, s.reloadButton, Texture::kNormal},
                      {replayButton, s.reloadButtonPressed, Texture::kPressed},
                      {replayButton, s.reloadButtonDisabled, Texture::kDisabled},
                      {nextButton, s.nextButton, Texture::kNormal},
                      {nextButton, s.nextPressed, Texture::kPressed},
                      {nextButton, s.nextDesabled, Texture::kDisabled}});
}

void FinalNoteMenusLayer::ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                                    std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  // The whole list is passed, so home, replay and next all get the same squared focus marks.
  frame::applyFocusMarkDesign(buttons, packagePath, design->sprites.squaredButtonFocus,
                              design->sprites.squaredButtonFocusEffect);
}

// ---- unlock dialog

UnlockLevelLayer::UnlockLevelLayer(engine::Node* root)
    : FinalNoteDialog(
          root,
          {frame::child<Button>(root, "xButton"), frame::child<Button>(root, "playAdButton"),
           frame::child<Button>(root, "skipButton")},
          kPlayAdIndex),
      xButton(buttons[kCloseIndex]),
      playAdButton(buttons[kPlayAdIndex]),
      skipButton(buttons[kSkipIndex]) {}

void UnlockLevelLayer::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                   std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = design->sprites;
  frame::applyDesign(packagePath, {{xButton, s.closeApp, Texture::kNormal},
                                   {xButton, s.closeAppPressed, Texture::kPressed},
                                   {xButton, s.closeAppDesabled, Texture::kDisabled}});
  // Watch-ad and skip share one set of squared pictures, while the close button above has its own.
  applySquaredButton(playAdButton, s, packagePath);
  applySquaredButton(skipButton, s, packagePath);
  applyDialogPictures(root, *design, packagePath);
  // This picture is a child of the watch-ad button, so it is searched under that button and not
  // under the dialog's root. The pointer is not kept, since nothing else here uses it.
  frame::applyDesign(packagePath, {frame::child<ImageView>(playAdButton, "adsImage"),
                                   s.videoAdLittle, Texture::kImage});
}

void UnlockLevelLayer::ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                                 std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = design->sprites;
  // The close button takes squared marks and the other two the default ones, so the focus list is
  // split here into two arrays, one for each kind of mark.
  Button* const close[] = {xButton};
  Button* const play[] = {playAdButton, skipButton};
  frame::applyFocusMarkDesign(close, packagePath, s.squaredButtonFocus, s.squaredButtonFocusEffect);
  frame::applyFocusMarkDesign(play, packagePath, s.buttonDefaultFocus, s.buttonDefaultFocusEffect);
}

// ---- confirmation dialog

UnlockLevelLayerConfirm::UnlockLevelLayerConfirm(engine::Node* root)
    : FinalNoteDialog(root, {frame::child<Button>(root, "okButton")}, kOkIndex),
      okButton(buttons[kOkIndex]) {}

void UnlockLevelLayerConfirm::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                          std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  // The button wears the squared pictures here, but its focus marks, set in
  // ApplyTVNodeSelectorDesign, are the default ones, as for the watch-ad and skip buttons.
  applySquaredButton(okButton, design->sprites, packagePath);
  applyDialogPictures(root, *design, packagePath);
  // This picture belongs to the confirmation alone, so it stays out of applyDialogPictures, which
  // both dialogs share.
  frame::applyDesign(packagePath, {frame::child<Sprite>(root, "RightImage_61"),
                                   design->wobbit.rightImage, Texture::kImage});
}

void UnlockLevelLayerConfirm::ApplyTVNodeSelectorDesign(
    LorvaneRuntime::LorvaneApplication* application, std::string packagePath) {
  const LorvaneRuntime::LorvaneDesign* design = designOf(application);
  if (design == nullptr) return;
  // The list holds just okButton, so it can be passed whole without the split that the unlock
  // dialog needs.
  frame::applyFocusMarkDesign(buttons, packagePath, design->sprites.buttonDefaultFocus,
                              design->sprites.buttonDefaultFocusEffect);
}
