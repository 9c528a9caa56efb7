// The failure the save store's reader, writer and serialisers throw. The store catches it
// at its edge and reports it to its caller as a result; it never leaves SaveStore.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

enum class SaveErrorKind {
  InvalidData,   // bytes that do not follow the layout (bad mark, length, count, truncation)
  KindMismatch,  // the entry holds another kind than the one asked for
  Unsupported,   // valid layout the game never writes (encryption, top-level collections)
  NoneValue,     // a string or record that is none cannot be written
  NoSerializer,  // a type without a registered SaveType
  TooLarge,      // a value too large for the layout's 32-bit lengths
};

class SaveError : public std::runtime_error {
 public:
  SaveError(SaveErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  SaveErrorKind kind() const { return kind_; }

 private:
  SaveErrorKind kind_;
};

}  // namespace game
