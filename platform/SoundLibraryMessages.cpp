#include "platform/SoundLibraryMessages.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The library's error handler type: file, line, function, error number, then a format.
using SoundErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

extern "C" void IgnoreSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Looked up at run time: the library arrives with the sound and speech libraries,
    // which load it themselves, and its handler is one per process. The handle stays
    // open so the library and its handler outlive every sound.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return;
    using SetHandler = int (*)(SoundErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&IgnoreSoundLibraryMessage);
  });
}
