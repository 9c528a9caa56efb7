// Tells an Android TV box from an Android phone or tablet, and says what the running
// device is.
//
// IsAndroidTv() asks the Android system for its user-interface mode each time (nothing is
// cached): true when the mode type is the television type. Off Android there is no such
// query and it is false. The running target comes from the build: desktop builds are
// `StandAlone`, web builds `WebGL`, Apple builds `iOS` or `AppleTV`, Android builds
// `Android` (and `AndroidTV` on a TV box).
//
// Code that decides by platform takes a DeviceInfo, so that its rules can be tried with a
// TV box and a phone; RunningDevice() is the one of this build. Main thread only.
#pragma once

namespace game {

enum class BuildTarget : int { Android = 0, iOS = 1, AppleTV = 2, WebGL = 3, StandAlone = 4 };

// What the running device is, as far as content cares.
class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  virtual BuildTarget target() const = 0;
  // Asked anew on every call.
  virtual bool IsAndroidTv() const = 0;
};

class AndroidHelper {
 public:
  static bool IsAndroidTv();
};

// The device this build runs on.
const DeviceInfo& RunningDevice();

}  // namespace game
