#include "scenes/answer_widgets.h"

#include "content/application.h"
#include "content/design.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/screen_frame.h"

using engine::Node;
using engine::Sprite;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Slider;
using engine::ui::Text;
using frame::Texture;

namespace {

void placeOn(Node* selector, const Node* target) {
  if (selector != nullptr && target != nullptr) selector->setPosition(target->getPosition());
}

// The mascot picture: the little one beside an illustration, else the
// full-size one. The illustration itself takes imageTemplateWide.
void applyPictureDesign(const std::string& folder, const LorvaneRuntime::LorvaneDesign& design,
                        ImageView* illustration, Sprite* wobbitIcon, bool littleMascot) {
  if (illustration != nullptr) {
    frame::applyDesign(folder, {illustration, design.sprites.imageTemplateWide, Texture::kImage});
    if (littleMascot) {
      frame::applyDesign(folder, {wobbitIcon, design.wobbit.wobbitIconLittle, Texture::kImage});
      return;
    }
  }
  frame::applyDesign(folder, {wobbitIcon, design.wobbit.wobbitIcon, Texture::kImage});
}

}  // namespace

// ---- clicker

ClickerActivity::ClickerActivity(Node* root)
    : root(root),
      questionText(frame::child<Text>(root, "questionText")),
      answerA(frame::child<Button>(root, "answerA")),
      answerB(frame::child<Button>(root, "answerB")),
      answerC(frame::child<Button>(root, "answerC")),
      answerD(frame::child<Button>(root, "answerD")),
      illustration(frame::child<ImageView>(root, "illustration")),
      wobbitIcon(frame::child<Sprite>(root, "wobbitIcon")),
      timerSlider(frame::child<Slider>(root, "timerSlider")),
      tvSelectNode(frame::child(root, "tvSelectNode")),
      buttonDefaultFocusEffect(frame::child(tvSelectNode, "buttonDefaultFocusEffect")) {}

Button* ClickerActivity::answerButton(int index) const {
  switch (index) {
    case 0:
      return answerA;
    case 1:
      return answerB;
    case 2:
      return answerC;
    case 3:
      return answerD;
    default:
      return nullptr;
  }
}

bool ClickerActivity::isShown(int index) const {
  const Button* button = answerButton(index);
  return button != nullptr && button->isVisible();
}

bool ClickerActivity::moveTo(int index) {
  focusIndex = index;
  placeOn(tvSelectNode, answerButton(index));
  return true;
}

bool ClickerActivity::receiveKeyLeftRelease() {
  const int f = focusIndex;
  return f >= 1 && isShown(f - 1) && moveTo(f - 1);
}

bool ClickerActivity::receiveKeyRightRelease() {
  const int f = focusIndex;
  return f <= 2 && isShown(f + 1) && moveTo(f + 1);
}

bool ClickerActivity::receiveKeyUpRelease(bool wide) {
  const int f = focusIndex;
  if (!wide && f >= 2 && isShown(f - 2)) return moveTo(f - 2);
  return receiveKeyLeftRelease();
}

bool ClickerActivity::receiveKeyDownRelease(bool wide) {
  const int f = focusIndex;
  if (!wide && f <= 1 && isShown(f + 2)) return moveTo(f + 2);
  return receiveKeyRightRelease();
}

void ClickerActivity::updateTVNodePosition() { placeOn(tvSelectNode, answerButton(focusIndex)); }

void ClickerActivity::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                  std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  for (Texture texture : {Texture::kNormal, Texture::kPressed}) {
    const std::string& value = texture == Texture::kNormal ? design.sprites.buttonDefault
                                                           : design.sprites.buttonDefaultPressed;
    for (int i = 0; i < kAnswerCount; ++i)
      frame::applyDesign(folder, {answerButton(i), value, texture});
  }
  applyPictureDesign(folder, design, illustration, wobbitIcon, true);
  frame::applyDesign(folder, {frame::child<Sprite>(root, "questionBoard"),
                              design.sprites.questionBoard, Texture::kImage});
}

// ---- keypad

const char* const KeyboardReactorActivity::kKeyNames[kKeyCount] = {
    "Button_1", "Button_2", "Button_3", "Button_4", "Button_5", "Button_<",
    "Button_6", "Button_7", "Button_8", "Button_9", "Button_0", "Button_."};

KeyboardReactorActivity::KeyboardReactorActivity(Node* root)
    : root(root),
      questionText(frame::child<Text>(root, "questionText")),
      currentInputText(frame::child<Text>(root, "currentInputText")),
      keys{},
      illustration(nullptr),
      wobbitIcon(nullptr),
      timerSlider(nullptr),
      tvSelectNode(nullptr),
      buttonDefaultFocusEffect(nullptr) {
  for (int i = 0; i < kKeyCount; ++i) keys[i] = frame::child<Button>(root, kKeyNames[i]);
  illustration = frame::child<ImageView>(root, "illustration");
  wobbitIcon = frame::child<Sprite>(root, "wobbitIcon");
  timerSlider = frame::child<Slider>(root, "timerSlider");
  tvSelectNode = frame::child(root, "tvSelectNode");
  buttonDefaultFocusEffect = frame::child(tvSelectNode, "buttonDefaultFocusEffect");
}

