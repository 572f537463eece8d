#include "core/GSapi.h"

#include "core/BTodo.h"
#include "platform/AppContext.h"
#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

// Bumped by StopAllAlerts: an alert started before the bump plays nothing more.
std::atomic<unsigned> alertEpoch{0};

// A reminder plays each part it can; one failing part does not silence the others.
template <typename Part>
void Quietly(Part&& part) noexcept {
  try {
    part();
  } catch (...) {
  }
}

}  // namespace

TSapiVoice::TSapiVoice(std::unique_ptr<SpeechVoice> voice)
    : voice_(voice ? std::move(voice) : std::make_unique<SpeechEngine>()) {}

void TSapiVoice::Speak(const QString& text) { voice_->Speak(text); }

void TSapiVoice::SpeakAndReport(const QString& text, std::function<void(bool)> finished) {
  voice_->SpeakAndReport(text, std::move(finished));
}

void TSapiVoice::Cancel() { voice_->Cancel(); }

std::unique_ptr<TSapiVoice> CreateSapiVoice() noexcept {
  try {
    return std::make_unique<TSapiVoice>();
  } catch (...) {
    return nullptr;
  }
}

SpeechVoice* SapiVoice() { return AppContext().Voice; }

int WithoutSpeech(int reminderType) {
  switch (reminderType) {
    case 3:
    case 4:
      return 1;
    case 5:
      return 2;
    case 7:
      return 6;
    default:
      return reminderType;
  }
}

namespace {
std::atomic<unsigned> playbackNotices{0};
}  // namespace

bool FirstNoticeOf(TPlaybackTrouble trouble) {
  const unsigned bit = 1u << static_cast<unsigned>(trouble);
  return (playbackNotices.fetch_or(bit) & bit) == 0;
}

void ForgetPlaybackNotices() { playbackNotices = 0; }

namespace {
QString SoundFileNamed(const QString& soundPath) {
  return QStringLiteral("The sound file \"") + QDir::toNativeSeparators(soundPath) + QStringLiteral("\"");
}
}  // namespace

QString SoundFileTroubleText(const QString& soundPath) {
  if (!QFileInfo::exists(soundPath)) return SoundFileNamed(soundPath) + QStringLiteral(" was not found.");
  return SoundFileNamed(soundPath) +
         QStringLiteral(" could not be played: there is no sound output, or the file is not a sound.");
}

QString SoundFileNotOpenedText(const QString& soundPath) {
  if (!QFileInfo::exists(soundPath)) return SoundFileNamed(soundPath) + QStringLiteral(" was not found.");
  return SoundFileNamed(soundPath) + QStringLiteral(" could not be played: there is no program to play it.");
}

TReminderAlert::TReminderAlert(QObject* parent) : QObject(parent) {}

TReminderAlert::~TReminderAlert() {
  // The stopped sound reports its end at once; nothing may follow it.
  speakAfterSound_ = false;
  stopping_ = true;
  if (soundPlaying_) Quietly([] { Desktop().StopSounds(); });
}

void TReminderAlert::Start(int reminderType, const QString& title, const QString& soundPath) {
  if (started_) return;
  started_ = true;
  epoch_ = alertEpoch.load();
  title_ = title;
  soundPath_ = soundPath;
  const int type = SapiVoice() != nullptr ? reminderType : WithoutSpeech(reminderType);
  if (TTdTodo::ReminderHasBeep(type)) {
    bool beeped = false;
    Quietly([&] { beeped = Desktop().BeepAndReport(); });
    if (!beeped && epoch_ == alertEpoch.load()) {
      emit playbackTrouble(TPlaybackTrouble::Beep,
                           QStringLiteral("The beep could not be played: there is no sound output."));
    }
  }
  speakAfterSound_ = TTdTodo::ReminderHasSpeech(type);
  if (TTdTodo::ReminderHasSound(type) && !soundPath.isEmpty()) {
    bool playing = false;
    Quietly([&] {
      QPointer<TReminderAlert> self(this);
      soundPlaying_ = true;
      Desktop().PlaySoundFile(soundPath, [self](bool played) {
        if (self != nullptr) self->SoundEnded(played);
      });
      playing = true;
    });
    if (playing) return;
    soundPlaying_ = false;
  }
  SoundEnded(true);
}

void TReminderAlert::SoundEnded(bool played) {
  soundPlaying_ = false;
  // A sound stopped on purpose (the window closed, the program ends) is no trouble.
  if (!played && !stopping_ && epoch_ == alertEpoch.load()) {
    emit playbackTrouble(TPlaybackTrouble::SoundFile, SoundFileTroubleText(soundPath_));
  }
  // Asked again: the sound may have taken a while, and the voice may be gone.
  if (speakAfterSound_ && epoch_ == alertEpoch.load()) {
    Quietly([&] {
      SpeechVoice* voice = SapiVoice();
      if (voice == nullptr) return;
      // The report may come from a thread of the sound layer: it is handed to the
      // event loop, where the alert may be gone already.
      QPointer<TReminderAlert> self(this);
      voice->SpeakAndReport(title_, [self](bool spoken) {
        if (spoken) return;
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) return;
        QMetaObject::invokeMethod(
            app,
            [self] {
              if (self != nullptr) self->SpeechFailed();
            },
            Qt::QueuedConnection);
      });
    });
  }
  Finish();
}

void TReminderAlert::SpeechFailed() {
  if (stopping_ || epoch_ != alertEpoch.load()) return;
  emit playbackTrouble(TPlaybackTrouble::Speech,
                       QStringLiteral("The task's title could not be spoken: there is no sound output."));
}

void TReminderAlert::Finish() {
  finished_ = true;
  emit finishedPlaying();
}

void PlayReminder(int reminderType, const QString& title, const QString& soundPath) {
  // Owned by the application object until it has played.
  auto* alert = new TReminderAlert(QCoreApplication::instance());
  QObject::connect(alert, &TReminderAlert::finishedPlaying, alert, &QObject::deleteLater);
  alert->Start(reminderType, title, soundPath);
}

void StopAllAlerts() {
  ++alertEpoch;
  Quietly([] { Desktop().StopSounds(); });
  Quietly([] {
    if (SpeechVoice* voice = SapiVoice()) voice->Cancel();
  });
}
