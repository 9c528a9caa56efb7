// The hostile-content corpus (tests/hostile/*.json): small patches on a shipped scene or
// template, each with what the check must say or the scene that must run. A case file:
//
//   {"format": 1,
//    // why the case is there
//    "base": "scenes/B-1" or "templates/background",
//    "patch": [edits, in order],
//    "check": "text in the line the check must print for that file"
//    or "runs": "B-1"  (the scene that loads and plays with the patched file)}
//
// An edit names an object by its path of names from the file's top ("Room/Floor"; in a
// template the root object's own name first) and does one of:
//   {"object": P, "component": "Type", "set": {"field": value, ...}}  fields of the first
//        component of that type
//   {"object": P, "transform": {"scale": 1000, ...}}                  transform keys
//   {"object": P, "addChildren": {object}, "count": N, "nested": false}
//        N copies of the object as children of P, side by side, or (nested) each inside
//        the one before, N deep
// Scene and template files keep their comments out of the patched text, which is plain
// JSON.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gbtest {

struct HostileCase {
  std::string name;     // the case file's name without ".json"
  std::string base;     // "scenes/B-1" or "templates/ball"
  std::string patched;  // the base file with the patch applied, as JSON text
  std::string check;    // the check line's text, or empty
  std::string runs;     // the scene to play, or empty
};

// The folder of the corpus in the source tree.
std::filesystem::path HostileCaseFolder();
// Reads and applies every case, in file-name order. A case that cannot be read or whose
// patch does not apply (an object that is not there, an unknown edit) adds a line to
// `errors` instead, naming the case file.
std::vector<HostileCase> ReadHostileCases(std::vector<std::string>& errors);

}  // namespace gbtest
