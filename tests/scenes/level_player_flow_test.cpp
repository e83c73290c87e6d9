// The level player's flow: the clock and its time-out with one and no life
// left, the end of the level with its results, the restart before game
// over, the pause keys and the routing of key releases to the widgets.
#include <gtest/gtest.h>

#include "level_player_fixture.h"
#include "platform/engine/widgets.h"
#include "scenes/final_note_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/pause_menu_scene.h"

namespace {

using LorvaneRuntime::LorvaneQuestion;
using LorvaneRuntime::QuestionType;

constexpr int kSecond = 60;  // frames

class LevelFlowTest : public LevelPlayerTest {};

TEST_F(LevelFlowTest, ClockCountsDownThenTimesOut) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  const engine::ui::Text* clock = screen->menusLayer->bonusText;
  EXPECT_EQ(text(clock), "x 600");
  run(kSecond);
  EXPECT_EQ(text(clock), "x 599");
  run(599 * kSecond);
  EXPECT_EQ(text(clock), "x 0");
  EXPECT_FALSE(shown(screen->falseWithRedBlur));
  run(kSecond);  // 601 s: the time-out
  EXPECT_TRUE(shown(screen->falseWithRedBlur));
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kLevelClockKey));
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kTimeOutKey));
  // No answer counts now, and a wrong one cannot re-time the follow-up.
  screen->Answer("B");
  screen->Answer("A");
  EXPECT_EQ(content()->mistakeCount, 0.0f);
  EXPECT_EQ(screen->correctCount, 0.0f);
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kWrongEffectKey));
}

TEST_F(LevelFlowTest, TimeOutWithALifeLeftStartsTheLevelAfresh) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  progress().lives = 1;
  content()->mistakeCount = 3.0f;
  run(601 * kSecond);
  run(90);  // the 1.5 s red effect
  EXPECT_FALSE(shown(screen->falseWithRedBlur));
  EXPECT_EQ(progress().lives, 0);
  EXPECT_TRUE(director()->isInTransition());
  runFade();
  LevelPlayerScene* fresh = running<LevelPlayerScene>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, screen);
  EXPECT_EQ(content()->mistakeCount, 0.0f);  // clamped again
  EXPECT_EQ(text(fresh->menusLayer->lifesValueText), "x 0");
  EXPECT_EQ(text(fresh->menusLayer->bonusText), "x 600");
}

TEST_F(LevelFlowTest, TimeOutWithNoLifeLeftEndsInGameOver) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  progress().lives = 0;
  progress().bonusPoints = 12;
  run(601 * kSecond + 90);
  EXPECT_NE(running<GameOverScene>(), nullptr);  // over the level, restarted in place
  EXPECT_EQ(director()->getSceneCount(), 2u);
  EXPECT_EQ(progress().lives, 3);
  EXPECT_EQ(progress().bonusPoints, 0);
  EXPECT_FALSE(screen->timedOut);
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kTimeOutKey));
  EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kLevelClockKey));
  EXPECT_EQ(text(screen->menusLayer->bonusText), "x 600");
  // The retry costs no life: the clock runs again from 600 once the
  // game-over screen pops.
  director()->popScene();
  run(kSecond + 1);
  EXPECT_EQ(text(screen->menusLayer->bonusText), "x 599");
  EXPECT_EQ(progress().lives, 3);
  EXPECT_TRUE(screen->takesAnswers());
}

// The retry comes back to an empty keypad, not to the digits typed before.
TEST_F(LevelFlowTest, GameOverEmptiesTheKeypadInput) {
  LevelPlayerScene* screen = openPlayer(1, 0);  // one keypad question, "12"
  ASSERT_NE(screen, nullptr);
  screen->KeyboardReactorAnswer(screen, '1', true);
  EXPECT_EQ(text(screen->keyboardReactorActivity->currentInputText), "1");
  // The clock runs out with no life left: game over.
  progress().lives = 0;
  screen->levelTime = 0;
  run(kSecond * 3);
  ASSERT_NE(running<GameOverScene>(), nullptr);
  EXPECT_EQ(screen->typedText, "");
  EXPECT_EQ(text(screen->keyboardReactorActivity->currentInputText), "");
}

