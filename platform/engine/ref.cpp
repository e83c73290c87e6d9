/*
 * Ends object lifetimes: release() deletes at count zero, and the pool later calls release() once
 * for each reference handed over through autorelease().
 */
#include "platform/engine/ref.h"

#include <algorithm>

namespace engine {

void Ref::release() {
  if (referenceCount_ == 0) return;  // a double release must not wrap around
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return &pool;
}

void AutoreleasePool::clear() {
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    // Swapping first lets destructors append to objects_ without disturbing the loop over batch.
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
  }
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
