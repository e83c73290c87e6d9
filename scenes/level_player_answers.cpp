// The level player's answers and scoring: the question timer with its coin
// bonus and gadgets, the clicker, keypad and text-zone checks, the typing of
// key presses, what a correct or wrong answer changes, the short effects and
// the stars.
#include "content/answer_matcher.h"
#include "content/application.h"
#include "content/audio_manager.h"
#include "content/language_tables.h"
#include "content/settings.h"
#include "platform/engine/widgets.h"
#include "scenes/answer_widgets.h"
#include "scenes/game_application.h"
#include "scenes/level_hud.h"
#include "scenes/level_rating.h"
#include "scenes/level_player_scene.h"

using LorvaneRuntime::LorvaneQuestion;

namespace {

// One point for each of the five coin gadgets; TimerProgress takes them away one by one.
constexpr int32_t kFullCoinBonus = 5;
constexpr int32_t kPointsForALife = 100;
// mistakeCount may fall below zero: a negative count is credit for later mistakes, two at most.
constexpr float kMostCarriedCredit = -2.0f;

// Timed questions count their points down only with the coin bonus: the
// other gadgets show no coins, so they earn no points either.
bool hasCoinBonus(const LorvaneQuestion& q) {
  return q.gratification.empty() || q.gratification == "standard";
}

// Null without an application object; callers test the result and play nothing.
LorvaneEngine::LorvaneAudioManager* audio(GameApplication* app) {
  return app != nullptr ? app->audioManager : nullptr;
}

}  // namespace

// The gate in front of each answer check. A correct answer closes it through answerLocked, while a
// wrong one leaves it open, so the player may try the same question again.
bool LevelPlayerScene::takesAnswers() const {
  return currentQuestion != nullptr && !answerLocked && !timedOut && !sceneChangeAsked;
}

// A question with a picture is shown on the illustrated variant of the widget. Callers use the
// result without a null test, so both variants must exist while questions are on screen.
KeyboardReactorActivity* LevelPlayerScene::keypadFor(const LorvaneQuestion& q) const {
  return q.image.empty() ? keyboardReactorActivity : keyboardReactorIllustrator;
}

TextZoneActivity* LevelPlayerScene::textZoneFor(const LorvaneQuestion& q) const {
  return q.image.empty() ? textZoneActivity : textZoneIllustrator;
}

// Works from the current question at each call, so the timer follows a change of question. Clicker
// and true-or-false questions share the clicker widgets; kinds without a timer give null.
engine::ui::Slider* LevelPlayerScene::currentSlider() const {
  if (currentQuestion == nullptr) return nullptr;
  switch (currentQuestion->type) {
    case LorvaneRuntime::kClickerQuestion:
    case LorvaneRuntime::kBooleanAnalyzerQuestion:
      return clickerFor(*currentQuestion)->timerSlider;
    case LorvaneRuntime::kKeyboardReactorQuestion:
      return keypadFor(*currentQuestion)->timerSlider;
    case LorvaneRuntime::kTextZoneQuestion:
      return textZoneFor(*currentQuestion)->timerSlider;
    default:
      return nullptr;
  }
}

// Only the first answer of the list counts as the expected one.
std::string LevelPlayerScene::expectedText() const {
  // A list shorter than answerLength expects nothing, and nothing is never
  // matched.
  if (currentQuestion == nullptr || currentQuestion->answerLength < 1 ||
      currentQuestion->answers.empty() || currentQuestion->answers[0] == nullptr) {
    return "";
  }
  return currentQuestion->answers[0]->text;
}

// ---- question timer

void LevelPlayerScene::hideTimerGadgets() {
  for (engine::Node* node : {coinGadgetGift_5, coinGadgetGift_4, coinGadgetGift_3, coinGadgetGift_2,
                             coinGadgetGift_1, lifeGadgetGift, blueKeyGadgetGift, redKeyGadgetGift,
                             greenKeyGadgetGift, bluePointGadgetGift, blueCheckPointGadgetGift}) {
    setShown(node, false);
  }
}

