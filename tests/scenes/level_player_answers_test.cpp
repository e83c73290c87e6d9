// The level player's answers and scoring, stepped exactly: the timer bands
// per gratification, the reward order, wrong answers with a carried credit,
// the keypad and text-zone checks, the typing table, the stars, and the
// mended faults (a second answer in the effect's half second, a timer left
// from an earlier question, two changes of screen asked in one frame).
#include <gtest/gtest.h>

#include "content/answer_matcher.h"
#include "level_player_fixture.h"
#include "platform/engine/widgets.h"
#include "scenes/game_over_scene.h"
#include "scenes/pause_menu_scene.h"

namespace {

using LorvaneRuntime::LorvaneQuestion;
using LorvaneRuntime::QuestionType;

// The tests drive one level player through inherited helpers: show() puts up a chosen question,
// tick() steps its timer, press() sends a key and run() lets frames pass. Scores are then read
// from the screen, from progress() and from content()->mistakeCount.
class LevelAnswersTest : public LevelPlayerTest {
 protected:
  // Opens the player at (0, 0) and empties the audio records, so played() lists only the sounds
  // made after this call. It returns nullptr when the screen did not open, which is why callers
  // assert on the result before using it.
  LevelPlayerScene* player() {
    LevelPlayerScene* screen = openPlayer(0, 0);
    if (screen != nullptr) engine::AudioEngine::clearRecords();
    return screen;
  }
  // The three paths are read from the app's audio manager at the time of the call, so an
  // expectation compares with the path the manager holds then instead of a file name written here.
  std::string bonusSound() const { return app->audioManager->bonusSoundPath; }
  std::string correctSound() const { return app->audioManager->correctSoundPath; }
  std::string wrongSound() const { return app->audioManager->wrongSoundPath; }
};

// The gratification text is matched with regard to case. An empty text counts as "standard" and
// gives coins with a bonus of 5, while "Standard" gives no coins, gadget or slider. Its question
// timer is scheduled all the same.
TEST_F(LevelAnswersTest, TimerStartsByGratification) {
  struct Case {
    const char* gratification;
    bool coins;
    const char* gadget;  // "" = none
    bool slider;
    int bonus;
    int life;
    int point;
  };
  const Case cases[] = {
      {"", true, "", true, 5, 0, 0},
      {"standard", true, "", true, 5, 0, 0},
      {"check point", false, "blueCheckPointGadgetGift", true, 0, 0, 0},
      {"plus one life", false, "lifeGadgetGift", true, 0, 1, 0},
      {"plus one point", false, "bluePointGadgetGift", true, 0, 0, 1},
      {"Standard", false, "", false, 0, 0, 0},
  };
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  engine::ui::Slider* slider = screen->clickerActivity->timerSlider;
  for (const Case& c : cases) {
    // 37 is a marker: a shown slider must come back at 0, and the "Standard" row must leave 37
    // alone. Starting from 0 would hide the difference between a reset slider and an untouched
    // one.
    slider->setPercent(37);
    show(screen, timedClicker(c.gratification, 10.0f));
    EXPECT_EQ(shown(screen->coinGadgetGift_1), c.coins) << c.gratification;
    EXPECT_EQ(shown(screen->coinGadgetGift_5), c.coins) << c.gratification;
    for (engine::Node* g :
         {screen->blueCheckPointGadgetGift, screen->lifeGadgetGift, screen->bluePointGadgetGift}) {
      // At most one of the three gadgets may show. The empty name in the coin rows matches none of
      // them, so those rows also prove that a gadget from an earlier question is hidden.
      EXPECT_EQ(shown(g), g->getName() == c.gadget) << c.gratification << " " << g->getName();
    }
    EXPECT_EQ(shown(slider), c.slider) << c.gratification;
    EXPECT_EQ(slider->getPercent(), c.slider ? 0 : 37) << c.gratification;
    EXPECT_EQ(screen->questionBonus, c.bonus) << c.gratification;
    EXPECT_EQ(screen->lifeGadget, c.life) << c.gratification;
    EXPECT_EQ(screen->pointGadget, c.point) << c.gratification;
    EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey)) << c.gratification;
  }
  // Untimed: nothing shown, no timer.
  show(screen, timedClicker("", 0.0f));
  // The empty gratification gave coins and a bonus of 5 in the first row with 10 seconds. With a
  // duration of 0 it gives neither, so the duration decides before the gratification does.
  EXPECT_FALSE(shown(screen->coinGadgetGift_1));
  EXPECT_FALSE(shown(slider));
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  EXPECT_EQ(screen->questionBonus, 0);
}

