#include "display/map/LabelPictureCache.h"

namespace kestra {

LabelPicture LabelPictureCache::Get(const QString& key, const std::function<LabelPicture()>& make) {
  {
    MutexLock lock(lock_);
    auto it = pictures_.constFind(key);
    if (it != pictures_.constEnd()) return *it;
  }
  // Drawn outside the lock; should two threads draw the same label, both pictures are alike.
  LabelPicture picture = make();
  MutexLock lock(lock_);
  if (static_cast<size_t>(pictures_.size()) >= capacity_) pictures_.clear();
  pictures_.insert(key, picture);
  return picture;
}

size_t LabelPictureCache::Size() const {
  MutexLock lock(lock_);
  return static_cast<size_t>(pictures_.size());
}

}  // namespace kestra