// Prepares the timer and its prize for the question just shown: everything is reset first, then
// one gadget is chosen from the gratification. The prize is only noted here; CorrectAnswerClicked
// pays it out.
void LevelPlayerScene::InitializeTimer(engine::ui::Slider* slider) {
  questionBonus = 0;
  lifeGadget = 0;
  pointGadget = 0;
  // A timer left from an earlier question (a game-over restart leaves it)
  // never ticks on for this one.
  unschedule(kQuestionTimerKey);
  hideTimerGadgets();
  setShown(slider, false);
  // Written as a negated comparison so that a NaN time is turned away as well as zero and negative
  // ones.
  if (currentQuestion == nullptr || !(currentQuestion->timer > 0.0f)) return;

  const std::string& gratification = currentQuestion->gratification;
  bool shown = true;
  if (hasCoinBonus(*currentQuestion)) {
    for (engine::Node* coin : {coinGadgetGift_1, coinGadgetGift_2, coinGadgetGift_3,
                               coinGadgetGift_4, coinGadgetGift_5}) {
      setShown(coin, true);
    }
    questionBonus = kFullCoinBonus;
  } else if (gratification == "check point") {
    // Only a picture: no counter is set, so this gadget adds nothing to the score here.
    setShown(blueCheckPointGadgetGift, true);
  } else if (gratification == "plus one life") {
    setShown(lifeGadgetGift, true);
    lifeGadget = 1;
  } else if (gratification == "plus one point") {
    setShown(bluePointGadgetGift, true);
    pointGadget = 1;
  } else {
    shown = false;  // the slider stays hidden and keeps its percent
  }
  if (shown && slider != nullptr) {
    slider->setPercent(0);
    slider->setVisible(true);
  }
  // Each tick moves the slider by one percent and lasts one of kTimerSteps equal parts of the
  // question's time. The key lets a correct answer or the next question stop it.
  schedule([this](float dt) { TimerProgress(dt); }, currentQuestion->timer / kTimerSteps,
           kQuestionTimerKey);
}

// Advances the slider and shrinks the coin bonus with it. The percent is read before the step, so
// p = 19 is the tick that brings the slider to 20: the fifth coin goes and the bonus drops from 5
// to 4. The same happens at 40, 60 and 80, leaving 3, 2 and 1, and at 100 nothing is left.
void LevelPlayerScene::TimerProgress(float) {
  engine::ui::Slider* slider = currentSlider();
  if (slider == nullptr) {
    // No timed question on screen (a viewer or scene question after a
    // restart, or none at all): the timer has nothing to count.
    unschedule(kQuestionTimerKey);
    return;
  }
  const int p = slider->getPercent();
  slider->setPercent(p + 1);
  const bool coins = hasCoinBonus(*currentQuestion);
  engine::Node* coin = nullptr;
  int32_t bonus = -1;
  // Time is up: the prize is lost, but the question stays open. timedOut is not touched, so a late
  // correct answer still counts, only without bonus or gadget.
  if (p >= 99) {
    setShown(coinGadgetGift_1, false);
    unschedule(kQuestionTimerKey);
    for (engine::Node* node : {plusOnelife, plusOnePoint, falseWithRedBlur, rightWithBlueBlur,
                               lifeGadgetGift, blueKeyGadgetGift, redKeyGadgetGift,
                               greenKeyGadgetGift, bluePointGadgetGift, blueCheckPointGadgetGift}) {
      setShown(node, false);
    }
    slider->setVisible(false);
    questionBonus = 0;
    lifeGadget = 0;
    pointGadget = 0;
    return;
  }
  // Tested from the highest threshold down, since p = 85 would also pass the lower ones. Ticks
  // between two thresholds repeat the same result harmlessly.
  if (p >= 79) {
    coin = coinGadgetGift_2;
    bonus = 1;
  } else if (p >= 59) {
    coin = coinGadgetGift_3;
    bonus = 2;
  } else if (p >= 39) {
    coin = coinGadgetGift_4;
    bonus = 3;
  } else if (p >= 19) {
    coin = coinGadgetGift_5;
    bonus = 4;
  }
  if (coin == nullptr) return;
  setShown(coin, false);
  // With a life or point gadget the coins are hidden already and the bonus must stay 0.
  if (coins) questionBonus = bonus;
}