// The bonus loses one point per 20 ticks of a 100-tick timer, on the tick that completes the band:
// 5 - 19/20 is still 5 in whole numbers, 5 - 20/20 is 4, 5 - 99/20 is 1 and 5 - 100/20 is 0.
TEST_F(LevelAnswersTest, CoinsFallBandByBand) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("standard", 10.0f));
  engine::ui::Slider* slider = screen->clickerActivity->timerSlider;
  struct Step {
    int ticks;  // total so far
    int bonus;
    int coinsShown;
  };
  // Rows come in pairs around the first two edges and the last one, so a band that ends one tick
  // early or late fails. The tick counts must rise, since the loop plays only the difference to
  // the row before.
  const Step steps[] = {{19, 5, 5}, {20, 4, 4}, {39, 4, 4}, {40, 3, 3},
                        {60, 2, 2}, {80, 1, 1}, {99, 1, 1}, {100, 0, 0}};
  int done = 0;
  engine::Node* const coins[] = {screen->coinGadgetGift_1, screen->coinGadgetGift_2,
                                 screen->coinGadgetGift_3, screen->coinGadgetGift_4,
                                 screen->coinGadgetGift_5};
  for (const Step& s : steps) {
    // Row totals become increments here: 19 ticks first, then 20 - 19 = 1, then 39 - 20 = 19, all
    // on the same running question.
    tick(s.ticks - done, 10.0f);
    done = s.ticks;
    EXPECT_EQ(screen->questionBonus, s.bonus) << s.ticks;
    int count = 0;
    for (engine::Node* coin : coins) count += shown(coin) ? 1 : 0;
    EXPECT_EQ(count, s.coinsShown) << s.ticks;
    // With 100 ticks to the full time, the percentage equals the number of ticks played. Another
    // tick count per question would break this equality.
    EXPECT_EQ(slider->getPercent(), s.ticks) << s.ticks;
  }
  // The 100th tick (after 10 s) ends the timer; the question stays open.
  EXPECT_FALSE(shown(slider));
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  EXPECT_TRUE(screen->takesAnswers());
  // A right answer after the timer has run out still scores, but adds the remaining bonus of 0.
  screen->Answer("A");
  EXPECT_EQ(progress().bonusPoints, 0);
}

// 30 ticks would leave a coin question in the band worth 4. A check point question has no coin
// bonus at any time, so neither the timer nor the right answer may add points.
TEST_F(LevelAnswersTest, OtherGadgetsEarnNoBandPoints) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("check point", 10.0f));
  tick(30, 10.0f);
  EXPECT_EQ(screen->questionBonus, 0);
  screen->Answer("A");
  EXPECT_EQ(progress().bonusPoints, 0);
}

// 50 of 100 ticks is two full bands, so 5 - 2 = 3 points are earned. The HUD texts are read
// without running a frame, so the answer itself must update them.
TEST_F(LevelAnswersTest, CoinAnswerAtHalfTimeEarnsThree) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("", 10.0f));
  tick(50, 10.0f);
  screen->Answer("A");
  EXPECT_EQ(progress().bonusPoints, 3);
  EXPECT_EQ(text(screen->menusLayer->pointsValueText), "x 3");
  EXPECT_EQ(text(screen->menusLayer->successText), "1 success");
}

