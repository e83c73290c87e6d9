// The level player's flow: the level clock and its time-out, the passage to
// the next question and the end of the level, the restart in place before
// game over, the pause and the routing of key releases.
#include "content/application.h"
#include "content/settings.h"
#include "platform/engine/director.h"
#include "platform/engine/widgets.h"
#include "scenes/answer_widgets.h"
#include "scenes/final_note_scene.h"
#include "scenes/game_application.h"
#include "scenes/game_over_scene.h"
#include "scenes/level_hud.h"
#include "scenes/level_player_scene.h"
#include "scenes/pause_menu_scene.h"

namespace {

// Both kinds are shown in the clicker widgets and filled by fillClicker(), so the key handlers
// have to treat them alike too.
bool isClicker(int type) {
  return type == LorvaneRuntime::kClickerQuestion ||
         type == LorvaneRuntime::kBooleanAnalyzerQuestion;
}

}  // namespace

// Grants one scene change per frame. The first caller gets true and may push or fade; another one
// before the next update(), say a click and a key release in the same frame, gets false and has to
// leave the scenes alone. update() clears the flag.
bool LevelPlayerScene::askSceneChange() {
  if (sceneChangeAsked) return false;
  sceneChangeAsked = true;
  return true;
}

// ---- level clock

void LevelPlayerScene::startLevelClock() {
  // Scheduling the live clock again only keeps it.
  schedule([this](float dt) { LevelClockTick(dt); }, 1.0f, kLevelClockKey);
}

// Zero stays on screen for a full second before the level is lost: from 2, the ticks show 1, then
// 0, and the third tick starts the time-out.
void LevelPlayerScene::LevelClockTick(float) {
  if (levelTime >= 1) {
    --levelTime;
    if (menusLayer->bonusText != nullptr) menusLayer->bonusText->setString(countText(levelTime));
    return;
  }
  // The clock takes itself off, and the question timer and wrong-answer effect go with it, so that
  // none of them fires during the time-out.
  unschedule(kLevelClockKey);
  unschedule(kWrongEffectKey);
  unschedule(kQuestionTimerKey);
  // No answer counts once the time is over.
  timedOut = true;
  setShown(falseWithRedBlur, true);
  schedule([this](float) { endTimeOut(); }, kTimeOutSeconds, kTimeOutKey);
}

void LevelPlayerScene::endTimeOut() {
  setShown(falseWithRedBlur, false);
  // Scheduled by interval like the level clock, this would come round again; taking the key off
  // makes it run once.
  unschedule(kTimeOutKey);
  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  // Lives are tested before one is taken: with 1 left the level restarts with 0, and the next
  // time-out leads to game over. Without progress data there is no life to take, so that is game
  // over as well.
  if (progress == nullptr || progress->lives < 1) {
    GoToGameOverScene();
    return;
  }
  // The life is charged after the change is granted, so a refused restart costs nothing.
  if (!askSceneChange()) return;
  --progress->lives;
  // The same level afresh; its constructor clamps the carried mistakes again.
  frame::fadeToScene(LevelPlayerScene::createScene());
}

// ---- next question and level end

void LevelPlayerScene::NextActivity() {
  if (currentQuestion == nullptr) return;
  // questionCounter is a position in questionOrder, and the entry found there is the index into
  // questions. With 5 questions, position 4 passes the test against 4.0 and loads the last one,
  // while position 5 ends the level. A position past the order, or an entry outside questions,
  // ends it too.
  ++questionCounter;
  LorvaneRuntime::LorvaneArticle* article = currentArticle();
  if (article != nullptr && static_cast<float>(questionCounter) <= questionCount - 1.0f &&
      static_cast<size_t>(questionCounter) < article->questionOrder.size()) {
    const int32_t next = article->questionOrder[questionCounter];
    if (next >= 0 && static_cast<size_t>(next) < article->questions.size()) {
      questionIndex = next;
      currentQuestion = article->questions[next];
      answerLocked = false;
      FillActivityData();
      writeInfosText();
      return;
    }
  }
  // The level is over: no more answers, the end-of-level screen covers the
  // level player until it replaces it.
  answerLocked = true;
  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  const float mistakes = application != nullptr ? application->mistakeCount : 0.0f;
  if (progress != nullptr) {
    // A negative mistake count is credit and raises the score: 4 correct answers with a count of
    // -2 give 6.
    progress->lastScore = correctCount - mistakes;
    progress->lastCorrectCount = correctCount;
    progress->lastMistakeCount = mistakes;
    progress->lastQuestionCount = questionCount;
  }
  GoToFinalNoteScene();
}

void LevelPlayerScene::GoToFinalNoteScene() {
  setShown(loadingAdAnimation, true);
  if (!askSceneChange()) return;
  frame::pushScene(FinalNoteScene::createScene());
}

// ---- game over

