// A block held by count: the last pointer to let go of it frees it. Frames share their tiles and
// groups of tiles this way, thousands a keyframe, so the count lives in the block (no block of
// its own beside it) and is a plain number: a game and what it remembers live on one thread.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace wh {

// T has `mutable uint32_t refs` (0 when made) and `static void destroy(const T*)`.
template <typename T> class Shared {
public:
    Shared() = default;
    // Holds a block just made.
    explicit Shared(T* made) : p_(made) {
        if (p_ != nullptr) {
            ++p_->refs;
        }
    }
    Shared(const Shared& other) : p_(other.p_) {
        if (p_ != nullptr) {
            ++p_->refs;
        }
    }
    Shared(Shared&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Shared& operator=(Shared other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Shared() {
        if (p_ != nullptr && --p_->refs == 0) {
            std::remove_const_t<T>::destroy(p_);
        }
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Shared& other) const { return p_ == other.p_; }

private:
    T* p_ = nullptr;
};

} // namespace wh