// Follows a right answer through its possible rewards. Reaching 100 points comes first and buys a
// life, then the life or point gadget applies, and otherwise the plain effect is shown. One answer
// yields one reward, one effect and one sound.
TEST_F(LevelAnswersTest, RewardOrder) {
  struct Case {
    const char* name;
    const char* gratification;
    int ticks;
    int bonusBefore;
    float mistakesBefore;
    int bonusAfter;
    int livesAfter;
    float mistakesAfter;
    const char* effect;
    bool bonusSound;
  };
  // In the first row 98 + 5 = 103, which pays 100 for a life and keeps 3. With 100 points and a
  // life gadget, lives go from 3 to 4 and not to 5. A point gadget lowers the mistakes by one, but
  // not below -2.
  const Case cases[] = {
      {"98 and a full coin bonus", "", 0, 98, 0, 3, 4, 0, "plusOnelife", true},
      {"life gadget in time", "plus one life", 60, 0, 0, 0, 4, 0, "plusOnelife", true},
      {"life gadget after the timer", "plus one life", 100, 0, 0, 0, 3, 0, "rightWithBlueBlur",
       false},
      {"points win over the gadget", "plus one life", 0, 100, 0, 0, 4, 0, "plusOnelife", true},
      {"point gadget", "plus one point", 10, 0, 0, 0, 3, -1, "plusOnePoint", true},
      {"point gadget at -2", "plus one point", 10, 0, -2, 0, 3, -2, "plusOnePoint", true},
      {"plain right answer", "check point", 10, 7, -1, 7, 3, -1, "rightWithBlueBlur", false},
  };
  for (const Case& c : cases) {
    LevelPlayerScene* screen = player();
    ASSERT_NE(screen, nullptr);
    content()->mistakeCount = c.mistakesBefore;
    progress().bonusPoints = c.bonusBefore;
    show(screen, timedClicker(c.gratification, 10.0f));
    tick(c.ticks, 10.0f);
    // Cleared after the ticks and right before the answer, because the check on played() compares
    // the whole list and accepts exactly one sound.
    engine::AudioEngine::clearRecords();
    screen->Answer("A");
    EXPECT_EQ(progress().bonusPoints, c.bonusAfter) << c.name;
    EXPECT_EQ(progress().lives, c.livesAfter) << c.name;
    EXPECT_EQ(content()->mistakeCount, c.mistakesAfter) << c.name;
    engine::Node* effect = frame::child(screen->rootNode, c.effect);
    EXPECT_TRUE(shown(effect)) << c.name;
    EXPECT_EQ(played(), std::vector<std::string>{c.bonusSound ? bonusSound() : correctSound()})
        << c.name;
    EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey)) << c.name;
    // After the half second the effect goes and the HUD shows the outcome.
    run(31);
    // 31 frames are the half second at 60 frames a second plus one, so the effect's delayed end
    // has surely run.
    EXPECT_FALSE(shown(effect)) << c.name;
    EXPECT_EQ(text(screen->menusLayer->lifesValueText), "x " + std::to_string(c.livesAfter))
        << c.name;
    // The mistake text is compared only for the point gadget, the reward that changes the count.
    // The cast to int matters, since std::to_string on the float would give "-1.000000" and not
    // "-1".
    if (std::string(c.effect) == "plusOnePoint") {
      EXPECT_EQ(text(screen->menusLayer->mistakeValueText),
                std::to_string(static_cast<int>(c.mistakesAfter)))
          << c.name;
    }
    // The expected lives of 3 or 4 assume a start from 3, so the counters are put back before the
    // next row.
    progress().lives = 3;
    progress().bonusPoints = 0;
    content()->mistakeCount = 0;
  }
}

