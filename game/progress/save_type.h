// The save store's per-type serialiser base.
//
// A SaveType serves one C++ type. It is constructed with that type and with the kind's
// name, whose hash is the kind id written in the entry header. It has three operations, in
// this order: write a value, create a new value and read it, read into an existing value.
// Values pass as untyped pointers; the registry (save_type_registry.h) guarantees that a
// SaveType only ever sees values of the type it was registered for. Serialisers throw
// SaveError on failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

namespace game {

class SaveReader;
class SaveWriter;

class SaveType {
 public:
  SaveType(std::type_index type, std::string name);
  virtual ~SaveType() = default;
  SaveType(const SaveType&) = delete;
  SaveType& operator=(const SaveType&) = delete;

  // `obj` points at a value of type(); writes its encoding.
  virtual void Write(const void* obj, SaveWriter& writer) const = 0;
  // Creates a new value of type() and reads it.
  virtual std::shared_ptr<void> Read(SaveReader& reader) const = 0;
  // Reads into the existing value `c` of type().
  virtual void Read(SaveReader& reader, void* c) const = 0;

  std::type_index type() const { return type_; }
  const std::string& name() const { return name_; }
  uint32_t kindId() const { return kindId_; }

 private:
  std::type_index type_;
  std::string name_;
  uint32_t kindId_;
};

}  // namespace game
