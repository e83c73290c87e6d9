// The level player's ways to answer (the *Activity classes): the clicker (two to four answer
// buttons, also the boolean-analyzer kind), the numeric keypad, the text
// zone, the scene holder and the unused two-button form. Each wraps one
// layer of the level player's layout and keeps pointers to its named
// children; the nodes belong to the layout tree, the widgets to the level
// player, which fills, shows and binds them. Engine thread only.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Slider;
class Text;
class TextField;
}  // namespace ui
}  // namespace engine

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace Mirovia {
class MRScene;
}  // namespace Mirovia

// Two to four answers; focus indexes 0 to 3 are "answerA" to "answerD".
class ClickerActivity {
 public:
  static constexpr int kAnswerCount = 4;

  // Looks the nodes up under `root` (which may be null).
  explicit ClickerActivity(engine::Node* root);
  virtual ~ClickerActivity() = default;
  ClickerActivity(const ClickerActivity&) = delete;
  ClickerActivity& operator=(const ClickerActivity&) = delete;

  // The answer button of focus index `index`; null outside 0..3 or when the
  // layout lacks it.
  engine::ui::Button* answerButton(int index) const;

  // Selector moves; true when the selector moved. `wide` chooses the list
  // form (answers one under another) over the 2 x 2 grid.
  bool receiveKeyUpRelease(bool wide);
  bool receiveKeyDownRelease(bool wide);
  bool receiveKeyLeftRelease();
  bool receiveKeyRightRelease();
  // Does nothing: the level player answers with the focused letter itself.
  bool receiveKeyEnterRelease() { return true; }
  // Puts the selector on the focused answer.
  void updateTVNodePosition();

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* questionText;
  engine::ui::Button* answerA;
  engine::ui::Button* answerB;
  engine::ui::Button* answerC;
  engine::ui::Button* answerD;
  engine::ui::ImageView* illustration;  // only in the "Illustrator" layers
  engine::Sprite* wobbitIcon;
  engine::ui::Slider* timerSlider;
  engine::Node* tvSelectNode;
  engine::Node* buttonDefaultFocusEffect;  // kept, unused
  int focusIndex = 0;

 private:
  bool isShown(int index) const;
  bool moveTo(int index);
};

// Twelve keys in two rows of six: 1 2 3 4 5 < over 6 7 8 9 0 .
class KeyboardReactorActivity {
 public:
  static constexpr int kKeyCount = 12;
  static constexpr int kRowLength = 6;
  // The character of each key, by focus index.
  static constexpr char kKeyChars[kKeyCount + 1] = "12345<67890.";
  // The layout name of each key, by focus index.
  static const char* const kKeyNames[kKeyCount];

  explicit KeyboardReactorActivity(engine::Node* root);
  virtual ~KeyboardReactorActivity() = default;
  KeyboardReactorActivity(const KeyboardReactorActivity&) = delete;
  KeyboardReactorActivity& operator=(const KeyboardReactorActivity&) = delete;

  // Focus index of the key standing for `key`, -1 for any other character.
  static int keyIndex(char key);

  bool receiveKeyUpRelease();
  bool receiveKeyDownRelease();
  bool receiveKeyLeftRelease();
  bool receiveKeyRightRelease();
  bool receiveKeyEnterRelease() { return true; }
  void updateTVNodePosition();
  // Moves the focus onto the key of `key`; any other character changes nothing.
  void updateTVNodePositionForKey(char key);

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  // The keys' focus pair from the design's squaredButtonFocus pair.
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string folder);

  engine::Node* root;
  engine::ui::Text* questionText;
  engine::ui::Text* currentInputText;
  engine::ui::Button* keys[kKeyCount];
  engine::ui::ImageView* illustration;
  engine::Sprite* wobbitIcon;
  engine::ui::Slider* timerSlider;
  engine::Node* tvSelectNode;
  engine::Node* buttonDefaultFocusEffect;  // kept, unused
  int focusIndex = 0;

 private:
  bool isShown(int index) const;
  bool moveTo(int index);
};

// A text field with a validate button.
class TextZoneActivity {
 public:
  explicit TextZoneActivity(engine::Node* root);
  virtual ~TextZoneActivity() = default;
  TextZoneActivity(const TextZoneActivity&) = delete;
  TextZoneActivity& operator=(const TextZoneActivity&) = delete;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* questionText;
  engine::ui::TextField* answerTextField;
  engine::ui::Button* validateButton;
  engine::ui::ImageView* illustration;
  engine::Sprite* wobbitIcon;
  engine::ui::Slider* timerSlider;
};

// The frame of scene questions. `scene` is the latest scene shown; the
// scenes hang under `root`, which keeps them.
class SceneActivity {
 public:
  explicit SceneActivity(engine::Node* root) : root(root) {}
  virtual ~SceneActivity() = default;
  SceneActivity(const SceneActivity&) = delete;
  SceneActivity& operator=(const SceneActivity&) = delete;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  Mirovia::MRScene* scene = nullptr;  // not owned
};

// A two-button form; nothing creates it.
class BooleanAnalyzerActivity {
 public:
  explicit BooleanAnalyzerActivity(engine::Node* root);
  virtual ~BooleanAnalyzerActivity() = default;
  BooleanAnalyzerActivity(const BooleanAnalyzerActivity&) = delete;
  BooleanAnalyzerActivity& operator=(const BooleanAnalyzerActivity&) = delete;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* questionText;
  engine::ui::Button* answerA;
  engine::ui::Button* answerB;
  engine::ui::ImageView* illustration;
  engine::Sprite* wobbitIcon;
  engine::ui::Slider* timerSlider;
};