// A negative mistake count is a credit: while it lasts, a wrong answer raises the count towards 0
// and costs no life. The credit has to be in place before the level opens, so the app is launched
// and the screen opened in separate steps instead of through player().
TEST_F(LevelAnswersTest, WrongAnswersSpendTheCarriedCreditFirst) {
  launchOn(playerApp());
  content()->mistakeCount = -2.0f;
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("", 10.0f));
  struct Step {
    int lives;
    const char* mistakes;
    const char* label;
  };
  // From -2 the first two wrong answers reach -1 and 0 with 3 lives kept. The next two reach 1 and
  // 2 and take a life each. The label turns plural only at 2.
  const Step steps[] = {
      {3, "-1", "Mistake"}, {3, "0", "Mistake"}, {2, "1", "Mistake"}, {1, "2", "Mistakes"}};
  engine::AudioEngine::clearRecords();
  for (const Step& s : steps) {
    // The four answers follow each other with no frame between them. A wrong answer does not close
    // the question, unlike a right one, so each of them must count.
    screen->Answer("B");
    EXPECT_EQ(progress().lives, s.lives) << s.mistakes;
    EXPECT_EQ(text(screen->menusLayer->mistakeValueText), s.mistakes);
    EXPECT_EQ(text(screen->menusLayer->mistakeText), s.label);
    EXPECT_EQ(text(screen->menusLayer->lifesValueText), "x " + std::to_string(s.lives));
    EXPECT_TRUE(shown(screen->falseWithRedBlur));
  }
  EXPECT_EQ(played().size(), 4u);
  EXPECT_EQ(played().back(), wrongSound());
  // The same question stays, its timer running; the red effect goes.
  EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  run(31);
  EXPECT_FALSE(shown(screen->falseWithRedBlur));
  // A point gadget lowers the count; the label is not switched back.
  show(screen, timedClicker("plus one point", 10.0f));
  screen->Answer("A");
  // The count was 2 after the loop, and the gadget takes one off.
  EXPECT_EQ(content()->mistakeCount, 1.0f);
  EXPECT_EQ(text(screen->menusLayer->mistakeText), "Mistakes");
}

// 0 lives is still a playable state; it is the next wrong answer that ends the run. Counters,
// clock and HUD are then reset on the same screen object, and the game-over screen is put on top
// of it.
TEST_F(LevelAnswersTest, LastLifeLostRestartsTheLevelInPlace) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  progress().lives = 0;
  progress().bonusPoints = 40;
  // 100 seconds of 60 frames bring the clock from 600 to 500. Without this the later check for 600
  // could not tell a reset clock from one that never moved.
  run(60 * 100);  // the clock at 500
  screen->Answer("B");
  EXPECT_EQ(progress().lives, 3);
  EXPECT_EQ(progress().bonusPoints, 0);
  EXPECT_EQ(content()->mistakeCount, 0.0f);
  EXPECT_EQ(screen->levelTime, 600);
  EXPECT_EQ(screen->correctCount, 0.0f);
  const MenusLayer& hud = *screen->menusLayer;
  EXPECT_EQ(text(hud.lifesValueText), "x 3");
  EXPECT_EQ(text(hud.pointsValueText), "x 0");
  EXPECT_EQ(text(hud.bonusText), "x 600");
  EXPECT_EQ(text(hud.mistakeValueText), "0");
  EXPECT_EQ(text(hud.mistakeText), "Mistake");
  EXPECT_EQ(text(hud.infosText), "1 / 1");
  EXPECT_FALSE(shown(screen->falseWithRedBlur));
  EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kLevelClockKey));
  EXPECT_EQ(shownLayers(screen), std::vector<std::string>{"ClickerActivityLayer"});
  // The reset above is visible at once, but the game-over scene becomes the running one only when
  // the next frame is played.
  run(1);
  EXPECT_NE(running<GameOverScene>(), nullptr);
  // Once the game-over screen pops, the clock runs from 600 again.
  director()->popScene();
  run(61);
  // The same pointer must be running again, which shows that the level was restarted in place and
  // not built anew.
  EXPECT_EQ(running<LevelPlayerScene>(), screen);
  EXPECT_EQ(text(hud.bonusText), "x 599");
}

