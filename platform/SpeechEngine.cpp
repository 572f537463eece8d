#include "platform/SpeechEngine.h"

#include "platform/EventSound.h"
#include "platform/SoundLibraryMessages.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cstring>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace {

// The synthesiser keeps its state in globals: one instance, one lock. It only ever
// writes into memory; the device is reached through the event-sound player, whose
// failures are quiet (the synthesiser's own device output writes to standard error).
// Shutting it down and starting it again is not something it survives reliably.
class Engine {
public:
  // Only a program that never shut the engine down gets here with it running. The
  // event-sound player may be gone already (it is made later, so it goes first).
  ~Engine() {
    std::lock_guard lock(mutex_);
    if (state_ == State::Running) {
      espeak_Cancel();
      espeak_Terminate();
    }
    state_ = State::Failed;
  }

  void Shutdown() {
    uint32_t playing = 0;
    {
      std::lock_guard lock(mutex_);
      if (state_ == State::Running) {
        espeak_Cancel();
        espeak_Terminate();
      }
      state_ = State::Failed;
      playing = playing_;
      playing_ = 0;
    }
    if (playing != 0) EventSound::Stop(playing);
  }

  void Cancel() {
    uint32_t playing = 0;
    {
      std::lock_guard lock(mutex_);
      playing = playing_;
      playing_ = 0;
    }
    if (playing != 0) EventSound::Stop(playing);
  }

  // Synthesised into a wave file that the event-sound player plays and then removes.
  void Speak(const QString& text, std::function<void(bool)> finished) {
    const SpeechSamples speech = Synthesize(text);
    const QString file = WriteWaveFile(speech);
    if (file.isEmpty()) {
      if (finished) finished(false);
      return;
    }
    const uint32_t id = EventSound::StartFile(file, [file, finished](bool played) {
      QFile::remove(file);
      if (finished) finished(played);
    });
    if (id == 0) {
      QFile::remove(file);
      if (finished) finished(false);
      return;
    }
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) {
      EventSound::Stop(id);
      return;
    }
    playing_ = id;
  }

  SpeechSamples Synthesize(const QString& text) {
    std::lock_guard lock(mutex_);
    SpeechSamples result;
    if (!Start(ENOUTPUT_MODE_SYNCHRONOUS)) return result;
    result.sampleRate = espeak_ng_GetSampleRate();
    sink_.store(&result.samples);
    Synth(text);
    sink_.store(nullptr);
    return result;
  }

private:
  enum class State { NotStarted, Running, Failed };

  // Starts the engine on first use and puts it into the wanted output mode.
  bool Start(espeak_ng_OUTPUT_MODE mode) {
    if (state_ == State::Failed) return false;
    if (state_ == State::NotStarted) {
      QuietSoundLibraryMessages();
      espeak_ng_InitializePath(nullptr);
      espeak_ng_ERROR_CONTEXT context = nullptr;
      const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
      espeak_ng_ClearErrorContext(&context);
      if (status != ENS_OK) {
        state_ = State::Failed;
        return false;
      }
      state_ = State::Running;
      espeak_SetSynthCallback(&Engine::Received);
      mode_ = -1;
    }
    if (mode_ != mode) {
      if (espeak_ng_InitializeOutput(mode, 0, nullptr) != ENS_OK) return false;
      if (mode_ == -1) espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
      mode_ = mode;
    }
    return true;
  }

  static void Synth(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, nullptr);
  }

  // A mono 16-bit wave file of the samples in the temporary folder; empty when there
  // are none or the file cannot be written.
  static QString WriteWaveFile(const SpeechSamples& speech) {
    if (speech.samples.empty() || speech.sampleRate <= 0) return {};
    QTemporaryFile out(QDir::tempPath() + QStringLiteral("/velmora-speech-XXXXXX.wav"));
    out.setAutoRemove(false);
    if (!out.open()) return {};
    const auto dataBytes = static_cast<quint32>(speech.samples.size() * sizeof(int16_t));
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    const auto rate = static_cast<quint32>(speech.sampleRate);
    stream.writeRawData("RIFF", 4);
    stream << quint32(36 + dataBytes);
    stream.writeRawData("WAVEfmt ", 8);
    stream << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    stream.writeRawData("data", 4);
    stream << dataBytes;
    QByteArray data(reinterpret_cast<const char*>(speech.samples.data()), static_cast<qsizetype>(dataBytes));
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
      for (qsizetype i = 0; i + 1 < data.size(); i += 2) std::swap(data[i], data[i + 1]);
    }
    const bool written = out.write(header) == header.size() && out.write(data) == data.size() && out.flush();
    const QString name = out.fileName();
    out.close();
    if (!written) {
      QFile::remove(name);
      return {};
    }
    return name;
  }

  // Called with each block of samples while synthesising into memory.
  static int Received(short* wave, int count, espeak_EVENT*) {
    std::vector<int16_t>* sink = Instance().sink_.load();
    if (sink != nullptr && wave != nullptr && count > 0) sink->insert(sink->end(), wave, wave + count);
    return 0;
  }

public:
  static Engine& Instance() {
    static Engine engine;
    return engine;
  }

private:
  std::mutex mutex_;
  State state_ = State::NotStarted;
  int mode_ = -1;
  uint32_t playing_ = 0;  // the event sound that speaks the last text, while it may play
  std::atomic<std::vector<int16_t>*> sink_{nullptr};
};

}  // namespace

void SpeechEngine::Speak(const QString& text) { Engine::Instance().Speak(text, nullptr); }

void SpeechEngine::SpeakAndReport(const QString& text, std::function<void(bool)> finished) {
  Engine::Instance().Speak(text, std::move(finished));
}

void SpeechEngine::Cancel() { Engine::Instance().Cancel(); }

void ShutdownSpeech() { Engine::Instance().Shutdown(); }

SpeechSamples SynthesizeSpeech(const QString& text) { return Engine::Instance().Synthesize(text); }
