#pragma once
#include <QHash>
#include <QString>
#include <cstddef>
#include <functional>

#include "display/map/LabelPicture.h"
#include "platform/Mutex.h"

namespace kestra {

// Navaid label pictures by what they show, shared by the frames of one engine: successive
// frames hold mostly the same navaids, and laying out and drawing a label's text is most of
// what collecting the navaids costs. Usable from any thread.
class LabelPictureCache {
 public:
  // Past `capacity` pictures the cache starts afresh, so it stays small over a long flight.
  explicit LabelPictureCache(size_t capacity = 4096) : capacity_(capacity) {}

  // The picture for `key`, made by `make` when the cache does not hold it.
  LabelPicture Get(const QString& key, const std::function<LabelPicture()>& make);
  size_t Size() const;

 private:
  mutable Mutex lock_;
  QHash<QString, LabelPicture> pictures_ KESTRA_GUARDED_BY(lock_);
  size_t capacity_;
};

}  // namespace kestra
