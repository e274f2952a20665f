#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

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
#define KESTRA_REQUIRES_SHARED(...) KESTRA_THREAD_ATTRIBUTE(requires_shared_capability(__VA_ARGS__))
#define KESTRA_EXCLUDES(...) KESTRA_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define KESTRA_ACQUIRE(...) KESTRA_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define KESTRA_ACQUIRE_SHARED(...) KESTRA_THREAD_ATTRIBUTE(acquire_shared_capability(__VA_ARGS__))
#define KESTRA_RELEASE(...) KESTRA_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define KESTRA_RELEASE_SHARED(...) KESTRA_THREAD_ATTRIBUTE(release_shared_capability(__VA_ARGS__))
#define KESTRA_RELEASE_GENERIC(...) KESTRA_THREAD_ATTRIBUTE(release_generic_capability(__VA_ARGS__))
#define KESTRA_TRY_ACQUIRE(...) KESTRA_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define KESTRA_ACQUIRED_AFTER(...) KESTRA_THREAD_ATTRIBUTE(acquired_after(__VA_ARGS__))
#define KESTRA_RETURN_CAPABILITY(lock) KESTRA_THREAD_ATTRIBUTE(lock_returned(lock))
// For the few functions whose reads the analysis cannot see are safe (the one thread that
// writes a value reading it without the lock); each use says why.
#define KESTRA_NO_THREAD_SAFETY_ANALYSIS KESTRA_THREAD_ATTRIBUTE(no_thread_safety_analysis)

namespace kestra {

class ConditionVariable;

// A standard mutex under a name the analysis knows. Usable with std::lock_guard too, but only
// MutexLock tells the analysis that the lock is held.
template <class StandardMutex>
class KESTRA_CAPABILITY("mutex") AnnotatedMutex {
 public:
  void lock() KESTRA_ACQUIRE() { mutex_.lock(); }
  void unlock() KESTRA_RELEASE() { mutex_.unlock(); }
  bool try_lock() KESTRA_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  friend class ConditionVariable;
  StandardMutex mutex_;
};

using Mutex = AnnotatedMutex<std::mutex>;
// Taken again by a thread that holds it (the analysis does not follow that: a function that
// may run under the lock takes it without being marked KESTRA_EXCLUDES).
using RecursiveMutex = AnnotatedMutex<std::recursive_mutex>;

// One writer or many readers.
class KESTRA_CAPABILITY("mutex") SharedMutex {
 public:
  void lock() KESTRA_ACQUIRE() { mutex_.lock(); }
  void unlock() KESTRA_RELEASE() { mutex_.unlock(); }
  void lock_shared() KESTRA_ACQUIRE_SHARED() { mutex_.lock_shared(); }
  void unlock_shared() KESTRA_RELEASE_SHARED() { mutex_.unlock_shared(); }

 private:
  std::shared_mutex mutex_;
};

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

// Holds a shared mutex for reading from construction to destruction.
class KESTRA_SCOPED_CAPABILITY ReaderLock {
 public:
  explicit ReaderLock(SharedMutex& lock) KESTRA_ACQUIRE_SHARED(lock) : lock_(lock) { lock_.lock_shared(); }
  ~ReaderLock() KESTRA_RELEASE() { lock_.unlock_shared(); }
  ReaderLock(const ReaderLock&) = delete;
  ReaderLock& operator=(const ReaderLock&) = delete;

 private:
  SharedMutex& lock_;
};

// A condition variable on a Mutex. The waits give the mutex up while they wait and hold it
// again when they return, so the caller keeps the lock as far as the analysis can see; the
// caller tests its condition in a loop in its own body, where the analysis checks the reads.
class ConditionVariable {
 public:
  void Wait(Mutex& mutex) KESTRA_REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    changed_.wait(lock);
    lock.release();  // still held: the caller's MutexLock releases it
  }
  // False when the time ran out first (the condition may still have come true).
  bool WaitFor(Mutex& mutex, std::chrono::milliseconds timeout) KESTRA_REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    const bool signalled = changed_.wait_for(lock, timeout) == std::cv_status::no_timeout;
    lock.release();
    return signalled;
  }
  // Waits until `deadline`; false once it has passed.
  bool WaitUntil(Mutex& mutex, std::chrono::steady_clock::time_point deadline) KESTRA_REQUIRES(mutex) {
    std::unique_lock<std::mutex> lock(mutex.mutex_, std::adopt_lock);
    const bool signalled = changed_.wait_until(lock, deadline) == std::cv_status::no_timeout;
    lock.release();
    return signalled;
  }
  void NotifyOne() { changed_.notify_one(); }
  void NotifyAll() { changed_.notify_all(); }

 private:
  std::condition_variable changed_;
};

}  // namespace kestra