int KeyboardReactorActivity::keyIndex(char key) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kKeyChars[i] == key) return i;
  }
  return -1;
}

bool KeyboardReactorActivity::isShown(int index) const {
  return index >= 0 && index < kKeyCount && keys[index] != nullptr && keys[index]->isVisible();
}

bool KeyboardReactorActivity::moveTo(int index) {
  focusIndex = index;
  placeOn(tvSelectNode, keys[index]);
  return true;
}

bool KeyboardReactorActivity::receiveKeyLeftRelease() {
  const int f = focusIndex;
  return f >= 1 && isShown(f - 1) && moveTo(f - 1);
}

bool KeyboardReactorActivity::receiveKeyRightRelease() {
  const int f = focusIndex;
  return f <= kKeyCount - 2 && isShown(f + 1) && moveTo(f + 1);
}

bool KeyboardReactorActivity::receiveKeyUpRelease() {
  const int f = focusIndex;
  if (f >= kRowLength && isShown(f - kRowLength)) return moveTo(f - kRowLength);
  return receiveKeyLeftRelease();
}

bool KeyboardReactorActivity::receiveKeyDownRelease() {
  const int f = focusIndex;
  if (f <= kRowLength - 1 && isShown(f + kRowLength)) return moveTo(f + kRowLength);
  return receiveKeyRightRelease();
}

void KeyboardReactorActivity::updateTVNodePosition() {
  if (focusIndex >= 0 && focusIndex < kKeyCount) placeOn(tvSelectNode, keys[focusIndex]);
}

void KeyboardReactorActivity::updateTVNodePositionForKey(char key) {
  const int index = keyIndex(key);
  if (index >= 0) moveTo(index);
}

void KeyboardReactorActivity::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                          std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  applyPictureDesign(folder, design, illustration, wobbitIcon, true);
  const struct {
    const std::string& value;
    Texture texture;
  } states[] = {{design.sprites.squaredButton, Texture::kNormal},
                {design.sprites.squaredButtonPressed, Texture::kPressed},
                {design.sprites.squaredButtonDesabled, Texture::kDisabled}};
  for (const auto& state : states) {
    for (Button* key : keys) frame::applyDesign(folder, {key, state.value, state.texture});
  }
  frame::applyDesign(folder, {frame::child<Sprite>(root, "questionBoard"),
                              design.sprites.questionBoard, Texture::kImage});
}

void KeyboardReactorActivity::ApplyTVNodeSelectorDesign(
    LorvaneRuntime::LorvaneApplication* application, std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = application->design->sprites;
  // Every frame first, then every glow.
  frame::applyFocusMarkDesign(keys, folder, s.squaredButtonFocus, "");
  frame::applyFocusMarkDesign(keys, folder, "", s.squaredButtonFocusEffect);
}

// ---- text zone

TextZoneActivity::TextZoneActivity(Node* root)
    : root(root),
      questionText(frame::child<Text>(root, "questionText")),
      answerTextField(frame::child<engine::ui::TextField>(root, "answerTextField")),
      validateButton(frame::child<Button>(root, "validateButton")),
      illustration(frame::child<ImageView>(root, "illustration")),
      wobbitIcon(frame::child<Sprite>(root, "wobbitIcon")),
      timerSlider(frame::child<Slider>(root, "timerSlider")) {}

void TextZoneActivity::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                   std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  // The full-size mascot, also beside a picture.
  applyPictureDesign(folder, *application->design, illustration, wobbitIcon, false);
}

// ---- two-button form

BooleanAnalyzerActivity::BooleanAnalyzerActivity(Node* root)
    : root(root),
      questionText(frame::child<Text>(root, "questionText")),
      answerA(frame::child<Button>(root, "answerA")),
      answerB(frame::child<Button>(root, "answerB")),
      illustration(frame::child<ImageView>(root, "illustration")),
      wobbitIcon(frame::child<Sprite>(root, "wobbitIcon")),
      timerSlider(frame::child<Slider>(root, "timerSlider")) {}

void BooleanAnalyzerActivity::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                          std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  frame::applyDesign(folder, {{answerA, design.sprites.buttonDefault, Texture::kNormal},
                              {answerB, design.sprites.buttonDefault, Texture::kNormal},
                              {answerA, design.sprites.buttonDefaultPressed, Texture::kPressed},
                              {answerB, design.sprites.buttonDefaultPressed, Texture::kPressed}});
  applyPictureDesign(folder, design, illustration, wobbitIcon, false);
}