// A true answer outside 1..4 matches no button: every letter is wrong. A
// letter other than A..D is no answer at all.
TEST_F(LevelAnswersTest, TrueAnswerOutsideTheButtonsMakesEveryButtonWrong) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  // The loops give 3 x 4 = 12 wrong answers, far more than the usual 3 lives would last. A restart
  // in between would reset the mistake count that the loop adds up.
  progress().lives = 100;  // no game over in between
  LorvaneQuestion* q = question(QuestionType::kClickerQuestion, "?", {"a", "b", "c", "d"});
  float mistakes = content()->mistakeCount;
  for (int trueAnswer : {0, 5, -1}) {
    q->trueAnswer = trueAnswer;
    for (const char* letter : {"A", "B", "C", "D"}) {
      show(screen, q);
      screen->Answer(letter);
      EXPECT_EQ(content()->mistakeCount, mistakes + 1.0f) << trueAnswer << letter;
      mistakes = content()->mistakeCount;
    }
  }
  EXPECT_EQ(screen->correctCount, 0.0f);
  q->trueAnswer = 1;
  show(screen, q);
  // Neither "E" nor lower-case "a" is taken as an answer, so they add no mistake and leave the
  // question open. The "A" that follows can therefore still score.
  screen->Answer("E");
  screen->Answer("a");
  EXPECT_EQ(content()->mistakeCount, mistakes);
  EXPECT_EQ(screen->correctCount, 0.0f);
  screen->Answer("A");
  EXPECT_EQ(screen->correctCount, 1.0f);
}

// Typed keys are collected until there are as many as in the expected "12", then compared and
// cleared whether right or wrong. '<' removes the last key and does nothing on empty input, so
// "1<12" ends as "12" and is right, while "21" is a mistake.
TEST_F(LevelAnswersTest, KeypadComparesWhenTheLengthsMeet) {
  struct Case {
    const char* keys;
    const char* shownAfter;
    int correct;
    float mistakes;
  };
  const Case cases[] = {
      {"1", "1", 0, 0}, {"13", "", 0, 1},   {"12", "", 1, 0},   {"<", "", 0, 0},
      {"1<", "", 0, 0}, {"1<2", "2", 0, 0}, {"1<12", "", 1, 0}, {"21", "", 0, 1},
  };
  for (const Case& c : cases) {
    LevelPlayerScene* screen = player();
    ASSERT_NE(screen, nullptr);
    show(screen, question(QuestionType::kKeyboardReactorQuestion, "How many?", {"12"}));
    for (const char* k = c.keys; *k != '\0'; ++k) screen->KeyboardReactorAnswer(nullptr, *k, true);
    EXPECT_EQ(text(screen->keyboardReactorActivity->currentInputText), c.shownAfter) << c.keys;
    EXPECT_EQ(screen->correctCount, c.correct) << c.keys;
    EXPECT_EQ(content()->mistakeCount, c.mistakes) << c.keys;
    // The focus follows the last key touched.
    const char last = c.keys[std::char_traits<char>::length(c.keys) - 1];
    // The expected index comes from the activity's own key table, so "1<" must leave the focus on
    // '<' although the text it edited is empty.
    EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, KeyboardReactorActivity::keyIndex(last));
  }
}

TEST_F(LevelAnswersTest, KeypadEdgeInputs) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  // No expected answer (a length below 1, or a list shorter than it): input
  // is collected, never compared, and stops growing at the bound.
  LorvaneQuestion* none = question(QuestionType::kKeyboardReactorQuestion, "?", {"1"}, 0);
  LorvaneQuestion* shortList = question(QuestionType::kKeyboardReactorQuestion, "?", {}, 1);
  for (LorvaneQuestion* q : {none, shortList}) {
    show(screen, q);
    // 300 presses are enough to reach the length bound, so the size check shows that the text
    // stops growing there.
    for (int i = 0; i < 300; ++i) screen->KeyboardReactorAnswer(nullptr, '7', false);
    EXPECT_EQ(screen->typedText.size(), LorvaneArtificialIntelligence::kMaxTypedAnswerBytes);
    EXPECT_EQ(screen->correctCount, 0.0f);
    EXPECT_EQ(content()->mistakeCount, 0.0f);
  }
  // Byte for byte: "1.5" is not "1,5", which the comma key types.
  show(screen, question(QuestionType::kKeyboardReactorQuestion, "?", {"1.5"}));
  // The three keys type "1,5", which has the same length as "1.5". The comparison therefore runs
  // on the third key and counts one mistake.
  press(77);
  press(72);
  press(81);
  EXPECT_EQ(content()->mistakeCount, 1.0f);
  EXPECT_EQ(screen->keyboardReactorActivity->focusIndex, 4);
}