TEST_F(LevelFlowTest, GameOverClearsTheEffectsOfTheLostLevel) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  screen->Answer("B");  // a wrong answer's red effect is running
  ASSERT_TRUE(screen->isScheduled(LevelPlayerScene::kWrongEffectKey));
  // The other effects as a time-out would find them, pictures shown.
  for (const std::string* key : {&LevelPlayerScene::kRightEffectKey,
                                 &LevelPlayerScene::kLifeEffectKey,
                                 &LevelPlayerScene::kPointEffectKey}) {
    screen->schedule([](float) {}, 0.5f, *key);
  }
  for (engine::Node* picture :
       {screen->rightWithBlueBlur, screen->plusOnelife, screen->plusOnePoint}) {
    picture->setVisible(true);
  }
  progress().lives = 0;
  run(1);
  screen->Answer("B");
  for (const std::string* key :
       {&LevelPlayerScene::kWrongEffectKey, &LevelPlayerScene::kRightEffectKey,
        &LevelPlayerScene::kLifeEffectKey, &LevelPlayerScene::kPointEffectKey}) {
    EXPECT_FALSE(screen->isScheduled(*key)) << *key;
  }
  for (engine::Node* picture : {screen->falseWithRedBlur, screen->rightWithBlueBlur,
                                screen->plusOnelife, screen->plusOnePoint}) {
    EXPECT_FALSE(shown(picture)) << picture->getName();
  }
  EXPECT_TRUE(starsShown(screen, 0));
  EXPECT_EQ(text(screen->menusLayer->mistakeValueText), "0");
}

TEST_F(LevelFlowTest, LevelEndWritesTheResults) {
  struct Case {
    float correct;
    float mistakes;
    float score;
  };
  const Case cases[] = {{7, 2, 5}, {7, -2, 9}, {0, 0, 0}};
  for (const Case& c : cases) {
    LevelPlayerScene* screen = openPlayer(0, 0);
    ASSERT_NE(screen, nullptr);
    screen->questionCount = 7;
    screen->questionCounter = 6;
    screen->correctCount = c.correct;
    content()->mistakeCount = c.mistakes;
    screen->NextActivity();
    EXPECT_EQ(screen->questionCounter, 7);
    EXPECT_EQ(progress().lastScore, c.score);
    EXPECT_EQ(progress().lastCorrectCount, c.correct);
    EXPECT_EQ(progress().lastMistakeCount, c.mistakes);
    EXPECT_EQ(progress().lastQuestionCount, 7.0f);
    EXPECT_TRUE(shown(screen->loadingAdAnimation));
    // The clock is not stopped; answers wait for the end-of-level screen.
    EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kLevelClockKey));
    run(1);
    EXPECT_FALSE(screen->takesAnswers());
    // The end-of-level screen covers the level player, which stays beneath.
    FinalNoteScene* note = running<FinalNoteScene>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(note->correctCount, c.correct);
    EXPECT_EQ(note->mistakeCount, c.mistakes);
    director()->reset();
    app.reset();
  }
}

TEST_F(LevelFlowTest, CorrectAnswerMovesToTheNextQuestion) {
  launchOn("");  // the bundled first level: five questions
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  LorvaneRuntime::LorvaneArticle* article = content()->chapters[0]->articles[0];
  for (int n = 1; n < 5; ++n) {
    screen->CorrectAnswerClicked();
    run(31);
    EXPECT_EQ(screen->questionCounter, n);
    EXPECT_EQ(screen->currentQuestion, article->questions[article->questionOrder[n]]);
    EXPECT_EQ(text(screen->menusLayer->infosText), std::to_string(n + 1) + " / 5");
    EXPECT_TRUE(screen->takesAnswers());
  }
  EXPECT_TRUE(starsShown(screen, 3));
  screen->CorrectAnswerClicked();
  run(31);
  EXPECT_EQ(text(screen->menusLayer->infosText), "5 / 5");
  EXPECT_EQ(progress().lastCorrectCount, 5.0f);
  EXPECT_EQ(progress().lastQuestionCount, 5.0f);
  EXPECT_EQ(text(screen->menusLayer->successText), "5 successes");
}

