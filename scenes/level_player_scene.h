// The level player: the screen on which the questions of one level are
// answered, one at a time in the level's shuffled order, each in the answer
// widget of its kind, with the HUD over the scrolling scenery. The screen
// owns its background, widgets, HUD and help dialog; the nodes belong to its
// layout tree; the content and the progress record belong to the
// application object. Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/scene.h"
#include "scenes/screen_frame.h"

class ClickerActivity;
class DefaultBackground;
class GameApplication;
class KeyboardReactorActivity;
class MenusLayer;
class QuestionHelpLevelLayer;
class SceneActivity;
class TextZoneActivity;

namespace LorvaneRuntime {
class LorvaneApplication;
class LorvaneArticle;
class LorvaneQuestion;
}  // namespace LorvaneRuntime

namespace LorvaneLanguage {
class LanguageManager;
}  // namespace LorvaneLanguage

namespace engine {
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class LevelPlayerScene : public engine::Layer {
 public:
  static constexpr int32_t kLevelSeconds = 600;

  // A new autoreleased scene named "LevelPlayerScene" holding a new screen.
  static engine::Scene* createScene();
  static LevelPlayerScene* create();

  // Takes the application object, its content and UI texts, starts the game
  // music (only the first time), copies the chosen chapter and level from
  // the progress record and clamps the carried mistakes to -2..0.
  LevelPlayerScene();
  ~LevelPlayerScene() override;

  // Layout, widgets, design, the first question and the HUD texts. False
  // only when the layer or a widget object cannot be made.
  bool init() override;
  // Moves the scenery: left in odd chapters, right in even ones.
  void update(float dt) override;

  // Shows the widget of `currentQuestion` and fills it; with no question
  // nothing happens, for a kind without a widget every widget is hidden.
  void FillActivityData();
  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();
  frame::FrameList getAnimation(const char* format, int count) const;
  // Hides the nine answer widgets; nothing calls it.
  void HideAllQuestionModels();

  // Size of the question text for a text of `bytes` bytes.
  static float questionFontSize(size_t bytes);

  DefaultBackground* background = nullptr;  // owned
  GameApplication* gameApplication = nullptr;
  engine::Node* rootNode = nullptr;
  ClickerActivity* clickerActivity = nullptr;                     // owned
  ClickerActivity* clickerIllustrator = nullptr;                  // owned
  ClickerActivity* wideClickerActivity = nullptr;                 // owned
  ClickerActivity* wideClickerIllustrator = nullptr;              // owned
  TextZoneActivity* textZoneActivity = nullptr;                   // owned
  TextZoneActivity* textZoneIllustrator = nullptr;                // owned
  SceneActivity* sceneActivity = nullptr;                         // owned
  KeyboardReactorActivity* keyboardReactorActivity = nullptr;     // owned
  KeyboardReactorActivity* keyboardReactorIllustrator = nullptr;  // owned
  QuestionHelpLevelLayer* questionHelpLevelLayer = nullptr;       // owned
  MenusLayer* menusLayer = nullptr;                               // owned
  engine::Node* coinGadgetGift_5 = nullptr;
  engine::Node* coinGadgetGift_4 = nullptr;
  engine::Node* coinGadgetGift_3 = nullptr;
  engine::Node* coinGadgetGift_2 = nullptr;
  engine::Node* coinGadgetGift_1 = nullptr;
  engine::Node* plusOnelife = nullptr;
  engine::Node* plusOnePoint = nullptr;
  engine::Node* falseWithRedBlur = nullptr;
  engine::Node* rightWithBlueBlur = nullptr;
  engine::Node* lifeGadgetGift = nullptr;
  engine::Node* blueKeyGadgetGift = nullptr;
  engine::Node* redKeyGadgetGift = nullptr;
  engine::Node* greenKeyGadgetGift = nullptr;
  engine::Node* bluePointGadgetGift = nullptr;
  engine::Node* blueCheckPointGadgetGift = nullptr;
  engine::Node* loadingAdAnimation = nullptr;
  int32_t chapterIndex = 0;
  int32_t levelIndex = 0;
  int32_t questionCounter = 0;  // position in the play order
  int32_t questionIndex = 0;    // index in the article's questions
  float correctCount = 0.0f;
  float questionCount = 0.0f;
  std::string typedText;  // keypad input so far
  LorvaneRuntime::LorvaneApplication* application = nullptr;
  LorvaneLanguage::LanguageManager* uiTexts = nullptr;
  LorvaneRuntime::LorvaneQuestion* currentQuestion = nullptr;  // null until one is loaded
  int32_t questionBonus = 0;
  int32_t lifeGadget = 0;
  int32_t pointGadget = 0;
  int32_t levelTime = kLevelSeconds;
  int32_t successCount = 0;

 private:
  // The article being played; null when the chapter or level index is out
  // of range.
  LorvaneRuntime::LorvaneArticle* currentArticle() const;
  // Rebuilds the play order and takes its first question; false (and no
  // question) for a bad index or an article without questions.
  bool loadFirstQuestion();
  // The set-up's HUD texts: mistakes, counter, lives, points and clock.
  void writeHudTexts();
  void applyChapterTextures();
  std::string gameLevelText(const std::string& key) const;
  std::string packagePath() const;
  bool hasIllustration() const;
  // The clicker widget a clicker question plays on: by `wide`, then by
  // illustration.
  ClickerActivity* clickerFor(const LorvaneRuntime::LorvaneQuestion& question) const;
  void fillClicker(ClickerActivity* widget);
  void fillKeypad(KeyboardReactorActivity* widget);
  void fillTextZone(TextZoneActivity* widget);
  void fillScene();
  // Loads the question's illustration into `image` when the package folder
  // is known.
  void loadIllustration(engine::Node* image);
  void setQuestionText(engine::ui::Text* text);
  // The nine widget roots, in field order.
  void forEachWidgetRoot(void (*fn)(engine::Node*));
};
