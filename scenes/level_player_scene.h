// The level player: the screen on which the questions of one level are
// answered, one at a time in the level's shuffled order, each in the answer
// widget of its kind, with the HUD over the scrolling scenery, a level clock,
// a question timer with its bonus, lives, mistakes and stars. The screen
// owns its background, widgets, HUD and help dialog; the nodes belong to its
// layout tree; the content and the progress record belong to the
// application object. Set-up and display live in level_player_scene.cpp, the
// flow (clock, next question, game over, pause, keys) in
// level_player_flow.cpp, the answers and scoring in level_player_answers.cpp.
// Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/event_dispatcher.h"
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
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class LevelPlayerScene : public engine::Layer {
 public:
  static constexpr int32_t kLevelSeconds = 600;
  // Keys of the screen's timers.
  static inline const std::string kLevelClockKey = "globalLevelTimer";
  static inline const std::string kQuestionTimerKey = "questionTimerSlider";
  static inline const std::string kWrongEffectKey = "wrongAnswerEffect";
  static inline const std::string kRightEffectKey = "rightAnswerEffect";
  static inline const std::string kLifeEffectKey = "lifeGadgetEffect";
  static inline const std::string kPointEffectKey = "pointGadgetEffect";
  // The level clock's time-out waits under a key of its own, so that no
  // wrong answer can re-time it.
  static inline const std::string kTimeOutKey = "levelTimeOutEffect";
  static constexpr float kEffectSeconds = 0.5f;
  static constexpr float kTimeOutSeconds = 1.5f;
  static constexpr int kTimerSteps = 100;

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

  // ---- flow: level clock, next question, level end, game over, pause, keys

  // One second of the level clock; at 0 the time-out starts.
  void LevelClockTick(float dt);
  // The next question, or the end of the level with its results.
  void NextActivity();
  // Restarts the level in place, then shows the game-over screen.
  void GoToGameOverScene();
  // Shows the pause screen over the level.
  void GoToPauseMenuScene(engine::Ref* sender);
  // Key routing to the current widget.
  void receiveKeyUpRelease();
  void receiveKeyDownRelease();
  void receiveKeyLeftRelease();
  void receiveKeyRightRelease();
  void receiveKeyEnterRelease();
  // Present, not called: the end-of-level push of NextActivity, and an end
  // of the program bound to no event.
  void GoToFinalNoteScene();
  void OnKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);

  // ---- answers and scoring

  // Starts the question timer on `slider` (the current widget's).
  void InitializeTimer(engine::ui::Slider* slider);
  // One of the question timer's hundred steps.
  void TimerProgress(float dt);
  // The clicker check: "A" to "D".
  void Answer(std::string letter);
  void AnswerAClicked(engine::Ref* sender);
  void AnswerBClicked(engine::Ref* sender);
  void AnswerCClicked(engine::Ref* sender);
  void AnswerDClicked(engine::Ref* sender);
  // One keypad character ('<' removes the last one).
  void KeyboardReactorAnswer(engine::Ref* sender, char key, bool moveFocus);
  void TextZoneInputFieldSubmit(engine::Ref* sender);
  void CorrectAnswerClicked();
  void TimeGadgetUserSucced();
  void WrongAnswerClicked();
  void UpdateStars();

  // Completes a viewer or scene question, which has nothing to answer: a
  // correct answer without bonus points (its 0.5 s effect, then the next
  // question). Enter, a touch on the question's layer and the continue
  // button call it; any other kind of question ignores it.
  void ContinueClicked(engine::Ref* sender);
  // Viewer and scene questions are gone past, not answered.
  static bool isViewedKind(int type);

  // True while answers are taken: a question is shown, no correct answer
  // waits for its next question, the clock has not run out and no scene
  // change waits for the next frame.
  bool takesAnswers() const;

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
  // How a viewer question shows: its text and picture on "ViewerActivityLayer";
  // the layout's "continueButton" shows for viewer and scene questions only.
  engine::Node* viewerLayer = nullptr;
  engine::ui::Button* continueButton = nullptr;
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

  // From a correct answer until its next question is shown.
  bool answerLocked = false;
  // From the level clock's time-out until the level restarts.
  bool timedOut = false;
  // A scene change was asked for and has not taken effect: the screen has
  // not run a frame since.
  bool sceneChangeAsked = false;

 private:
  struct Illustration {
    const LorvaneRuntime::LorvaneQuestion* question;
    std::string file;  // "" when missing or not loadable
    bool preloaded;    // undone when the level restarts or the screen goes
  };
  std::vector<Illustration> illustrations;
  std::string dashText;  // " / " from the UI texts, read once
  void forgetIllustrations();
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
  void fillViewer();
  // Hides the coins and gadget pictures of the question timer.
  void hideTimerGadgets();
  // Loads the question's illustration into `image` when the package folder
  // is known and the file exists.
  void loadIllustration(engine::Node* image);
  // Looks up once whether each illustration of the level exists, so that
  // showing a question never searches the disk for a missing picture.
  void findIllustrations(const LorvaneRuntime::LorvaneArticle& article);
  // The file of the question's illustration ("" when there is none to
  // load), found once and remembered.
  const std::string& illustrationFile(const LorvaneRuntime::LorvaneQuestion& question);
  void setQuestionText(engine::ui::Text* text);
  // The nine widget roots, in field order.
  void forEachWidgetRoot(void (*fn)(engine::Node*));

  // Set-up items of the flow: the click bindings and the key listener.
  void bindHandlers();
  bool listenKeys();
  void startLevelClock();
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  // Up, down, left or right on the current question's widget.
  void moveSelector(frame::BoardKey key);
  // The typing of key presses: keypad characters and the text-zone enter.
  void onKeyTyped(engine::EventKeyboard::KeyCode code);
  // The keypad widget of the current question.
  KeyboardReactorActivity* keypadFor(const LorvaneRuntime::LorvaneQuestion& question) const;
  TextZoneActivity* textZoneFor(const LorvaneRuntime::LorvaneQuestion& question) const;
  // The "timerSlider" of the current question's widget; null for a kind
  // without one.
  engine::ui::Slider* currentSlider() const;
  // The first answer's text when the question expects one; "" otherwise.
  std::string expectedText() const;
  // "x " and the number, as the HUD writes lives, points and seconds.
  static std::string countText(int32_t value);
  static void setShown(engine::Node* node, bool shown);
  // Marks a scene change as asked for; false when one is already waiting.
  bool askSceneChange();
  void runEffect(engine::Node* node, const std::string& key, void (LevelPlayerScene::*then)());
  void endLifeEffect();
  void endPointEffect();
  void endRightEffect();
  void endTimeOut();
  void writeInfosText();
  void writeLivesText();
  void writeMistakeValueText();
};
