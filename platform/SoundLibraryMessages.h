#pragma once
// The sound library under the sound and speech output writes its own diagnostics to
// standard error ("cannot find card", "Unknown PCM default", ...) whenever a sound is
// tried on a machine without a sound device. The program tells the user itself what
// could not be played, so those lines are silenced before any sound is tried.

// Idempotent and cheap after the first call; does nothing where the library is absent.
void QuietSoundLibraryMessages();
