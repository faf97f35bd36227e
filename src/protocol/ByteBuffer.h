#pragma once
// A small byte sequence with inline storage, so that building a command or a display frame
// never touches the heap on the tick path.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace qrt {

template <std::size_t Capacity> class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(std::initializer_list<std::uint8_t> bytes) {
        for (auto b : bytes)
            Push(b);
    }

    // Bytes beyond the capacity are dropped; Overflowed() tells.
    void Push(std::uint8_t b) {
        if (size_ < Capacity)
            data_[size_++] = b;
        else
            overflowed_ = true;
    }
    void Append(std::span<const std::uint8_t> bytes) {
        for (auto b : bytes)
            Push(b);
    }
    void Clear() {
        size_ = 0;
        overflowed_ = false;
    }

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    bool Overflowed() const { return overflowed_; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }
    const std::uint8_t* begin() const { return data_.data(); }
    const std::uint8_t* end() const { return data_.data() + size_; }
    std::span<const std::uint8_t> Bytes() const { return {data_.data(), size_}; }

private:
    std::array<std::uint8_t, Capacity> data_{};
    std::size_t size_ = 0;
    bool overflowed_ = false;
};

using Command = ByteBuffer<2>;

} // namespace qrt