// Drives the check through the validate button. The expected text may be plain or a pattern made
// by the builder, and the two flags decide whether case matters and whether extra blanks are
// forgiven.
TEST_F(LevelAnswersTest, TextZoneChecks) {
  LorvaneArtificialIntelligence::AnswerRegexBuilder group;
  group.BuildFromWordGroup({"Europe", "Asia"});
  LorvaneArtificialIntelligence::AnswerRegexBuilder sentence;
  sentence.BuildFromSentence("big cat");
  struct Case {
    std::string expected;
    bool caseRespect;
    bool mistakesManagement;
    std::string typed;
    bool correct;
  };
  // Without flags case is ignored, but the whole text must match: "words" and " word" fail. The
  // word group takes both words in either order, with a comma or a blank between them, and refuses
  // one alone. "(unclosed" is no valid regular expression, yet the same text in capitals is still
  // right.
  const Case cases[] = {
      {"word", false, false, "WORD", true},
      {"word", false, false, "words", false},
      {"word", false, false, " word", false},
      {"word", true, false, "Word", false},
      {"word", true, false, "word", true},
      {"big cat", false, true, "  BIG   cat ", true},
      {"big cat", false, true, "bigcat", false},
      {"big cat", false, false, "big  cat", false},
      {group.GetRegularExpression(), false, false, "asia, EUROPE", true},
      {group.GetRegularExpression(), false, false, "Europe Asia", true},
      {group.GetRegularExpression(), false, false, "Europe", false},
      {"big cat", true, true, sentence.GetRegularExpression(), true},
      {"big cat", true, true, "big cat", false},
      {"word", false, false, std::string(300, 'w'), false},
      {"(unclosed", false, false, "(UNCLOSED", true},
  };
  for (const Case& c : cases) {
    LevelPlayerScene* screen = player();
    ASSERT_NE(screen, nullptr);
    LorvaneQuestion* q = question(QuestionType::kTextZoneQuestion, "?", {c.expected});
    q->caseRespect = c.caseRespect ? 1 : 0;
    q->mistakesManagement = c.mistakesManagement ? 1 : 0;
    show(screen, q);
    screen->textZoneActivity->answerTextField->setString(c.typed);
    EXPECT_TRUE(screen->textZoneActivity->validateButton->click());
    EXPECT_EQ(screen->correctCount, c.correct ? 1.0f : 0.0f) << c.typed;
    EXPECT_EQ(content()->mistakeCount, c.correct ? 0.0f : 1.0f) << c.typed;
    // The field is emptied after right and wrong answers alike.
    EXPECT_EQ(screen->textZoneActivity->answerTextField->getString(), "") << c.typed;
  }
}

TEST_F(LevelAnswersTest, TextZoneWithoutInputOrExpectedAnswer) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, question(QuestionType::kTextZoneQuestion, "?", {"word"}));
  screen->TextZoneInputFieldSubmit(nullptr);  // empty: nothing counted
  EXPECT_EQ(screen->correctCount + content()->mistakeCount, 0.0f);
  // A list shorter than answerLength expects nothing: never correct, even
  // for blanks that an empty sentence pattern would take.
  LorvaneQuestion* q = question(QuestionType::kTextZoneQuestion, "?", {}, 1);
  q->mistakesManagement = 1;
  show(screen, q);
  screen->textZoneActivity->answerTextField->setString("   ");
  screen->TextZoneInputFieldSubmit(nullptr);
  EXPECT_EQ(screen->correctCount, 0.0f);
  // Three blanks are a submitted answer and cost a mistake, whereas submitting the empty field
  // above counted nothing.
  EXPECT_EQ(content()->mistakeCount, 1.0f);
}

