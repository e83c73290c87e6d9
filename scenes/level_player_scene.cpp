/*
 * Builds the screen that plays one level and fills it with the question at hand. The constructor
 * takes the chapter and level from the progress data, then init() wraps the layout's nodes in
 * widgets before it binds clicks, applies the design and loads the first question, since those
 * steps go through the widgets. FillActivityData() hides the question widgets and fills the one
 * that suits the current question's kind and picture; the key handlers must arrive at that same
 * widget. The screen owns its wrappers and the preloaded pictures until the destructor releases
 * them.
 */
#include "scenes/level_player_scene.h"

#include <functional>
#include <new>
#include <utility>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/design.h"
#include "content/language_tables.h"
#include "content/reader_rules.h"
#include "content/settings.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/answer_widgets.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes/level_hud.h"
#include "scenes/mirovia_scene.h"

using engine::Node;
using frame::Texture;
using LorvaneRuntime::LorvaneArticle;
using LorvaneRuntime::LorvaneQuestion;

namespace {

// A negative mistake count is credit, because the final score subtracts it; this bounds how much
// of it a level may start with.
constexpr float kMinCarriedMistakes = -2.0f;
// Length of both tables below, and the bound that keeps applyChapterTextures() inside them if the
// background has more layers.
constexpr int kChapterLayers = 5;

// The chapter pictures of the five scrolling layers, for chapters 1 and 2.
const char* const kStage2Textures[kChapterLayers] = {
    "res/Sprites/Parallax/stage_2/Background-3.png",
    "res/Sprites/Parallax/stage_2/Background-4.png",
    "res/Sprites/Parallax/stage_2/Background-5.png",
    "res/Sprites/Parallax/stage_2/Background-6.png",
    "res/Sprites/Parallax/stage_2/Background-7.png"};
const char* const kStage3Textures[kChapterLayers] = {
    "res/Sprites/Parallax/stage_3/Background-3.png",
    "res/Sprites/Parallax/stage_3/Background-4.png",
    "res/Sprites/Parallax/stage_3/Background-5.png",
    "res/Sprites/Parallax/stage_3/Background-6.png",
    "res/Sprites/Parallax/stage_3/Background-7.png"};

// Returns a reference, so the empty answer has to be a static: a local string would be gone by the
// time the caller reads it.
const std::string& answerText(const LorvaneQuestion& question, size_t index) {
  // Content may list fewer answers than it shows: the missing ones are empty.
  static const std::string kNone;
  if (index >= question.answers.size() || question.answers[index] == nullptr) return kNone;
  return question.answers[index]->text;
}

// Text and visibility change together, so a button hidden for a shorter question does not keep the
// answer of an earlier one.
void setTitle(engine::ui::Button* button, const std::string& text, bool shown) {
  if (button == nullptr) return;
  button->setTitleText(text);
  button->setVisible(shown);
}

// A plain function, because forEachWidgetRoot() takes a function pointer; it has to accept null,
// as a root may be missing.
void hide(Node* node) {
  if (node != nullptr) node->setVisible(false);
}

void show(Node* node) {
  if (node != nullptr) node->setVisible(true);
}

// Binds a click to a member handler of the screen (binding again replaces).
void bind(engine::ui::Widget* button, std::function<void(engine::Ref*)> handler) {
  if (button != nullptr) button->addClickEventListener(std::move(handler));
}

}  // namespace

engine::Scene* LevelPlayerScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<LevelPlayerScene>();
  if (scene != nullptr) scene->setName("LevelPlayerScene");
  return scene;
}

LevelPlayerScene* LevelPlayerScene::create() { return frame::createScreen<LevelPlayerScene>(); }

// Writes 3 as "x 3", the form the HUD uses for lives, points and remaining seconds.
std::string LevelPlayerScene::countText(int32_t value) { return "x " + std::to_string(value); }