// ---- checks

void LevelPlayerScene::Answer(std::string letter) {
  if (!takesAnswers()) return;
  static const char* const kLetters[] = {"A", "B", "C", "D"};
  // trueAnswer counts from 1: "C" is kLetters[2] and so number 3. A letter outside A to D falls
  // through and costs no mistake.
  for (int number = 1; number <= 4; ++number) {
    if (letter != kLetters[number - 1]) continue;
    if (number == currentQuestion->trueAnswer) {
      CorrectAnswerClicked();
    } else {
      WrongAnswerClicked();
    }
    return;
  }
}

bool LevelPlayerScene::isViewedKind(int type) {
  return type == LorvaneRuntime::kViewerQuestion || type == LorvaneRuntime::kSceneQuestion;
}

void LevelPlayerScene::ContinueClicked(engine::Ref*) {
  if (!takesAnswers() || !isViewedKind(currentQuestion->type)) return;
  // Going on from a viewer or scene question counts as a correct answer, but clearing the prizes
  // first keeps it from earning any.
  questionBonus = 0;
  lifeGadget = 0;
  pointGadget = 0;
  CorrectAnswerClicked();
}

void LevelPlayerScene::AnswerAClicked(engine::Ref*) { Answer("A"); }
void LevelPlayerScene::AnswerBClicked(engine::Ref*) { Answer("B"); }
void LevelPlayerScene::AnswerCClicked(engine::Ref*) { Answer("C"); }
void LevelPlayerScene::AnswerDClicked(engine::Ref*) { Answer("D"); }

// Handles one key of the keypad, with '<' as the erase key. There is no submit key: the text is
// checked as soon as it is as long as the expected answer. For "42", typing 4 only shows it, and a
// following 7 makes "47", a mistake that empties the input.
void LevelPlayerScene::KeyboardReactorAnswer(engine::Ref*, char key, bool moveFocus) {
  if (!takesAnswers()) return;
  const std::string expected = expectedText();
  KeyboardReactorActivity* widget = keypadFor(*currentQuestion);
  if (key == '<') {
    if (!typedText.empty()) {
      typedText.pop_back();
      if (widget->currentInputText != nullptr) widget->currentInputText->setString(typedText);
    }
  } else {
    // Input stops growing at the bound of typed answers.
    if (typedText.size() < LorvaneArtificialIntelligence::kMaxTypedAnswerBytes) typedText += key;
    // An empty expected answer is never checked, so input then just grows to its bound.
    if (!expected.empty() && typedText.size() == expected.size()) {
      const bool correct = typedText == expected;
      typedText.clear();
      if (correct) {
        CorrectAnswerClicked();
      } else {
        WrongAnswerClicked();
      }
    }
    if (widget->currentInputText != nullptr) widget->currentInputText->setString(typedText);
  }
  if (moveFocus) widget->updateTVNodePositionForKey(key);
}

void LevelPlayerScene::TextZoneInputFieldSubmit(engine::Ref*) {
  if (!takesAnswers()) return;
  TextZoneActivity* widget = textZoneFor(*currentQuestion);
  if (widget->answerTextField == nullptr) return;
  const std::string typed = widget->answerTextField->getString();
  // Submitting an empty field is ignored rather than counted as a mistake.
  if (typed.empty()) return;
  std::string expected = expectedText();
  bool correct = false;
  if (!expected.empty()) {
    // With mistakesManagement set, the expected sentence is replaced by a regular expression built
    // from it; otherwise it goes to the matcher as it stands. With no expected answer, whatever
    // was typed is wrong.
    if (currentQuestion->mistakesManagement != 0) {
      LorvaneArtificialIntelligence::AnswerRegexBuilder builder;
      builder.BuildFromSentence(expected);
      expected = builder.GetRegularExpression();
    }
    // Over-long input is wrong without matching; a pattern that does not
    // compile is compared as plain text.
    correct = LorvaneArtificialIntelligence::MatchTypedAnswer(expected, typed,
                                                              currentQuestion->caseRespect != 0);
  }
  if (correct) {
    CorrectAnswerClicked();
  } else {
    WrongAnswerClicked();
  }
  widget->answerTextField->setString("");
}

