#pragma once
// A cereal input archive for the binary format of cereal::BinaryOutputArchive that
// reads from memory and checks every read against the bytes left: truncated input
// throws cereal::Exception, and so does a stored length larger than the rest of
// the input (so a damaged length never makes a huge allocation). Element types
// of stored lists must take at least one byte each.
#include <cereal/archives/binary.hpp>
#include <cereal/cereal.hpp>
#include <cstdint>
#include <cstring>
#include <string>

namespace tilefall {

class CheckedBinaryInputArchive
    : public cereal::InputArchive<CheckedBinaryInputArchive, cereal::AllowEmptyClassElision> {
 public:
  CheckedBinaryInputArchive(const uint8_t* data, size_t size)
      : cereal::InputArchive<CheckedBinaryInputArchive, cereal::AllowEmptyClassElision>(this),
        data_(data),
        size_(size) {}

  void loadBinary(void* out, std::size_t count) {
    if (count > size_ - position_)
      throw cereal::Exception("Failed to read " + std::to_string(count) + " bytes from input: only " +
                              std::to_string(size_ - position_) + " left");
    if (count == 0) return;  // an empty list may have no storage: memcpy wants real pointers
    std::memcpy(out, data_ + position_, count);
    position_ += count;
  }
  size_t remaining() const { return size_ - position_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

template <class T>
inline std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(CheckedBinaryInputArchive& ar, T& t) {
  ar.loadBinary(std::addressof(t), sizeof(t));
}

template <class T>
inline void CEREAL_SERIALIZE_FUNCTION_NAME(CheckedBinaryInputArchive& ar, cereal::NameValuePair<T>& t) {
  ar(t.value);
}

template <class T>
inline void CEREAL_SERIALIZE_FUNCTION_NAME(CheckedBinaryInputArchive& ar, cereal::SizeTag<T>& t) {
  ar(t.size);
  if (static_cast<uint64_t>(t.size) > ar.remaining())
    throw cereal::Exception("stored length " + std::to_string(static_cast<uint64_t>(t.size)) +
                            " is longer than the input left");
}

template <class T>
inline void CEREAL_LOAD_FUNCTION_NAME(CheckedBinaryInputArchive& ar, cereal::BinaryData<T>& bd) {
  ar.loadBinary(bd.data, static_cast<std::size_t>(bd.size));
}

}  // namespace tilefall

CEREAL_REGISTER_ARCHIVE(tilefall::CheckedBinaryInputArchive)
namespace cereal::traits::detail {
template <>
struct get_output_from_input<tilefall::CheckedBinaryInputArchive> {
  using type = cereal::BinaryOutputArchive;
};
}  // namespace cereal::traits::detail