// Skips null, so callers can pass a node from a layout look-up without testing it first.
void LevelPlayerScene::setShown(Node* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Goes through the widget wrappers without null tests, so init() calls it only once they are known
// to exist. The four clickers get the same handlers: an answer is reported by its letter,
// whichever of them is on screen.
void LevelPlayerScene::bindHandlers() {
  bind(menusLayer->pauseButton, [this](engine::Ref* sender) { GoToPauseMenuScene(sender); });
  for (ClickerActivity* clicker :
       {clickerActivity, clickerIllustrator, wideClickerActivity, wideClickerIllustrator}) {
    bind(clicker->answerA, [this](engine::Ref* sender) { AnswerAClicked(sender); });
    bind(clicker->answerB, [this](engine::Ref* sender) { AnswerBClicked(sender); });
    bind(clicker->answerC, [this](engine::Ref* sender) { AnswerCClicked(sender); });
    bind(clicker->answerD, [this](engine::Ref* sender) { AnswerDClicked(sender); });
  }
  // The button, the scene's touch area and the viewer's touch area all lead to ContinueClicked(),
  // the call that Enter makes on these questions.
  const auto next = [this](engine::Ref* sender) { ContinueClicked(sender); };
  bind(continueButton, next);
  bind(frame::child<engine::ui::Widget>(sceneActivity->root, "touchArea"), next);
  bind(frame::child<engine::ui::Widget>(viewerLayer, "touchArea"), next);
  for (TextZoneActivity* zone : {textZoneActivity, textZoneIllustrator}) {
    bind(zone->validateButton, [this](engine::Ref* sender) { TextZoneInputFieldSubmit(sender); });
  }
  for (KeyboardReactorActivity* keypad : {keyboardReactorActivity, keyboardReactorIllustrator}) {
    for (int i = 0; i < KeyboardReactorActivity::kKeyCount; ++i) {
      // Copied into the lambda below by value, so each button keeps its own character after the
      // loop has ended. The true passed there marks a click, where the Enter key passes false.
      const char key = KeyboardReactorActivity::kKeyChars[i];
      bind(keypad->keys[i],
           [this, key](engine::Ref* sender) { KeyboardReactorAnswer(sender, key, true); });
    }
  }
}

// False means no listener could be made, and init() then fails. Registering the listener on this
// node is what makes the screen the event's current target, which the callbacks look up.
bool LevelPlayerScene::listenKeys() {
  engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
  if (listener == nullptr) return false;
  // The callbacks hold no screen: they find it as the event's target.
  listener->onKeyPressed = [](engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (event == nullptr) return;
    // The target is known only as a node; the cast yields null for anything but a level player,
    // and the key is then ignored.
    if (auto* screen = dynamic_cast<LevelPlayerScene*>(event->getCurrentTarget())) {
      screen->onKeyTyped(code);
    }
  };
  listener->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (event == nullptr) return;
    if (auto* screen = dynamic_cast<LevelPlayerScene*>(event->getCurrentTarget())) {
      screen->onKeyReleased(code);
    }
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Runs before init(), so the chapter and level are already set when init() chooses the chapter
// pictures and looks up the first question. Without progress data both indexes keep their initial
// values.
LevelPlayerScene::LevelPlayerScene() : gameApplication(frame::gameApplication()) {
  setName("LevelPlayerScene");
  if (gameApplication != nullptr && gameApplication->audioManager != nullptr) {
    gameApplication->audioManager->playGameMusic();
  }
  application = frame::currentApplication();
  uiTexts = frame::uiTexts();
  if (gameApplication != nullptr && gameApplication->dataCollection != nullptr) {
    chapterIndex = gameApplication->dataCollection->chapterIndex;
    levelIndex = gameApplication->dataCollection->levelIndex;
  }
  // Up to two mistakes' credit carries into the level, never a debt.
  if (application != nullptr) {
    // The count ends up between -2 and 0: 3 becomes 0, -5 becomes -2, and -1 is kept. This changes
    // the shared application object, not a copy.
    if (application->mistakeCount > 0.0f) application->mistakeCount = 0.0f;
    if (application->mistakeCount < kMinCarriedMistakes) {
      application->mistakeCount = kMinCarriedMistakes;
    }
  }
}

// Deleting null does nothing, which covers a widget whose allocation failed in init().
LevelPlayerScene::~LevelPlayerScene() {
  delete background;
  delete clickerActivity;
  delete clickerIllustrator;
  delete wideClickerActivity;
  delete wideClickerIllustrator;
  delete textZoneActivity;
  delete textZoneIllustrator;
  delete sceneActivity;
  delete keyboardReactorActivity;
  delete keyboardReactorIllustrator;
  delete questionHelpLevelLayer;
  delete menusLayer;
  // Pictures preloaded for this level's questions are unloaded along with the screen.
  forgetIllustrations();
  if (loadingAdAnimation != nullptr) loadingAdAnimation->stopAllActions();
}

// The order matters: the background comes before its chapter pictures, the wrappers before the
// click handlers, the gadget nodes before the design that gives them pictures, and the first
// question before the HUD texts that show its number.
bool LevelPlayerScene::init() {
  if (!Layer::init()) return false;
  rootNode = frame::loadLayout(this, "LevelPlayerScene");

  // The nothrow form returns null when memory runs out, so the failure becomes a false from init()
  // instead of an exception. The same holds for the widgets below.
  background = new (std::nothrow) DefaultBackground(frame::child(rootNode, frame::kBackgroundNode));
  if (background == nullptr) return false;
  applyChapterTextures();

  auto layer = [this](const char* name) { return frame::child(rootNode, name); };
  clickerActivity = new (std::nothrow) ClickerActivity(layer("ClickerActivityLayer"));
  clickerIllustrator = new (std::nothrow) ClickerActivity(layer("ClickerIllustratorLayer"));
  wideClickerActivity = new (std::nothrow) ClickerActivity(layer("WideClickerActivityLayer"));
  wideClickerIllustrator = new (std::nothrow) ClickerActivity(layer("WideClickerIllustratorLayer"));
  keyboardReactorActivity =
      new (std::nothrow) KeyboardReactorActivity(layer("KeyboardReactorActivityLayer"));
  keyboardReactorIllustrator =
      new (std::nothrow) KeyboardReactorActivity(layer("KeyboardReactorIllustratorLayer"));
  textZoneActivity = new (std::nothrow) TextZoneActivity(layer("TextZoneActivityLayer"));
  textZoneIllustrator = new (std::nothrow) TextZoneActivity(layer("TextZoneIllustratorLayer"));
  sceneActivity = new (std::nothrow) SceneActivity(layer("SceneActivityLayer"));
  menusLayer = new (std::nothrow) MenusLayer(layer("MenusLayer"));
  questionHelpLevelLayer =
      new (std::nothrow) QuestionHelpLevelLayer(layer("QuestionHelpLevelLayer"));
  loadingAdAnimation = layer(frame::kLoadingNode);
  viewerLayer = layer("ViewerActivityLayer");
  continueButton = frame::child<engine::ui::Button>(rootNode, "continueButton");
  // One test for all the wrappers, placed ahead of bindHandlers() because most methods use these
  // pointers unchecked. What was already allocated is left to the destructor. continueButton is
  // not among them: it may be null, and its users test for that.
  if (clickerActivity == nullptr || clickerIllustrator == nullptr ||
      wideClickerActivity == nullptr || wideClickerIllustrator == nullptr ||
      keyboardReactorActivity == nullptr || keyboardReactorIllustrator == nullptr ||
      textZoneActivity == nullptr || textZoneIllustrator == nullptr || sceneActivity == nullptr ||
      menusLayer == nullptr || questionHelpLevelLayer == nullptr) {
    return false;
  }
  bindHandlers();

  // These nodes may be null. They are looked up before ApplyDesign(), which takes their pointers
  // to set the pictures.
  coinGadgetGift_5 = layer("coinGadgetGift_5");
  coinGadgetGift_4 = layer("coinGadgetGift_4");
  coinGadgetGift_3 = layer("coinGadgetGift_3");
  coinGadgetGift_2 = layer("coinGadgetGift_2");
  coinGadgetGift_1 = layer("coinGadgetGift_1");
  plusOnelife = layer("plusOnelife");
  plusOnePoint = layer("plusOnePoint");
  falseWithRedBlur = layer("falseWithRedBlur");
  rightWithBlueBlur = layer("rightWithBlueBlur");
  lifeGadgetGift = layer("lifeGadgetGift");
  blueKeyGadgetGift = layer("blueKeyGadgetGift");
  redKeyGadgetGift = layer("redKeyGadgetGift");
  greenKeyGadgetGift = layer("greenKeyGadgetGift");
  bluePointGadgetGift = layer("bluePointGadgetGift");
  blueCheckPointGadgetGift = layer("blueCheckPointGadgetGift");

  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  if (!listenKeys()) return false;
  keyboardEnabled = true;

  // A level without a usable first question does not make init() fail: the screen still opens,
  // writes its HUD and runs the clock.
  if (loadFirstQuestion()) FillActivityData();
  writeHudTexts();
  startLevelClock();

  InitLoadingAnimation();
  // Needed for more than the scrolling: update() is what clears sceneChangeAsked, so without it
  // the first scene change granted would also be the last.
  scheduleUpdate();
  return true;
}

void LevelPlayerScene::update(float dt) {
  // Running a frame means any scene change asked for has taken effect (or
  // did nothing): input counts again.
  sceneChangeAsked = false;
  if (background == nullptr) return;
  // Neighbouring chapters scroll in opposite directions: chapter 0 to the right, chapter 1 to the
  // left, chapter 2 to the right again.
  if (chapterIndex % 2 != 0) {
    background->goLeft(dt);
  } else {
    background->goRight(dt);
  }
}

// ---- level and question

LorvaneArticle* LevelPlayerScene::currentArticle() const {
  // The indexes come from saved preferences: both are checked.
  if (application == nullptr || chapterIndex < 0 ||
      static_cast<size_t>(chapterIndex) >= application->chapters.size()) {
    return nullptr;
  }
  const LorvaneRuntime::LorvaneChapter* chapter = application->chapters[chapterIndex];
  if (chapter == nullptr || levelIndex < 0 ||
      static_cast<size_t>(levelIndex) >= chapter->articles.size()) {
    return nullptr;
  }
  // The entry itself is not tested, so null can mean a bad index or an empty entry;
  // loadFirstQuestion() and NextActivity() check the result before using it.
  return chapter->articles[levelIndex];
}

// Makes the first entry of questionOrder the current question. False leaves the counter, the index
// and the current question as they were, though the illustration list may already have been
// rebuilt for this article.
bool LevelPlayerScene::loadFirstQuestion() {
  LorvaneArticle* article = currentArticle();
  if (article == nullptr || article->questions.empty()) return false;
  // Comes before questionOrder is read, so the first question is taken from the order as the reset
  // leaves it.
  article->resetQuestionsIterator();
  findIllustrations(*article);
  if (article->questionOrder.empty()) return false;
  const int32_t first = article->questionOrder[0];
  if (first < 0 || static_cast<size_t>(first) >= article->questions.size()) return false;
  questionCounter = 0;
  questionIndex = first;
  currentQuestion = article->questions[first];
  // Counted from the questions and not from the order, so NextActivity() checks its position
  // against both.
  questionCount = static_cast<float>(article->questions.size());
  return true;
}

std::string LevelPlayerScene::packagePath() const { return frame::packageFolder(application); }

// Tells that the question names a picture, not that the file exists. The widget with room for a
// picture is chosen even if the file cannot be found.
bool LevelPlayerScene::hasIllustration() const {
  return currentQuestion != nullptr && !currentQuestion->image.empty();
}

// Two yes-or-no choices select one of four widgets: a wide question with a picture gets
// wideClickerIllustrator. Filling and key handling both come through here, so they reach the same
// widget.
ClickerActivity* LevelPlayerScene::clickerFor(const LorvaneQuestion& question) const {
  const bool illustrated = !question.image.empty();
  if (question.wide != 0) return illustrated ? wideClickerIllustrator : wideClickerActivity;
  return illustrated ? clickerIllustrator : clickerActivity;
}

// The limits belong to the larger size: 64 bytes get 45, 65 bytes get 40. Forty ASCII letters get
// 50, while forty characters of three bytes each make 120 bytes and get 30.
float LevelPlayerScene::questionFontSize(size_t bytes) {
  // By bytes, not characters: texts in multibyte scripts get smaller type.
  if (bytes > 96) return 30.0f;
  if (bytes > 64) return 40.0f;
  if (bytes > 52) return 45.0f;
  return 50.0f;
}

// Reads currentQuestion without a test; FillActivityData() has checked it before any of the fill
// methods runs.
void LevelPlayerScene::setQuestionText(engine::ui::Text* text) {
  if (text == nullptr) return;
  text->setString(currentQuestion->questionText);
  text->setFontSize(questionFontSize(currentQuestion->questionText.size()));
}

// Unloads only what was really preloaded. The entries are keyed by question address, so the list
// has to be emptied before another article's questions are entered.
void LevelPlayerScene::forgetIllustrations() {
  for (const Illustration& known : illustrations) {
    if (known.preloaded) engine::unloadImage(known.file);
  }
  illustrations.clear();
}

// Looks up and preloads the article's pictures when the level starts, so that showing a question
// later finds its file name already worked out.
void LevelPlayerScene::findIllustrations(const LorvaneArticle& article) {
  forgetIllustrations();
  for (const LorvaneQuestion* q : article.questions) {
    if (q == nullptr || q->image.empty()) continue;
    // Called for its side effect: for a question not yet listed it appends an entry, which back()
    // then reaches.
    illustrationFile(*q);
    Illustration& found = illustrations.back();
    // An empty name is never preloaded, and the flag keeps forgetIllustrations() from unloading a
    // picture that was not loaded here.
    found.preloaded = !found.file.empty() && engine::preloadImage(found.file);
  }
}

// Looks a question up by address and works its file name out once. A failure is stored too, as an
// empty name, so it is not searched for again. The reference points into illustrations and must
// not be kept past forgetIllustrations().
const std::string& LevelPlayerScene::illustrationFile(const LorvaneQuestion& question) {
  for (const Illustration& known : illustrations) {
    if (known.question == &question) return known.file;
  }
  // Joined as they stand: the content keeps "/" + a safe relative path. No
  // package folder would make that a path from the file-system root.
  std::string file;
  const std::string folder = packagePath();
  if (!folder.empty() && LorvaneRuntime::rules::isUsablePackageSuffix(question.image)) {
    // No separator is added, as the image text brings its own: "pkg" and "/img/a.png" give
    // "pkg/img/a.png".
    file = folder + question.image;
    // A file that does not resolve is turned into the empty name, which callers take as "no
    // picture".
    if (engine::resolveResource(file).empty()) file.clear();
  }
  illustrations.push_back(Illustration{&question, file, false});
  return illustrations.back().file;
}

// Does nothing if the node is null or not an image view, if the question names no picture, or if
// its file was not found.
void LevelPlayerScene::loadIllustration(Node* image) {
  auto* view = dynamic_cast<engine::ui::ImageView*>(image);
  if (view == nullptr || !hasIllustration()) return;
  const std::string& file = illustrationFile(*currentQuestion);
  if (!file.empty()) view->loadTexture(file);
}

// Passes each root on as it is, null included, so the function given has to accept null.
// viewerLayer is not in the list, which is why FillActivityData() hides it separately.
void LevelPlayerScene::forEachWidgetRoot(void (*fn)(Node*)) {
  Node* const roots[] = {
      clickerActivity->root,        clickerIllustrator->root,      wideClickerActivity->root,
      wideClickerIllustrator->root, keyboardReactorActivity->root, keyboardReactorIllustrator->root,
      textZoneActivity->root,       textZoneIllustrator->root,     sceneActivity->root};
  for (Node* root : roots) fn(root);
}

void LevelPlayerScene::HideAllQuestionModels() { forEachWidgetRoot(hide); }

// Hides everything first and lets the fill method show its own widget, so two questions never
// overlap, whatever the last one was. Both the next question and a restart come through here.
void LevelPlayerScene::FillActivityData() {
  if (currentQuestion == nullptr) return;
  HideAllQuestionModels();
  hide(viewerLayer);
  setShown(continueButton, isViewedKind(currentQuestion->type));
  // No timer of their own: the last question's coins and gadgets go.
  if (isViewedKind(currentQuestion->type)) hideTimerGadgets();
  if (continueButton != nullptr) frame::showFocusMarks(continueButton, true);
  switch (currentQuestion->type) {
    case LorvaneRuntime::kClickerQuestion:
    case LorvaneRuntime::kBooleanAnalyzerQuestion:
      fillClicker(clickerFor(*currentQuestion));
      break;
    case LorvaneRuntime::kKeyboardReactorQuestion:
      // The key handlers ask keypadFor() for their keypad, so that choice and this one have to
      // agree.
      fillKeypad(hasIllustration() ? keyboardReactorIllustrator : keyboardReactorActivity);
      break;
    case LorvaneRuntime::kTextZoneQuestion:
      fillTextZone(hasIllustration() ? textZoneIllustrator : textZoneActivity);
      break;
    case LorvaneRuntime::kSceneQuestion:
      fillScene();
      break;
    case LorvaneRuntime::kViewerQuestion:
      fillViewer();
      break;
    default:
      // Viewer and unknown kinds have no widget.
      break;
  }
}

// The widget is reused between questions and keeps its selector, so both the index and the buttons
// have to be fitted to the new question.
void LevelPlayerScene::fillClicker(ClickerActivity* widget) {
  const LorvaneQuestion& q = *currentQuestion;
  if (hasIllustration()) loadIllustration(widget->illustration);
  if (widget->focusIndex < 0) widget->focusIndex = 0;
  // A selector left on the fourth answer (index 3) moves to index 1 when the new question has 2
  // answers. A length of 0 leaves it where it is.
  if (q.answerLength > 0 && widget->focusIndex >= q.answerLength) {
    widget->focusIndex = q.answerLength - 1;
  }
  // Follows the corrections above, so the selector is placed for an index that has a button.
  widget->updateTVNodePosition();
  show(widget->tvSelectNode);
  show(widget->root);
  setQuestionText(widget->questionText);
  if (widget->answerA != nullptr) widget->answerA->setTitleText(answerText(q, 0));
  if (widget->answerB != nullptr) widget->answerB->setTitleText(answerText(q, 1));
  // answerLength decides what is shown, not the number of answers listed: a length of 4 with three
  // answers listed still shows D, with an empty title. A and B are never hidden, so a length below
  // 3 shows just those two.
  if (q.answerLength >= 4) {
    setTitle(widget->answerC, answerText(q, 2), true);
    setTitle(widget->answerD, answerText(q, 3), true);
  } else if (q.answerLength == 3) {
    setTitle(widget->answerC, answerText(q, 2), true);
    setTitle(widget->answerD, "", false);
  } else {
    setTitle(widget->answerC, "", false);
    setTitle(widget->answerD, "", false);
  }
  // Each widget has its own slider, so the timer is told which one to drive for this question.
  InitializeTimer(widget->timerSlider);
}

void LevelPlayerScene::fillKeypad(KeyboardReactorActivity* widget) {
  if (hasIllustration()) loadIllustration(widget->illustration);
  // An index outside the keys returns to the first key; a valid one stays where the player left
  // it.
  if (widget->focusIndex < 0 || widget->focusIndex >= KeyboardReactorActivity::kKeyCount) {
    widget->focusIndex = 0;
  }
  widget->updateTVNodePosition();
  show(widget->tvSelectNode);
  show(widget->root);
  setQuestionText(widget->questionText);
  // Both keypads type into this one string, so it is emptied whichever of them is filled.
  typedText.clear();
  // What was typed on the last keypad question (or before a restart) goes.
  if (widget->currentInputText != nullptr) widget->currentInputText->setString("");
  InitializeTimer(widget->timerSlider);
}

void LevelPlayerScene::fillTextZone(TextZoneActivity* widget) {
  if (hasIllustration()) loadIllustration(widget->illustration);
  show(widget->root);
  setQuestionText(widget->questionText);
  if (widget->answerTextField != nullptr) {
    // Emptied before the text input is attached, so typing starts from a blank field and not from
    // the last answer.
    widget->answerTextField->setString("");
    widget->answerTextField->attachWithIME();
  }
  InitializeTimer(widget->timerSlider);
}

// Starts no timer, as the player moves on by touch or by the continue button. The root is shown
// even when no scene can be loaded, which keeps its touch area in reach.
void LevelPlayerScene::fillScene() {
  show(sceneActivity->root);
  const std::string folder = packagePath();
  // Same rule as the illustration: no folder, or a name that could leave it,
  // reads nothing.
  if (folder.empty() || !LorvaneRuntime::rules::isUsablePackageSuffix(currentQuestion->src)) {
    // Drops the pointer to the previous question's scene, so the widget does not present it as the
    // current one.
    sceneActivity->scene = nullptr;
    return;
  }
  // Earlier scenes stay under the holder; the new one is drawn over them.
  sceneActivity->scene = Mirovia::MRScene::create(folder + currentQuestion->src);
  // Creation may fail and the root may be missing; in either case nothing is added.
  if (sceneActivity->scene != nullptr && sceneActivity->root != nullptr) {
    sceneActivity->root->addChild(sceneActivity->scene);
  }
}

void LevelPlayerScene::fillViewer() {
  show(viewerLayer);
  setQuestionText(frame::child<engine::ui::Text>(viewerLayer, "questionText"));
  auto* picture = frame::child<engine::ui::ImageView>(viewerLayer, "illustration");
  // There is a single viewer layer for questions with and without a picture, so the picture node
  // is hidden here where other kinds switch to another widget.
  setShown(picture, hasIllustration());
  loadIllustration(picture);
}

// ---- HUD

std::string LevelPlayerScene::gameLevelText(const std::string& key) const {
  // Without the text tables the HUD label is simply empty.
  if (uiTexts == nullptr || uiTexts->gameLevelMenu == nullptr) return "";
  return uiTexts->gameLevelMenu->getStringValue(key);
}

void LevelPlayerScene::writeInfosText() {
  if (menusLayer->infosText == nullptr) return;
  // Looked up once and then kept. The two spaces around it mean the string is never empty
  // afterwards, even if the table has no such text.
  if (dashText.empty()) dashText = " " + gameLevelText("dash") + " ";
  // The counter starts at 0 and the display at 1: counter 2 of 10 questions, with "-" as the dash,
  // reads "3 - 10".
  menusLayer->infosText->setString(std::to_string(questionCounter + 1) + dashText +
                                   std::to_string(static_cast<int>(questionCount)));
}

void LevelPlayerScene::writeLivesText() {
  const LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  if (menusLayer->lifesValueText != nullptr) {
    menusLayer->lifesValueText->setString(countText(progress != nullptr ? progress->lives : 0));
  }
}

void LevelPlayerScene::writeMistakeValueText() {
  // The cast drops the fraction towards zero: 1.5 shows as 1 and -1.5 as -1. Credit therefore
  // appears as a negative number.
  const int mistakes = application != nullptr ? static_cast<int>(application->mistakeCount) : 0;
  if (menusLayer->mistakeValueText != nullptr) {
    menusLayer->mistakeValueText->setString(std::to_string(mistakes));
  }
}

// Writes the whole HUD from the current state, so it has to follow any change to that state:
// init() calls it after the first question is loaded, the game-over path after its resets. Missing
// progress data shows as "x 0".
void LevelPlayerScene::writeHudTexts() {
  const LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  MenusLayer& hud = *menusLayer;
  if (hud.mistakeText != nullptr) hud.mistakeText->setString(gameLevelText("mistake"));
  writeMistakeValueText();
  writeInfosText();
  writeLivesText();
  if (hud.pointsValueText != nullptr) {
    hud.pointsValueText->setString(countText(progress != nullptr ? progress->bonusPoints : 0));
  }
  // The same text that LevelClockTick() rewrites each second.
  if (hud.bonusText != nullptr) hud.bonusText->setString(countText(levelTime));
}

// ---- design

void LevelPlayerScene::applyChapterTextures() {
  // Stays null for chapters other than 1 and 2, whose layers then keep the pictures they already
  // have.
  const char* const* names = nullptr;
  if (chapterIndex == 1) names = kStage2Textures;
  if (chapterIndex == 2) names = kStage3Textures;
  if (names == nullptr || background == nullptr) return;
  // Stops at the shorter of the two, the background's layers or the table.
  for (size_t k = 0; k < background->layers.size() && k < kChapterLayers; ++k) {
    ParallaxLayer& layer = background->layers[k];
    // Only the first filledCount() places of the layer are used; the loop must not reach past
    // them.
    const int filled = layer.filledCount();
    for (int j = 0; j < filled; ++j) layer.sprites[j]->setTexture(names[k]);
  }
}

void LevelPlayerScene::ApplyDesign() {
  // Without a design the nodes keep the look of the layout.
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& d = *application->design;
  const std::string folder = packagePath();
  // One picture serves all five coin nodes.
  const std::string& coins = d.gamification.hudCoins;
  frame::applyDesign(
      folder, {{plusOnelife, d.sprites.life, Texture::kImage},
               {plusOnePoint, d.sprites.bonus, Texture::kImage},
               {falseWithRedBlur, d.wobbit.falseWithRedBlur, Texture::kImage},
               {rightWithBlueBlur, d.wobbit.rightWithBlueBlur, Texture::kImage},
               {lifeGadgetGift, d.gamification.hudHeartFull, Texture::kImage},
               {blueKeyGadgetGift, d.gamification.hudKeyBlue, Texture::kImage},
               {redKeyGadgetGift, d.gamification.hudKeyRed, Texture::kImage},
               {greenKeyGadgetGift, d.gamification.hudKeyGreen, Texture::kImage},
               {coinGadgetGift_1, coins, Texture::kImage},
               {coinGadgetGift_2, coins, Texture::kImage},
               {coinGadgetGift_3, coins, Texture::kImage},
               {coinGadgetGift_4, coins, Texture::kImage},
               {coinGadgetGift_5, coins, Texture::kImage},
               {bluePointGadgetGift, d.gamification.hudGemBlue, Texture::kImage},
               {blueCheckPointGadgetGift, d.progressionManagement.flagBlue2, Texture::kImage}});
  background->ApplyDesign(application, folder);
  clickerActivity->ApplyDesign(application, folder);
  clickerIllustrator->ApplyDesign(application, folder);
  wideClickerActivity->ApplyDesign(application, folder);
  wideClickerIllustrator->ApplyDesign(application, folder);
  textZoneActivity->ApplyDesign(application, folder);
  textZoneIllustrator->ApplyDesign(application, folder);
  sceneActivity->ApplyDesign(application, folder);
  keyboardReactorActivity->ApplyDesign(application, folder);
  keyboardReactorIllustrator->ApplyDesign(application, folder);
  questionHelpLevelLayer->ApplyDesign(application, folder);
  menusLayer->ApplyDesign(application, folder);
}

// Covers the same widgets as ApplyDesign(), but runs without a design as well. A new widget has to
// be added to both methods, to the null test in init() and to the destructor.
void LevelPlayerScene::ApplyTVNodeSelectorDesign() {
  const std::string folder = packagePath();
  background->ApplyTVNodeSelectorDesign(application, folder);
  clickerActivity->ApplyTVNodeSelectorDesign(application, folder);
  clickerIllustrator->ApplyTVNodeSelectorDesign(application, folder);
  wideClickerActivity->ApplyTVNodeSelectorDesign(application, folder);
  wideClickerIllustrator->ApplyTVNodeSelectorDesign(application, folder);
  textZoneActivity->ApplyTVNodeSelectorDesign(application, folder);
  textZoneIllustrator->ApplyTVNodeSelectorDesign(application, folder);
  sceneActivity->ApplyTVNodeSelectorDesign(application, folder);
  keyboardReactorActivity->ApplyTVNodeSelectorDesign(application, folder);
  keyboardReactorIllustrator->ApplyTVNodeSelectorDesign(application, folder);
  questionHelpLevelLayer->ApplyTVNodeSelectorDesign(application, folder);
  menusLayer->ApplyTVNodeSelectorDesign(application, folder);
}

void LevelPlayerScene::InitLoadingAnimation() { frame::initLoadingAnimation(loadingAdAnimation); }

frame::FrameList LevelPlayerScene::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count);
}
