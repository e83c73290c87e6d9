// How a level's answers are rated: the stars from the question count, the
// correct answers and the mistakes (a carried credit can make the mistakes
// negative), and the grade the end-of-level screen praises. The level
// player's stars and the end-of-level screen both rate here. Pure
// functions of their arguments; any thread.
#pragma once

namespace level_rating {

// The score is the correct answers less the mistakes. The star thresholds
// count tenths of the question count short of all questions.
constexpr float kThreeStarsShortfall = 3.0f;  // tenths a three-star score may miss
constexpr float kTwoStarsShortfall = 4.0f;    // tenths a two-star score may miss
// One star takes at least the question count divided by this.
constexpr float kOneStarDivisor = 3.0f;
// A "super" grade misses at most this many tenths.
constexpr float kSuperShortfall = 1.0f;

// Stars (0 to 3) from the score: three within kThreeStarsShortfall tenths
// of the question count, two within kTwoStarsShortfall, one from a third.
// A NaN anywhere gives 0.
int scoreStars(float questions, float correct, float mistakes);

// The end-of-level grades, lowest first.
enum class Grade { kNone, kOneStar, kTwoStars, kExcellent, kSuper, kFlawless };

// No mistake at all (0 or -0) is flawless whatever the score; else a score
// within kSuperShortfall tenths is super; below that the grade follows
// scoreStars, three stars being excellent.
Grade levelGrade(float questions, float correct, float mistakes);

// The stars of a grade: 3 from excellent up.
int gradeStars(Grade grade);

}  // namespace level_rating
