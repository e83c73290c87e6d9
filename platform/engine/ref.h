// Intrusive reference counting for engine objects and the autorelease pool
// that releases objects handed to it at the end of every frame.
// An object starts with one reference owned by its creator; autorelease()
// moves that reference to the pool. Single-threaded, like the whole engine.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++referenceCount_; }
  // Drops one reference and deletes the object when it was the last one.
  void release();
  // Hands one reference to the pool; it is released when the pool drains.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;

 private:
  unsigned referenceCount_ = 1;
};

// The one pool. Director::step() drains it after each frame; tests may drain
// it themselves.
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();

  void addObject(Ref* object) { objects_.push_back(object); }
  // Releases every object added so far, including objects autoreleased by
  // destructors that run during the drain.
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

}  // namespace engine