void LevelPlayerScene::GoToGameOverScene() {
  // The flag is only read here and set near the end, once the reset is done. A call made after
  // another change was granted in this frame therefore leaves the level and the progress
  // untouched.
  if (sceneChangeAsked) return;
  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  if (progress != nullptr) {
    progress->bonusPoints = 0;
    progress->lives = 3;
  }
  if (application != nullptr) application->mistakeCount = 0.0f;
  successCount = 0;
  // Has to be back to full before writeHudTexts() below puts it on screen.
  levelTime = kLevelSeconds;
  questionBonus = 0;
  lifeGadget = 0;
  pointGadget = 0;
  // Nothing of the lost level may act on the fresh one: its effects and the
  // time-out go, with their pictures.
  for (const std::string* key :
       {&kWrongEffectKey, &kRightEffectKey, &kLifeEffectKey, &kPointEffectKey, &kTimeOutKey}) {
    unschedule(*key);
  }
  for (engine::Node* node : {falseWithRedBlur, rightWithBlueBlur, plusOnelife, plusOnePoint}) {
    setShown(node, false);
  }
  answerLocked = false;
  timedOut = false;

  if (progress != nullptr) {
    // currentArticle() works from these two members, so they are read again before
    // loadFirstQuestion() looks the level up.
    chapterIndex = progress->chapterIndex;
    levelIndex = progress->levelIndex;
  }
  questionCounter = 0;
  correctCount = 0.0f;
  if (loadFirstQuestion()) FillActivityData();
  // LevelClockTick() took the clock off if the time ran out, so the fresh level has to schedule it
  // again.
  startLevelClock();
  writeHudTexts();
  UpdateStars();
  // The result can be dropped, as the flag was tested on entry; the call is there to refuse other
  // changes in this frame.
  askSceneChange();
  // Its retry pops back into this fresh level.
  frame::pushScene(GameOverScene::createScene());
}

// ---- pause

void LevelPlayerScene::GoToPauseMenuScene(engine::Ref*) {
  // The menu is pushed over the level, which keeps its question, clock value and counts for the
  // return.
  if (!askSceneChange()) return;
  frame::pushScene(PauseMenuScene::createScene());
}

// ---- keys

void LevelPlayerScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  // Tested before the board keys, so a pause key never reaches the selector or the answers.
  if (frame::isPauseKey(code)) {
    GoToPauseMenuScene(this);
    return;
  }
  switch (frame::boardKey(code)) {
    case frame::BoardKey::kLeft:
      receiveKeyLeftRelease();
      break;
    case frame::BoardKey::kRight:
      receiveKeyRightRelease();
      break;
    case frame::BoardKey::kUp:
      receiveKeyUpRelease();
      break;
    case frame::BoardKey::kDown:
      receiveKeyDownRelease();
      break;
    case frame::BoardKey::kActivate:
      receiveKeyEnterRelease();
      break;
    case frame::BoardKey::kBack:
    case frame::BoardKey::kNone:
      break;
  }
}

// Unlike Enter, this does not ask takesAnswers(), so the selector can move while answers are
// refused. The widget comes from the same choice that filled the question, which keeps the moved
// selector on the visible one.
void LevelPlayerScene::moveSelector(frame::BoardKey key) {
  // Only clicker and keypad questions have a selector to move.
  if (currentQuestion == nullptr) return;
  const bool wide = currentQuestion->wide != 0;
  if (isClicker(currentQuestion->type)) {
    ClickerActivity* clicker = clickerFor(*currentQuestion);
    if (key == frame::BoardKey::kUp) clicker->receiveKeyUpRelease(wide);
    if (key == frame::BoardKey::kDown) clicker->receiveKeyDownRelease(wide);
    if (key == frame::BoardKey::kLeft) clicker->receiveKeyLeftRelease();
    if (key == frame::BoardKey::kRight) clicker->receiveKeyRightRelease();
  } else if (currentQuestion->type == LorvaneRuntime::kKeyboardReactorQuestion) {
    KeyboardReactorActivity* keypad = keypadFor(*currentQuestion);
    if (key == frame::BoardKey::kUp) keypad->receiveKeyUpRelease();
    if (key == frame::BoardKey::kDown) keypad->receiveKeyDownRelease();
    if (key == frame::BoardKey::kLeft) keypad->receiveKeyLeftRelease();
    if (key == frame::BoardKey::kRight) keypad->receiveKeyRightRelease();
  }
}

void LevelPlayerScene::receiveKeyUpRelease() { moveSelector(frame::BoardKey::kUp); }
void LevelPlayerScene::receiveKeyDownRelease() { moveSelector(frame::BoardKey::kDown); }
void LevelPlayerScene::receiveKeyLeftRelease() { moveSelector(frame::BoardKey::kLeft); }
void LevelPlayerScene::receiveKeyRightRelease() { moveSelector(frame::BoardKey::kRight); }

void LevelPlayerScene::receiveKeyEnterRelease() {
  // The lines below use currentQuestion without a test, so they rely on this call to refuse when
  // there is none.
  if (!takesAnswers()) return;
  if (isClicker(currentQuestion->type)) {
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    // The selector's index picks the letter: 2 answers "C". An index outside the four letters
    // answers nothing.
    const int focus = clickerFor(*currentQuestion)->focusIndex;
    if (focus >= 0 && focus < ClickerActivity::kAnswerCount) Answer(kLetters[focus]);
  } else if (isViewedKind(currentQuestion->type)) {
    ContinueClicked(this);
  } else if (currentQuestion->type == LorvaneRuntime::kKeyboardReactorQuestion) {
    const int focus = keypadFor(*currentQuestion)->focusIndex;
    if (focus >= 0 && focus < KeyboardReactorActivity::kKeyCount) {
      // The last argument is false for the Enter key and true for a click on the key itself, as
      // bound in bindHandlers().
      KeyboardReactorAnswer(this, KeyboardReactorActivity::kKeyChars[focus], false);
    }
  }
}

void LevelPlayerScene::OnKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {
  // Neither argument is looked at: whatever the key, the director ends and the game with it.
  engine::Director::getInstance()->end();
}
