#pragma once
#include <mutex>

// Locks clang's thread-safety analysis can follow (-Wthread-safety): a member marked
// KESTRA_GUARDED_BY(lock) may only be touched while `lock` is held, a function marked
// KESTRA_REQUIRES(lock) only be called with it held. With other compilers the marks are empty
// and the types are plain standard mutexes.
#if defined(__clang__)
#define KESTRA_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define KESTRA_THREAD_ATTRIBUTE(x)
#endif

#define KESTRA_CAPABILITY(name) KESTRA_THREAD_ATTRIBUTE(capability(name))
#define KESTRA_SCOPED_CAPABILITY KESTRA_THREAD_ATTRIBUTE(scoped_lockable)
#define KESTRA_GUARDED_BY(lock) KESTRA_THREAD_ATTRIBUTE(guarded_by(lock))
#define KESTRA_PT_GUARDED_BY(lock) KESTRA_THREAD_ATTRIBUTE(pt_guarded_by(lock))
#define KESTRA_REQUIRES(...) KESTRA_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define KESTRA_EXCLUDES(...) KESTRA_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define KESTRA_ACQUIRE(...) KESTRA_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define KESTRA_RELEASE(...) KESTRA_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define KESTRA_TRY_ACQUIRE(...) KESTRA_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define KESTRA_ACQUIRED_AFTER(...) KESTRA_THREAD_ATTRIBUTE(acquired_after(__VA_ARGS__))
#define KESTRA_RETURN_CAPABILITY(lock) KESTRA_THREAD_ATTRIBUTE(lock_returned(lock))

namespace kestra {

// A standard mutex under a name the analysis knows. Usable with std::lock_guard too, but only
// MutexLock tells the analysis that the lock is held.
template <class StandardMutex>
class KESTRA_CAPABILITY("mutex") AnnotatedMutex {
 public:
  void lock() KESTRA_ACQUIRE() { mutex_.lock(); }
  void unlock() KESTRA_RELEASE() { mutex_.unlock(); }
  bool try_lock() KESTRA_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  StandardMutex mutex_;
};

using Mutex = AnnotatedMutex<std::mutex>;
using RecursiveMutex = AnnotatedMutex<std::recursive_mutex>;

// Holds a mutex from construction to destruction, or until Unlock().
template <class LockType>
class KESTRA_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(LockType& lock) KESTRA_ACQUIRE(lock) : lock_(lock) { lock_.lock(); }
  ~MutexLock() KESTRA_RELEASE() {
    if (held_) lock_.unlock();
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void Unlock() KESTRA_RELEASE() {
    lock_.unlock();
    held_ = false;
  }

 private:
  LockType& lock_;
  bool held_ = true;
};

}  // namespace kestra
