// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The game lock as a capability Clang's thread-safety analysis understands (-Wthread-safety):
// shared state says which lock guards it, functions say they need it held, and the compiler
// refuses code that breaks the rule. Other compilers see plain std::mutex wrappers.
#pragma once

#include <mutex>

#if defined(__clang__)
#define ZNK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZNK_THREAD_ANNOTATION(x)
#endif

#define ZNK_CAPABILITY(name) ZNK_THREAD_ANNOTATION(capability(name))
#define ZNK_SCOPED_CAPABILITY ZNK_THREAD_ANNOTATION(scoped_lockable)
#define ZNK_GUARDED_BY(lock) ZNK_THREAD_ANNOTATION(guarded_by(lock))
#define ZNK_PT_GUARDED_BY(lock) ZNK_THREAD_ANNOTATION(pt_guarded_by(lock))
#define ZNK_REQUIRES(...) ZNK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ZNK_EXCLUDES(...) ZNK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ZNK_ACQUIRE(...) ZNK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ZNK_RELEASE(...) ZNK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ZNK_TRY_ACQUIRE(...) ZNK_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define ZNK_ASSERT_CAPABILITY(lock) ZNK_THREAD_ANNOTATION(assert_capability(lock))
// An escape hatch: every use says in one line why the analysis cannot follow.
#define ZNK_NO_THREAD_SAFETY_ANALYSIS ZNK_THREAD_ANNOTATION(no_thread_safety_analysis)

// A std::mutex the analysis can track. BasicLockable, so std::lock_guard and std::unique_lock
// work with it where the analysis is not asked to follow (tests and tools).
class ZNK_CAPABILITY("mutex") game_mutex {
  public:
    void lock() ZNK_ACQUIRE() {
        mutex_.lock();
    }
    void unlock() ZNK_RELEASE() {
        mutex_.unlock();
    }
    bool try_lock() ZNK_TRY_ACQUIRE(true) {
        return mutex_.try_lock();
    }
    // Tells the analysis that the caller holds the lock where it cannot see that for itself
    // (a harness that took it in another function). Checks nothing at run time.
    void assume_held() const ZNK_ASSERT_CAPABILITY(this) {}

  private:
    std::mutex mutex_;
};

// The one lock of the game's shared state; core/game.h says what it guards and who takes it.
extern game_mutex game_lock;

// Holds a game_mutex for the rest of the scope.
class ZNK_SCOPED_CAPABILITY lock_hold {
  public:
    explicit lock_hold(game_mutex &mutex) ZNK_ACQUIRE(mutex) : mutex_(mutex) {
        mutex_.lock();
    }
    ~lock_hold() ZNK_RELEASE() {
        mutex_.unlock();
    }
    lock_hold(const lock_hold &) = delete;
    lock_hold &operator=(const lock_hold &) = delete;

  private:
    game_mutex &mutex_;
};
