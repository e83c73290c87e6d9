// The level rating on its own: the three star thresholds of the score, the
// grades the end-of-level screen adds above them, and the inputs that rate
// nothing.
#include "scenes/level_rating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using level_rating::Grade;

struct Case {
  float questions, correct, mistakes;
  int scoreStars;  // the level player's stars
  Grade grade;     // the end-of-level screen's
  int gradeStars;
};

// Ten questions: three stars from a score of 7, two from 6, one from a
// third, super from 9; no mistake at all is flawless whatever the score.
const Case kCases[] = {
    {10, 10, 0, 3, Grade::kFlawless, 3},
    {10, 3, 0, 0, Grade::kFlawless, 3},
    {10, 3, -0.0f, 0, Grade::kFlawless, 3},
    {10, 10, 1, 3, Grade::kSuper, 3},
    {10, 9.5f, 1, 3, Grade::kExcellent, 3},
    {10, 8, 1, 3, Grade::kExcellent, 3},
    {10, 7.5f, 1, 2, Grade::kTwoStars, 2},
    {10, 7, 1, 2, Grade::kTwoStars, 2},
    {10, 6.5f, 1, 1, Grade::kOneStar, 1},
    {10, 4, 0.5f, 1, Grade::kOneStar, 1},
    {10, 4, 1, 0, Grade::kNone, 0},
    // A carried credit counts as negative mistakes and raises the score.
    {10, 6, -1, 3, Grade::kExcellent, 3},
    {10, 8, -1, 3, Grade::kSuper, 3},
    // Thirty questions: the thresholds scale (21, 18, 10, 27).
    {30, 21.5f, 0.5f, 3, Grade::kExcellent, 3},
    {30, 20.5f, 0.5f, 2, Grade::kTwoStars, 2},
    {30, 18.5f, 0.5f, 2, Grade::kTwoStars, 2},
    {30, 17.5f, 0.5f, 1, Grade::kOneStar, 1},
    {30, 10.5f, 0.5f, 1, Grade::kOneStar, 1},
    {30, 10, 0.5f, 0, Grade::kNone, 0},
    {30, 27.5f, 0.5f, 3, Grade::kSuper, 3},
    // No questions: any score short of zero rates nothing.
    {0, 0, 0, 3, Grade::kFlawless, 3},
    {0, 0, 1, 0, Grade::kNone, 0},
    // A NaN never passes a threshold.
    {NAN, 5, 1, 0, Grade::kNone, 0},
    {10, NAN, 1, 0, Grade::kNone, 0},
    {10, 10, NAN, 0, Grade::kNone, 0},
};

TEST(LevelRating, StarsAndGradesFromTheScore) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.questions << " questions, " << c.correct << " correct, "
                                      << c.mistakes << " mistakes");
    EXPECT_EQ(level_rating::scoreStars(c.questions, c.correct, c.mistakes), c.scoreStars);
    const Grade grade = level_rating::levelGrade(c.questions, c.correct, c.mistakes);
    EXPECT_EQ(grade, c.grade);
    EXPECT_EQ(level_rating::gradeStars(grade), c.gradeStars);
  }
}

}  // namespace
