// The slots of a line list: a growable array like std::vector, but in
// platform::MemoryBlock storage, so that the slots of a large list lie on
// huge pages where the system has them and a lookup that reaches a slot
// rarely misses the TLB. Only for trivially copyable elements, moved by
// memcpy.
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "records/platform/memory_block.h"

namespace mobconv::list {

template <class T>
class SlotArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    SlotArray() = default;
    SlotArray(SlotArray&& other) noexcept { *this = std::move(other); }
    SlotArray& operator=(SlotArray&& other) noexcept {
        block_ = std::move(other.block_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }
    SlotArray(const SlotArray&) = delete;
    SlotArray& operator=(const SlotArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T& front() const { return data_[0]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // `populateThreads` above 0: the new storage's pages made at once, on
    // that many threads (MemoryBlock::Populate), for a reserve that the
    // caller knows will be filled.
    void reserve(std::size_t count, int populateThreads = 0) {
        if (count <= capacity_) return;
        platform::MemoryBlock grown(count * sizeof(T));
        if (populateThreads > 0) grown.Populate(populateThreads);
        if (size_ > 0)
            std::memcpy(grown.data(), static_cast<const void*>(data_), size_ * sizeof(T));
        block_ = std::move(grown);
        data_ = reinterpret_cast<T*>(block_.data());
        capacity_ = count;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) reserve(std::max<std::size_t>(16, capacity_ * 2));
        ::new (static_cast<void*>(data_ + size_)) T(value);
        ++size_;
    }
    // Keeps the storage, for a list that is filled again.
    void clear() { size_ = 0; }
    // Drops the elements from `from` up to `to`; later ones move up.
    void erase(T* from, T* to) {
        const auto after = static_cast<std::size_t>(end() - to);
        if (after > 0)
            std::memmove(static_cast<void*>(from), static_cast<const void*>(to), after * sizeof(T));
        size_ -= static_cast<std::size_t>(to - from);
    }

  private:
    platform::MemoryBlock block_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace mobconv::list