void LevelPlayerScene::onKeyTyped(engine::EventKeyboard::KeyCode code) {
  if (currentQuestion == nullptr) return;
  const int value = static_cast<int>(code);
  using K = engine::EventKeyboard::KeyCode;
  if (currentQuestion->type == LorvaneRuntime::kKeyboardReactorQuestion) {
    // '\0' means the key has no place on the keypad and is ignored. Digits rely on KEY_0 to KEY_9
    // being consecutive codes: KEY_7 lies 7 above KEY_0 and gives '7'.
    char key = '\0';
    if (code == K::KEY_BACKSPACE) key = '<';
    if (code == K::KEY_COMMA) key = ',';
    if (code == K::KEY_PERIOD) key = '.';
    if (value >= static_cast<int>(K::KEY_0) && value <= static_cast<int>(K::KEY_9)) {
      key = static_cast<char>('0' + (value - static_cast<int>(K::KEY_0)));
    }
    if (key != '\0') KeyboardReactorAnswer(this, key, true);
  } else if (currentQuestion->type == LorvaneRuntime::kTextZoneQuestion && code == K::KEY_ENTER) {
    TextZoneInputFieldSubmit(this);
  }
}

// ---- scoring

void LevelPlayerScene::CorrectAnswerClicked() {
  // Until the next question shows, this one is answered.
  answerLocked = true;
  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  correctCount += 1.0f;
  if (progress != nullptr) progress->bonusPoints += questionBonus;

  enum class Effect { kLife, kPoint, kRight } effect = Effect::kRight;
  // One answer earns a single reward: a life bought with points goes before the life gadget, and
  // that before the point gadget. With 98 points and a bonus of 5, the 103 become one life and 3
  // points.
  if (progress != nullptr && progress->bonusPoints >= kPointsForALife) {
    progress->bonusPoints -= kPointsForALife;
    progress->lives += 1;
    effect = Effect::kLife;
  } else if (lifeGadget >= 1) {
    if (progress != nullptr) progress->lives += lifeGadget;
    lifeGadget = 0;
    effect = Effect::kLife;
  } else if (pointGadget >= 1) {
    // Takes one mistake off, or stores credit when there is none: 1 becomes 0, 0 becomes -1, and
    // at -2 the count stays.
    if (application != nullptr && application->mistakeCount > kMostCarriedCredit) {
      application->mistakeCount -= 1.0f;
      if (application->mistakeCount < kMostCarriedCredit) {
        application->mistakeCount = kMostCarriedCredit;
      }
    }
    pointGadget = 0;
    effect = Effect::kPoint;
  }
  // Has to follow the exchange above, so that the display shows the points left after buying a
  // life. The stars likewise need the new correct and mistake counts.
  TimeGadgetUserSucced();
  UpdateStars();
  // Stopped before the effect starts: a last timer tick would hide the effect's picture.
  unschedule(kQuestionTimerKey);

  LorvaneEngine::LorvaneAudioManager* sound = audio(gameApplication);
  switch (effect) {
    case Effect::kLife:
      if (sound != nullptr) sound->playBonusSound();
      runEffect(plusOnelife, kLifeEffectKey, &LevelPlayerScene::endLifeEffect);
      break;
    case Effect::kPoint:
      if (sound != nullptr) sound->playBonusSound();
      runEffect(plusOnePoint, kPointEffectKey, &LevelPlayerScene::endPointEffect);
      break;
    case Effect::kRight:
      if (sound != nullptr) sound->playCorrectSound();
      runEffect(rightWithBlueBlur, kRightEffectKey, &LevelPlayerScene::endRightEffect);
      break;
  }
}