// Sends raw key codes through the director and checks where they land. Digits and separators reach
// only the keypad, and 164 submits only a text zone.
TEST_F(LevelAnswersTest, TypingTable) {
  struct Case {
    int type;
    int code;
    const char* typed;  // keypad text after the press
    bool submitted;
  };
  const Case cases[] = {
      {QuestionType::kKeyboardReactorQuestion, 76, "0", false},
      {QuestionType::kKeyboardReactorQuestion, 85, "9", false},
      {QuestionType::kKeyboardReactorQuestion, 74, ".", false},
      {QuestionType::kKeyboardReactorQuestion, 72, ",", false},
      {QuestionType::kKeyboardReactorQuestion, 7, "", false},
      {QuestionType::kKeyboardReactorQuestion, 164, "", false},
      {QuestionType::kKeyboardReactorQuestion, 40, "", false},
      {QuestionType::kTextZoneQuestion, 164, "", true},
      {QuestionType::kTextZoneQuestion, 77, "", false},
      {QuestionType::kTextZoneQuestion, 35, "", false},
      {QuestionType::kClickerQuestion, 77, "", false},
  };
  for (const Case& c : cases) {
    LevelPlayerScene* screen = player();
    ASSERT_NE(screen, nullptr);
    // The expected text is much longer than one key, so a keypad row never reaches its comparison
    // and the typed character stays readable.
    show(screen, question(c.type, "?", {"wrong-answer-text"}));
    // The field holds a wrong answer in advance, so a submission shows up as exactly one mistake.
    screen->textZoneActivity->answerTextField->setString("typed");
    director()->dispatchKey(static_cast<engine::EventKeyboard::KeyCode>(c.code), true);
    EXPECT_EQ(screen->typedText, c.typed) << c.type << " " << c.code;
    EXPECT_EQ(content()->mistakeCount, c.submitted ? 1.0f : 0.0f) << c.type << " " << c.code;
    // Releasing enter does not submit a second time.
    director()->dispatchKey(static_cast<engine::EventKeyboard::KeyCode>(c.code), false);
    EXPECT_EQ(content()->mistakeCount, c.submitted ? 1.0f : 0.0f) << c.type << " " << c.code;
  }
}

// The stars follow (correct - mistakes) / questions. Out of 10, a score of 7 gives three stars, 6
// two, 4 one and 3 none. A credit adds to the score: 2 - (-2) = 4 earns one star. 4 of 7 is about
// 0.57, below 6 of 10, and gives one.
TEST_F(LevelAnswersTest, StarsFollowTheScore) {
  struct Case {
    float questions;
    float correct;
    float mistakes;
    int stars;
  };
  const Case cases[] = {{10, 7, 0, 3}, {10, 8, 1, 3}, {10, 6, 0, 2}, {10, 4, 0, 1},
                        {10, 3, 0, 0}, {10, 5, 2, 0}, {10, 6, 2, 1}, {10, 2, -2, 1},
                        {7, 5, 0, 3},  {7, 4, 0, 1},  {7, 3, 0, 1},  {7, 2, 0, 0}};
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    // The counts are written straight into one screen without playing questions. As the rows go up
    // and down, UpdateStars() must also hide stars left from the row before.
    screen->questionCount = c.questions;
    screen->correctCount = c.correct;
    content()->mistakeCount = c.mistakes;
    screen->UpdateStars();
    EXPECT_TRUE(starsShown(screen, c.stars))
        << c.questions << " " << c.correct << " " << c.mistakes << " -> " << c.stars;
  }
}

// After a right answer the question is closed until the effect ends and the next activity starts.
// Clicks, a wrong letter and the enter key must all be ignored in that time, or the bonus of 5 and
// the success would be counted twice.
TEST_F(LevelAnswersTest, SecondAnswerWithinTheEffectScoresNothing) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("", 10.0f));
  EXPECT_TRUE(screen->clickerActivity->answerA->click());
  EXPECT_TRUE(screen->clickerActivity->answerA->click());  // both clicks land
  screen->Answer("B");
  press(164);
  EXPECT_EQ(screen->correctCount, 1.0f);
  EXPECT_EQ(progress().bonusPoints, 5);
  EXPECT_EQ(content()->mistakeCount, 0.0f);
  EXPECT_EQ(screen->successCount, 1);
  // Selector moves still work meanwhile.
  press(27);
  EXPECT_EQ(screen->clickerActivity->focusIndex, 1);
  // One NextActivity: the level (one question) ends once.
  run(31);
  EXPECT_EQ(screen->questionCounter, 1);
  EXPECT_EQ(progress().lastCorrectCount, 1.0f);
  run(60);
  // Another second passes without a further step, so no second NextActivity was left waiting.
  EXPECT_EQ(screen->questionCounter, 1);
}