// Nothing to answer on a viewer or scene question: Enter, a touch on its
// layer or the continue button count it as answered, without bonus.
TEST_F(LevelFlowTest, ViewerAndSceneQuestionsGoOnByEnterTouchOrContinue) {
  enum class How { kEnter, kTouch, kContinue };
  struct Case {
    int type;
    How how;
  };
  const Case cases[] = {
      {QuestionType::kViewerQuestion, How::kEnter},   {QuestionType::kViewerQuestion, How::kTouch},
      {QuestionType::kViewerQuestion, How::kContinue}, {QuestionType::kSceneQuestion, How::kEnter},
      {QuestionType::kSceneQuestion, How::kTouch},     {QuestionType::kSceneQuestion, How::kContinue},
  };
  launchOn(playerApp());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    LevelPlayerScene* screen = open(0, 0);  // one question
    ASSERT_NE(screen, nullptr);
    progress().bonusPoints = 0;
    LorvaneQuestion* q = question(c.type, "Look at the map.");
    q->image = "/Assets/Images/none.png";
    show(screen, q);
    const bool viewer = c.type == QuestionType::kViewerQuestion;
    ASSERT_NE(screen->continueButton, nullptr);
    EXPECT_TRUE(screen->continueButton->isVisible());
    EXPECT_EQ(screen->viewerLayer->isVisible(), viewer);
    if (viewer) {
      EXPECT_EQ(text(frame::child<engine::ui::Text>(screen->viewerLayer, "questionText")),
                "Look at the map.");
    }
    screen->questionBonus = 4;  // left by an earlier question: not earned here
    engine::Node* layer = viewer ? screen->viewerLayer : screen->sceneActivity->root;
    switch (c.how) {
      case How::kEnter:
        press(164);
        break;
      case How::kTouch:
        EXPECT_TRUE(frame::child<engine::ui::Widget>(layer, "touchArea")->click());
        break;
      case How::kContinue:
        EXPECT_TRUE(screen->continueButton->click());
        break;
    }
    EXPECT_EQ(screen->correctCount, 1.0f);
    EXPECT_EQ(progress().bonusPoints, 0);
    EXPECT_TRUE(screen->rightWithBlueBlur->isVisible());
    screen->ContinueClicked(screen);  // once only
    EXPECT_EQ(screen->correctCount, 1.0f);
    run(31);
    EXPECT_EQ(progress().lastCorrectCount, 1.0f);
    EXPECT_NE(running<FinalNoteScene>(), nullptr);
  }
  // Other kinds hide the button and ignore it.
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  show(screen, question(QuestionType::kClickerQuestion, "?", {"a", "b"}));
  EXPECT_FALSE(screen->continueButton->isVisible());
  EXPECT_FALSE(screen->viewerLayer->isVisible());
  screen->ContinueClicked(screen);
  EXPECT_EQ(screen->correctCount, 0.0f);
}

TEST_F(LevelFlowTest, KeyReleasesReachTheWidgetOfTheQuestion) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  struct Case {
    int code;
    int grid;    // clicker focus after, grid form from 0
    int wide;    // clicker focus after, list form from 0
    int keypad;  // keypad focus after, from 0
  };
  const Case cases[] = {
      {27, 1, 1, 1},  {41, 1, 1, 1}, {160, 1, 1, 1}, {29, 2, 1, 6},  {43, 2, 1, 6},
      {162, 2, 1, 6}, {26, 0, 0, 0}, {28, 0, 0, 0},  {100, 0, 0, 0},
  };
  LorvaneQuestion* grid = question(QuestionType::kClickerQuestion, "?", {"a", "b", "c", "d"});
  LorvaneQuestion* list =
      question(QuestionType::kBooleanAnalyzerQuestion, "?", {"a", "b", "c", "d"});
  list->wide = 1;
  LorvaneQuestion* keypad = question(QuestionType::kKeyboardReactorQuestion, "?", {"123"});
  for (const Case& c : cases) {
    screen->clickerActivity->focusIndex = 0;
    show(screen, grid);
    press(c.code);
    EXPECT_EQ(screen->clickerActivity->focusIndex, c.grid) << c.code;
    screen->wideClickerActivity->focusIndex = 0;
    show(screen, list);
    press(c.code);
    EXPECT_EQ(screen->wideClickerActivity->focusIndex, c.wide) << c.code;
    screen->keyboardReactorActivity->focusIndex = 0;
    show(screen, keypad);
    press(c.code);
    EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, c.keypad) << c.code;
  }
  // Up and left from the second row and column walk back.
  show(screen, keypad);
  screen->keyboardReactorActivity->focusIndex = 7;
  press(37);
  EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, 1);
  press(159);
  EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, 0);
  // Text zones, scenes and viewers ignore the moves; a text zone the
  // enter releases too.
  show(screen, question(QuestionType::kTextZoneQuestion, "?", {"x"}));
  for (int code : {26, 27, 28, 29, 35, 163}) press(code);
  for (int type : {QuestionType::kSceneQuestion, QuestionType::kViewerQuestion}) {
    show(screen, question(type, "?", {"x"}));
    for (int code : {26, 27, 28, 29}) press(code);
  }
  EXPECT_EQ(screen->correctCount + content()->mistakeCount, 0.0f);
}

