#pragma once
// Shared<T>: a counted pointer for what several owners hold (audio and animation clips, a
// tween's state), with Weak<T> beside it. It names its methods as std::shared_ptr does, but
// has no deleter look-up: that virtual call keeps the C++ library's whole type-information
// code in the web build. One block holds the counts and the object. The counts are atomic
// because the native mixer lets go of clips on the audio thread.

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace shared_detail {

struct Counts {
  std::atomic<int> owners{1};
  std::atomic<int> holders{1};  // the weak references, plus one for all owners together
  void (*end)(Counts*);         // ends the object, set where its type is whole
};

template <class T>
struct Block : Counts {
  union {
    T value;
  };
  template <class... A>
  explicit Block(A&&... a) : value(std::forward<A>(a)...) {
    end = [](Counts* c) { static_cast<Block*>(c)->value.~T(); };
  }
  ~Block() {}
};

inline void ReleaseHolder(Counts* c) {
  if (c->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) ::operator delete(c);
}

inline void ReleaseOwner(Counts* c) {
  if (c->owners.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  c->end(c);
  ReleaseHolder(c);
}

}  // namespace shared_detail

template <class T>
class Weak;

// Holders may name T before it is whole (a forward-declared clip in a map): only MakeShared
// needs its definition.
template <class T>
class Shared {
 public:
  Shared() = default;
  Shared(std::nullptr_t) {}
  Shared(const Shared& o) : ptr_(o.ptr_), counts_(o.counts_) { Retain(); }
  Shared(Shared&& o) noexcept
      : ptr_(std::exchange(o.ptr_, nullptr)), counts_(std::exchange(o.counts_, nullptr)) {}
  // Shared<X> becomes Shared<const X>.
  template <class U, class = std::enable_if_t<!std::is_same_v<U, T> && std::is_same_v<const U, T>>>
  Shared(const Shared<U>& o) : ptr_(o.ptr_), counts_(o.counts_) {
    Retain();
  }
  template <class U, class = std::enable_if_t<!std::is_same_v<U, T> && std::is_same_v<const U, T>>>
  Shared(Shared<U>&& o) noexcept
      : ptr_(std::exchange(o.ptr_, nullptr)), counts_(std::exchange(o.counts_, nullptr)) {}
  ~Shared() {
    if (counts_) shared_detail::ReleaseOwner(counts_);
  }
  // By reference, as std::shared_ptr's: `m[p->key] = std::move(p)` still reads p first.
  Shared& operator=(const Shared& o) {
    Shared(o).swap(*this);
    return *this;
  }
  Shared& operator=(Shared&& o) noexcept {
    Shared(std::move(o)).swap(*this);
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  void reset() { Shared().swap(*this); }
  void swap(Shared& o) noexcept {
    std::swap(ptr_, o.ptr_);
    std::swap(counts_, o.counts_);
  }

  friend bool operator==(const Shared& a, const Shared& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const Shared& a, std::nullptr_t) { return !a.ptr_; }

  template <class V, class... A>
  friend Shared<V> MakeShared(A&&... a);

 private:
  template <class U>
  friend class Shared;
  friend class Weak<T>;
  Shared(T* p, shared_detail::Counts* c) : ptr_(p), counts_(c) {}
  void Retain() const {
    if (counts_) counts_->owners.fetch_add(1, std::memory_order_relaxed);
  }
  T* ptr_ = nullptr;
  shared_detail::Counts* counts_ = nullptr;
};

// A new object with its counts in one allocation, as std::make_shared makes it.
template <class T, class... A>
Shared<T> MakeShared(A&&... a) {
  using Block = shared_detail::Block<std::remove_const_t<T>>;
  auto* b = new (::operator new(sizeof(Block))) Block(std::forward<A>(a)...);
  return Shared<T>(&b->value, b);
}

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(const Shared<T>& s) : ptr_(s.ptr_), counts_(s.counts_) { Retain(); }
  Weak(const Weak& o) : ptr_(o.ptr_), counts_(o.counts_) { Retain(); }
  Weak(Weak&& o) noexcept
      : ptr_(std::exchange(o.ptr_, nullptr)), counts_(std::exchange(o.counts_, nullptr)) {}
  ~Weak() {
    if (counts_) shared_detail::ReleaseHolder(counts_);
  }
  Weak& operator=(const Weak& o) {
    Weak(o).swap(*this);
    return *this;
  }
  Weak& operator=(Weak&& o) noexcept {
    Weak(std::move(o)).swap(*this);
    return *this;
  }
  void swap(Weak& o) noexcept {
    std::swap(ptr_, o.ptr_);
    std::swap(counts_, o.counts_);
  }

  bool expired() const { return !counts_ || counts_->owners.load(std::memory_order_acquire) == 0; }
  // An owner again, or empty once the last owner has gone.
  Shared<T> lock() const {
    if (!counts_) return {};
    int n = counts_->owners.load(std::memory_order_relaxed);
    while (n != 0)
      if (counts_->owners.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel,
                                                std::memory_order_relaxed))
        return Shared<T>(ptr_, counts_);
    return {};
  }

 private:
  void Retain() const {
    if (counts_) counts_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  T* ptr_ = nullptr;
  shared_detail::Counts* counts_ = nullptr;
};

}  // namespace engine
