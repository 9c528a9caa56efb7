/*
 * Reads events from files by handing the JSON to the codec for a vector of operation calls; code
 * listeners are not touched.
 */
#include "engine/ui/ui_event.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Reads the list of calls into the event's `calls`.
template <class E>
class UiEventCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "list of operation calls"; }
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override {
    // With no event to fill, null is passed on instead of a member's address taken through a null
    // pointer.
    void* calls = field ? &static_cast<E*>(field)->calls : nullptr;
    return CodecOf<std::vector<OperationCall>>().Read(value, calls, ctx, error);
  }
};

}  // namespace

// The local static is built on first use and shared by later calls, so the returned reference
// stays valid.
template <>
const FieldCodec& CodecFor<UiEvent<>>() {
  static const UiEventCodec<UiEvent<>> codec;
  return codec;
}
template <>
const FieldCodec& CodecFor<UiEvent<bool>>() {
  static const UiEventCodec<UiEvent<bool>> codec;
  return codec;
}
template <>
const FieldCodec& CodecFor<UiEvent<float>>() {
  static const UiEventCodec<UiEvent<float>> codec;
  return codec;
}

}  // namespace engine