TEST_F(LevelFlowTest, EnterAnswersWithTheFocusedButtonOrKey) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  show(screen, question(QuestionType::kClickerQuestion, "?", {"right", "wrong", "wrong"}));
  press(27);  // onto B, which is wrong
  press(163);
  EXPECT_EQ(content()->mistakeCount, 1.0f);
  press(26);
  press(35);
  EXPECT_EQ(screen->correctCount, 1.0f);

  screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  LorvaneQuestion* q = question(QuestionType::kKeyboardReactorQuestion, "?", {"6"});
  show(screen, q);
  screen->keyboardReactorActivity->focusIndex = 5;
  press(164);  // '<' on an empty input
  EXPECT_EQ(screen->typedText, "");
  press(27);  // onto '6'
  press(164);
  EXPECT_EQ(screen->correctCount, 1.0f);
  EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, 6);
}

TEST_F(LevelFlowTest, ButtonsAreBoundToTheirHandlers) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  LorvaneQuestion* q = question(QuestionType::kKeyboardReactorQuestion, "?", {"5<"});
  show(screen, q);
  KeyboardReactorActivity& keypad = *screen->keyboardReactorActivity;
  EXPECT_TRUE(keypad.keys[4]->click());
  EXPECT_EQ(screen->typedText, "5");
  EXPECT_EQ(keypad.focusIndex, 4);
  EXPECT_TRUE(keypad.keys[11]->click());
  EXPECT_EQ(keypad.focusIndex, 11);
  EXPECT_EQ(content()->mistakeCount, 1.0f);  // "5." is not "5<"
  // The other answer widgets are hidden: their buttons take no click.
  EXPECT_FALSE(screen->wideClickerActivity->answerA->click());
  show(screen, question(QuestionType::kClickerQuestion, "?", {"a", "b", "c", "d"}));
  EXPECT_TRUE(screen->clickerActivity->answerD->click());
  EXPECT_EQ(content()->mistakeCount, 2.0f);
  run(1);
  EXPECT_TRUE(screen->menusLayer->pauseButton->click());
  EXPECT_TRUE(screen->sceneChangeAsked);
}

TEST_F(LevelFlowTest, PauseKeysPushThePauseScreenOverTheLevel) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  for (int code : {1, 6, 165}) {
    engine::AudioEngine::clearRecords();
    press(code);
    EXPECT_TRUE(screen->sceneChangeAsked) << code;
    EXPECT_TRUE(played().empty()) << code;  // no click sound
    run(1);
    EXPECT_NE(running<PauseMenuScene>(), nullptr) << code;
    EXPECT_EQ(director()->getSceneCount(), 2u) << code;
    EXPECT_FALSE(screen->isActive()) << code;
    director()->popScene();
    run(1);
    EXPECT_EQ(running<LevelPlayerScene>(), screen) << code;
    EXPECT_FALSE(screen->sceneChangeAsked) << code;
  }
}

TEST_F(LevelFlowTest, OnKeyPressedEndsTheProgram) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  screen->GoToFinalNoteScene();
  EXPECT_TRUE(shown(screen->loadingAdAnimation));
  screen->OnKeyPressed(engine::EventKeyboard::KeyCode::KEY_ENTER, nullptr);
  run(1);
  EXPECT_TRUE(director()->hasEnded());
}

}  // namespace
