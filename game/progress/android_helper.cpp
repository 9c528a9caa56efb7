/*
 * Tells the game what it runs on. The build target is fixed at compile time by preprocessor
 * branches, while the Android TV question is put to the running system through JNI and is plain
 * false on other platforms. RunningDevice hands out one shared BuildDevice, which forwards that
 * question to AndroidHelper.
 */
#include "game/progress/android_helper.h"

#if defined(__ANDROID__)
#include <SDL_system.h>
#include <jni.h>
#endif
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace game {

bool AndroidHelper::IsAndroidTv() {
#if defined(__ANDROID__)
  // The activity's UI mode service: is the current mode type the television type?
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  if (!env || !activity) return false;
  bool tv = false;
  jclass context = env->FindClass("android/content/Context");
  jclass configuration = env->FindClass("android/content/res/Configuration");
  if (context && configuration) {
    // The service name and the television mode value are read from the framework's own constants,
    // so neither is copied here.
    jfieldID serviceField = env->GetStaticFieldID(context, "UI_MODE_SERVICE", "Ljava/lang/String;");
    jfieldID tvField = env->GetStaticFieldID(configuration, "UI_MODE_TYPE_TELEVISION", "I");
    jmethodID getService = env->GetMethodID(env->GetObjectClass(activity), "getSystemService",
                                            "(Ljava/lang/String;)Ljava/lang/Object;");
    if (serviceField && tvField && getService) {
      jobject name = env->GetStaticObjectField(context, serviceField);
      jobject manager = env->CallObjectMethod(activity, getService, name);
      if (manager) {
        jmethodID getMode = env->GetMethodID(env->GetObjectClass(manager), "getCurrentModeType", "()I");
        if (getMode)
          tv = env->CallIntMethod(manager, getMode) == env->GetStaticIntField(configuration, tvField);
        env->DeleteLocalRef(manager);
      }
      if (name) env->DeleteLocalRef(name);
    }
  }
  // A failed lookup or a throwing Java call leaves an exception pending, which must be cleared
  // before other code uses JNI again. The answer then falls back to false.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    tv = false;
  }
  if (context) env->DeleteLocalRef(context);
  if (configuration) env->DeleteLocalRef(configuration);
  // SDL returns the activity as a local reference that the caller has to release.
  env->DeleteLocalRef(activity);
  return tv;
#else
  return false;
#endif
}

namespace {

class BuildDevice final : public DeviceInfo {
 public:
  // The tvOS test comes before the iOS one because TARGET_OS_IPHONE is also 1 on tvOS; in the
  // other order an Apple TV would report iOS. macOS matches neither and falls through to
  // StandAlone.
  BuildTarget target() const override {
#if defined(__ANDROID__)
    return BuildTarget::Android;
#elif defined(__EMSCRIPTEN__)
    return BuildTarget::WebGL;
#elif defined(__APPLE__) && defined(TARGET_OS_TV) && TARGET_OS_TV
    return BuildTarget::AppleTV;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return BuildTarget::iOS;
#else
    return BuildTarget::StandAlone;
#endif
  }
  bool IsAndroidTv() const override {
    return AndroidHelper::IsAndroidTv();
  }
};

}  // namespace

// The local static is built on the first call and lives until the program ends, so callers may
// keep the reference.
const DeviceInfo& RunningDevice() {
  // Stateless: the answers come from the build and from the system.
  static const BuildDevice device;
  return device;
}

}  // namespace game
