/*
 * Compares SmallList with std::vector, the model for its contents and order. A long random run
 * applies the same edit to both and compares them after each step, and smaller tests cover
 * inserting a list into itself and reading outside it. The elements are pointers compared by
 * address and never followed.
 */
#include "qxapi/pool/small_list.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using qxapi::pool::SmallList;

void expectSame(const SmallList<int*>& got, const std::vector<int*>& want, int step) {
  // A failed ASSERT leaves only this helper, so the caller goes on; the step number shows where
  // the lists first parted.
  ASSERT_EQ(got.size(), want.size()) << "step " << step;
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "step " << step;
}

// Random edits, each done to a std::vector as well: the lists must agree
// after every step, across every array size the pools hand out and past it.
TEST(SmallList, AgreesWithAVectorThroughRandomEdits) {
  // A fixed seed repeats the same edits on every run, so a failing step can be reached again.
  std::mt19937 random(7);
  int values[64];
  auto value = [&] { return &values[random() % 64]; };
  SmallList<int*> list;
  std::vector<int*> want;
  for (int step = 0; step < 20000; ++step) {
    const size_t size = want.size();
    // A position may equal the size, which means inserting at the end.
    const size_t at = size == 0 ? 0 : random() % (size + 1);
    switch (random() % 10) {
      case 0:
      case 1:
      case 2: {
        int* v = value();
        list.push_back(v);
        want.push_back(v);
        break;
      }
      case 3: {
        int* v = value();
        list.insert(list.begin() + at, v);
        want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), v);
        break;
      }
      case 4: {
        // Up to 19 values, and sometimes none, so empty ranges are inserted too.
        std::vector<int*> more(random() % 20);
        for (int*& v : more) v = value();
        list.insert(list.begin() + at, more.begin(), more.end());
        want.insert(want.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
        break;
      }
      case 5:
        if (size > 0) {
          const size_t from = random() % size;
          // The end may equal the start, which erases nothing, or the size, which erases the whole
          // tail.
          const size_t to = from + random() % (size - from + 1);
          list.erase(list.begin() + from, list.begin() + to);
          want.erase(want.begin() + static_cast<std::ptrdiff_t>(from),
                     want.begin() + static_cast<std::ptrdiff_t>(to));
        }
        break;
      case 6:
        if (size > 0) {
          // The position may equal the size, where no element stands; the remainder brings it back
          // into the list.
          list.erase(list.begin() + at % size);
          want.erase(want.begin() + static_cast<std::ptrdiff_t>(at % size));
        }
        break;
      case 7:
        if (size > 0) {
          list.pop_back();
          want.pop_back();
        }
        break;
      case 8: {
        const size_t n = random() % 40;
        // Sizes from 0 to 39 both cut the list and grow it; new places take the given value.
        list.resize(n, &values[0]);
        want.resize(n, &values[0]);
        break;
      }
      default:
        if (random() % 8 == 0) {
          SmallList<int*> copy(list);
          // The copy holds the same values, so the vector needs no matching edit.
          list = std::move(copy);
        } else if (random() % 8 == 0) {
          list.clear();
          want.clear();
        }
    }
    expectSame(list, want, step);
  }
}

// Values taken from the list itself, with and without room to spare, at
// the end and in front: the array they come from must stay whole while
// they are copied.
TEST(SmallList, InsertsValuesTakenFromItself) {
  int a = 0, b = 0, c = 0;
  for (bool spare : {false, true}) {
    for (bool front : {false, true}) {
      SmallList<int*> list{&a, &b, &c};
      // With room for 16, the six elements fit in the present array and are moved within it;
      // without it, the list may need a new array.
      if (spare) list.reserve(16);
      std::vector<int*> want{&a, &b, &c};
      // A vector may not be given its own iterators to insert, so the expected values are copied
      // out first. In front the result is c b a a b c, at the end a b c c b a.
      const std::vector<int*> source(want.rbegin(), want.rend());
      list.insert(front ? list.begin() : list.end(), list.rbegin(), list.rend());
      want.insert(front ? want.begin() : want.end(), source.begin(), source.end());
      expectSame(list, want, spare * 2 + front);
    }
  }
}

TEST(SmallList, AtOutsideTheListThrows) {
  SmallList<int*> list;
  EXPECT_THROW(list.at(0), std::out_of_range);
  int a = 0;
  list.push_back(&a);
  EXPECT_EQ(list.at(0), &a);
  EXPECT_THROW(list.at(1), std::out_of_range);
}

}  // namespace