// Shows the node for kEffectSeconds, then calls `then`, which hides it and moves on. The callback
// keeps the address of `key`, not a copy, so a temporary string must not be passed.
void LevelPlayerScene::runEffect(engine::Node* node, const std::string& key,
                                 void (LevelPlayerScene::*then)()) {
  setShown(node, true);
  const std::string* ownKey = &key;  // one of the class's key constants
  schedule(
      [this, ownKey, then](float) {
        unschedule(*ownKey);  // runs once
        (this->*then)();
      },
      kEffectSeconds, key);
}

// The life was added when the answer was given; the number on the display changes only now, as the
// effect ends.
void LevelPlayerScene::endLifeEffect() {
  setShown(plusOnelife, false);
  writeLivesText();
  NextActivity();
}

void LevelPlayerScene::endPointEffect() {
  setShown(plusOnePoint, false);
  writeMistakeValueText();
  NextActivity();
}

void LevelPlayerScene::endRightEffect() {
  setShown(rightWithBlueBlur, false);
  NextActivity();
}

void LevelPlayerScene::TimeGadgetUserSucced() {
  ++successCount;
  const LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  if (menusLayer->pointsValueText != nullptr) {
    menusLayer->pointsValueText->setString(
        countText(progress != nullptr ? progress->bonusPoints : 0));
  }
  if (menusLayer->successText != nullptr) {
    // The wording depends on the count just raised: 1 reads the "succes" entry, 2 and more read
    // "success". Without a language table the number stands alone.
    const std::string word =
        uiTexts != nullptr
            ? uiTexts->getStringValue("scoreMenu", successCount < 2 ? "succes" : "success")
            : "";
    menusLayer->successText->setString(std::to_string(successCount) + " " + word);
  }
}

// Counts a mistake and may take a life, but leaves the question and its timer running. Starting
// from a credit of -2, the first two mistakes bring the count to -1 and 0 for free; the third
// makes it 1 and costs a life.
void LevelPlayerScene::WrongAnswerClicked() {
  LorvaneEngine::LorvaneAudioManager* sound = audio(gameApplication);
  if (sound != nullptr) sound->playWrongSound();
  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  float mistakes = 0.0f;
  if (application != nullptr) {
    application->mistakeCount += 1.0f;
    mistakes = application->mistakeCount;
  }
  // A carried credit absorbs the first one or two mistakes.
  if (mistakes > 0.0f && progress != nullptr) progress->lives -= 1;
  writeMistakeValueText();
  UpdateStars();
  if (mistakes > 1.0f && menusLayer->mistakeText != nullptr) {
    menusLayer->mistakeText->setString(gameLevelText("mistakes"));
  }
  // Play goes on with 0 lives; only the next loss, to -1, ends the game. Returning here keeps -1
  // off the display and starts no effect on a screen being left.
  if (progress != nullptr && progress->lives < 0) {
    GoToGameOverScene();
    return;
  }
  writeLivesText();
  setShown(falseWithRedBlur, true);
  // Only hides the red effect again; unlike the effects of a correct answer it does not call
  // NextActivity.
  schedule(
      [this](float) {
        unschedule(kWrongEffectKey);
        setShown(falseWithRedBlur, false);
      },
      kEffectSeconds, kWrongEffectKey);
}

void LevelPlayerScene::UpdateStars() {
  const float mistakes = application != nullptr ? application->mistakeCount : 0.0f;
  const int stars = level_rating::scoreStars(questionCount, correctCount, mistakes);
  engine::ui::ImageView* const on[] = {menusLayer->starOn_1, menusLayer->starOn_2,
                                       menusLayer->starOn_3};
  // Lights stars from the left and hides the rest: a result of 2 shows the first and second. Stars
  // can go out again, as each call sets all three.
  for (int k = 1; k <= 3; ++k) setShown(on[k - 1], k <= stars);
}