TEST_F(LevelAnswersTest, AnEarlierQuestionsTimerNeverTicksOn) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  show(screen, timedClicker("", 10.0f));
  tick(30, 10.0f);
  // An untimed question on the same widget: the old timer is gone.
  show(screen, timedClicker("plus one life", 0.0f));
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  // A viewer after a restart that left the timer running: the first tick
  // finds no slider and stops it.
  show(screen, timedClicker("", 10.0f));
  show(screen, question(QuestionType::kViewerQuestion, "Look."));
  EXPECT_TRUE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  tick(1, 10.0f);
  EXPECT_FALSE(screen->isScheduled(LevelPlayerScene::kQuestionTimerKey));
  // The coin question set the bonus to 5 and the viewer did not clear it.
  EXPECT_EQ(screen->questionBonus, 5);  // untouched by the stray tick
}

// A change of screen takes effect with the next frame. Until then the player refuses answers and
// further changes, and it accepts them again only after it has run a frame of its own.
TEST_F(LevelAnswersTest, OneChangeOfScreenAFrame) {
  LevelPlayerScene* screen = player();
  ASSERT_NE(screen, nullptr);
  // Two wrong answers at 0 lives in one frame: one restart, the second
  // answer scores nothing on the fresh level.
  progress().lives = 0;
  screen->Answer("B");
  // The first answer has already restarted the level with 3 lives. If this one were scored, it
  // would leave 2 lives and one mistake.
  screen->Answer("B");
  EXPECT_EQ(progress().lives, 3);
  EXPECT_EQ(content()->mistakeCount, 0.0f);
  EXPECT_FALSE(screen->takesAnswers());
  press(1);  // a pause asked now waits too
  EXPECT_TRUE(screen->sceneChangeAsked);
  run(1);
  EXPECT_NE(running<GameOverScene>(), nullptr);
  director()->popScene();  // as its retry does
  // popScene() alone is not enough: one frame has to run before the player takes answers again.
  run(1);
  EXPECT_TRUE(screen->takesAnswers());
  press(6);
  // Both keys ask for the pause within one frame. The scene count of 2 below is the player plus a
  // single pause screen, so the second request was dropped.
  press(165);
  EXPECT_FALSE(screen->takesAnswers());
  screen->Answer("A");
  EXPECT_EQ(screen->correctCount, 0.0f);
  run(1);
  EXPECT_NE(running<PauseMenuScene>(), nullptr);
  EXPECT_EQ(director()->getSceneCount(), 2u);  // one pause screen
  director()->popScene();
  run(1);
  screen->Answer("A");
  EXPECT_EQ(screen->correctCount, 1.0f);
}

// Calls the answer, timer and step methods directly, and then the keys, while currentQuestion is
// null. They have to return without scoring, and NextActivity() must not advance the question
// counter.
TEST_F(LevelAnswersTest, WithoutAQuestionNothingIsScored) {
  launchOn(playerApp());
  LevelPlayerScene* screen = open(0, 1);  // a level without questions
  ASSERT_NE(screen, nullptr);
  screen->Answer("A");
  screen->KeyboardReactorAnswer(nullptr, '1', true);
  screen->TextZoneInputFieldSubmit(nullptr);
  screen->TimerProgress(0.1f);
  screen->NextActivity();
  for (int code : {26, 27, 28, 29, 164, 35, 77, 7}) press(code);
  EXPECT_EQ(screen->correctCount, 0.0f);
  EXPECT_EQ(content()->mistakeCount, 0.0f);
  EXPECT_EQ(screen->questionCounter, 0);
  EXPECT_EQ(screen->currentQuestion, nullptr);
  EXPECT_EQ(progress().lastQuestionCount, 0.0f);
}

}  // namespace
