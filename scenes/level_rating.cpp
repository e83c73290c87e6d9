/*
 * Turns a level's counts into stars or a grade by testing thresholds from the strictest down, so
 * the first match wins and the order of the tests matters. levelGrade falls back on scoreStars
 * once its own two tests fail.
 */
#include "scenes/level_rating.h"

namespace level_rating {

namespace {

// `shortfall` tenths of `questions` short of all of them.
float shortOfAll(float questions, float shortfall) {
  return questions - shortfall * (questions / 10.0f);
}

}  // namespace

// With 10 questions, 8 correct and 1 mistake the score is 7, exactly 10 - 3: three stars. A score
// of 6 gives two, 4 gives one.
int scoreStars(float questions, float correct, float mistakes) {
  const float score = correct - mistakes;
  if (score >= shortOfAll(questions, kThreeStarsShortfall)) return 3;
  if (score >= shortOfAll(questions, kTwoStarsShortfall)) return 2;
  if (score >= questions / kOneStarDivisor) return 1;
  return 0;
}

Grade levelGrade(float questions, float correct, float mistakes) {
  if (mistakes == 0.0f) return Grade::kFlawless;
  if (correct - mistakes >= shortOfAll(questions, kSuperShortfall)) return Grade::kSuper;
  switch (scoreStars(questions, correct, mistakes)) {
    case 3:
      return Grade::kExcellent;
    case 2:
      return Grade::kTwoStars;
    case 1:
      return Grade::kOneStar;
    default:
      return Grade::kNone;
  }
}

int gradeStars(Grade grade) {
  switch (grade) {
    case Grade::kFlawless:
    case Grade::kSuper:
    case Grade::kExcellent:
      return 3;
    case Grade::kTwoStars:
      return 2;
    case Grade::kOneStar:
      return 1;
    case Grade::kNone:
      break;
  }
  return 0;
}

}  // namespace level_rating
