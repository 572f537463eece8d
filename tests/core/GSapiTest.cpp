// A reminder's alert: beep, sound file, spoken title, in that order, with the sound
// playing while the event loop goes on.
#include "core/GSapi.h"
#include "support/ContextPins.h"
#include "support/FakeDesktop.h"
#include "support/TempDir.h"
#include "support/FakeSpeech.h"
#include "support/WaveFile.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Speech written into the desktop's log, so one list shows what came when.
class LoggedSpeech : public SpeechVoice {
public:
  explicit LoggedSpeech(FakeDesktop& desktop) : desktop_(desktop) {}
  // Both calls write to the desktop fake's log with a prefix, so one list shows speech and sound
  // events in the order they happened.
  void Speak(const QString& text) override { desktop_.Note(QStringLiteral("speak:") + text); }
  void Cancel() override { desktop_.Note(QStringLiteral("speech-cancel")); }

private:
  FakeDesktop& desktop_;
};

// Plays an alert and runs the event loop until it has finished.
void PlayToTheEnd(int type, const QString& title, const QString& soundPath) {
  // The spy exists before Start so a finish signal sent during Start is caught. An alert that has
  // finished by the time Start returns, such as type 0, is not waited on, because that wait would
  // only time out.
  TReminderAlert alert;
  QSignalSpy finished(&alert, &TReminderAlert::finishedPlaying);
  alert.Start(type, title, soundPath);
  if (!alert.Finished()) {
    ASSERT_TRUE(finished.wait(30000)) << "the alert never finished";
  }
}

// The expected log entries for the same type, once with a voice installed and once with none.
struct PlayCase {
  int type;
  QStringList withVoice;
  QStringList withoutVoice;
};

const QString kTitle = QStringLiteral("Call the dentist");
const QString kPath = QStringLiteral("/s/ding.wav");
const QString kBeep = QStringLiteral("beep");
const QString kSound = QStringLiteral("sound:/s/ding.wav");
const QString kSpeak = QStringLiteral("speak:Call the dentist");

}  // namespace

TEST(ReminderAlert, PlaysBeepSoundAndSpeechInOrder) {
  // Types 0, 8 and -1 play nothing. Without a voice, speech alone (type 3) turns into a beep.
  // Types that already beep or play a sound just drop the speech, so type 5 gives only the sound
  // and type 4 only the beep.
  const std::vector<PlayCase> cases = {
      {0, {}, {}},
      {1, {kBeep}, {kBeep}},
      {2, {kSound}, {kSound}},
      {3, {kSpeak}, {kBeep}},
      {4, {kBeep, kSpeak}, {kBeep}},
      {5, {kSound, kSpeak}, {kSound}},
      {6, {kBeep, kSound}, {kBeep, kSound}},
      {7, {kBeep, kSound, kSpeak}, {kBeep, kSound}},
      {8, {}, {}},
      {-1, {}, {}},
  };
  for (const PlayCase& c : cases) {
    {
      // Each run has its own scope, so the desktop fake and the voice pin are gone before the next
      // one starts.
      FakeDesktop desktop;
      VoicePin voice(std::make_unique<LoggedSpeech>(desktop));
      PlayToTheEnd(c.type, kTitle, kPath);
      EXPECT_EQ(desktop.Log(), c.withVoice) << "type " << c.type << " with a voice";
    }
    {
      FakeDesktop desktop;
      VoicePin noVoice(nullptr);
      PlayToTheEnd(c.type, kTitle, kPath);
      EXPECT_EQ(desktop.Log(), c.withoutVoice) << "type " << c.type << " without a voice";
    }
  }
}

TEST(ReminderAlert, NoSoundWithoutAFile) {
  FakeDesktop desktop;
  FakeVoicePin voice;
  // With an empty path the sound step is skipped, while the beep and the speech still happen.
  PlayToTheEnd(7, kTitle, QString());
  EXPECT_EQ(desktop.Log(), QStringList({kBeep}));
  EXPECT_EQ(voice.Spoken(), QStringList({kTitle}));
}

TEST(ReminderAlert, TheTitleIsSpokenOnlyWhenTheSoundHasEnded) {
  FakeDesktop desktop;
  // With auto-finish off the sound stays playing until FinishSounds, so this shows the speech
  // waits for the sound's end report.
  desktop.autoFinishSounds = false;
  FakeVoicePin voice;
  TReminderAlert alert;
  alert.Start(7, kTitle, kPath);
  EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSound})) << "Start returns while the sound plays";
  EXPECT_TRUE(voice.Spoken().isEmpty());
  EXPECT_FALSE(alert.Finished());
  desktop.FinishSounds();
  EXPECT_EQ(voice.Spoken(), QStringList({kTitle}));
  EXPECT_TRUE(alert.Finished());
}

// Destroying an alert that is still playing stops its sound, and the speech that was still to come
// is never said.
TEST(ReminderAlert, AnAlertThatGoesAwayStopsItsSoundAndSaysNothing) {
  FakeDesktop desktop;
  desktop.autoFinishSounds = false;
  FakeVoicePin voice;
  {
    TReminderAlert alert;
    alert.Start(7, kTitle, kPath);
  }
  EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSound, "stop-sounds"}));
  EXPECT_TRUE(voice.Spoken().isEmpty());
}

TEST(ReminderAlert, StoppingAllAlertsCutsSoundAndSpeechAndDropsWhatIsToCome) {
  FakeDesktop desktop;
  desktop.autoFinishSounds = false;
  VoicePin voice(std::make_unique<LoggedSpeech>(desktop));
  TReminderAlert alert;
  alert.Start(7, kTitle, kPath);
  // The sound stops first, then the speech is cancelled. The stopped sound's end finishes this
  // alert, and the next alert still beeps and speaks.
  StopAllAlerts();
  EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSound, "stop-sounds", "speech-cancel"}));
  EXPECT_TRUE(alert.Finished()) << "the stopped sound ended the alert";

  desktop.Clear();
  PlayToTheEnd(4, kTitle, kPath);
  EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSpeak})) << "a later alert plays again";
}

namespace {

// Each call is logged through the base and then throws. The sound is passed an empty callback, so
// its end is never reported, and the alert must still go on to the speech.
class FailingDesktop : public FakeDesktop {
public:
  void Beep() override {
    FakeDesktop::Beep();
    throw std::runtime_error("no bell");
  }
  void PlaySoundFile(const QString& path, std::function<void(bool)> finished) override {
    FakeDesktop::PlaySoundFile(path, {});
    (void)finished;
    throw std::runtime_error("no sound");
  }
};

class FailingSpeech : public SpeechVoice {
public:
  void Speak(const QString&) override { throw std::runtime_error("no speech service"); }
  void Cancel() override {}
};

}  // namespace

// A throwing beep or sound does not stop the spoken title. A throwing voice adds no beep, unlike
// having no voice at all.
TEST(ReminderAlert, FailuresAreSwallowedAndTheOtherPartsStillPlay) {
  {
    FailingDesktop desktop;
    FakeVoicePin voice;
    EXPECT_NO_THROW(PlayToTheEnd(7, kTitle, kPath));
    EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSound}));
    EXPECT_EQ(voice.Spoken(), QStringList({kTitle}));
  }
  {
    FakeDesktop desktop;
    VoicePin voice(std::make_unique<FailingSpeech>());
    EXPECT_NO_THROW(PlayToTheEnd(7, kTitle, kPath));
    EXPECT_EQ(desktop.Log(), QStringList({kBeep, kSound})) << "speech failing does not become a beep";
  }
}

TEST(PlayReminder, PlaysOnAndFreesItself) {
  FakeDesktop desktop;
  FakeVoicePin voice;
  // PlayReminder returns at once. The alert is found as a child of the application object until it
  // has spoken and removed itself.
  PlayReminder(5, kTitle, kPath);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !voice.Spoken().isEmpty(); }, 30000));
  EXPECT_EQ(desktop.Log(), QStringList({kSound}));
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return QCoreApplication::instance()->findChildren<TReminderAlert*>().isEmpty(); }, 30000));
}

// ---------------------------------------------------------------------------------------
// The real engine and sound layer behind the same road

namespace {

// Puts the synthesiser's samples into a buffer instead of playing them, so real speech can be
// checked with no audio device.
class MemorySpeech : public SpeechVoice {
public:
  explicit MemorySpeech(SpeechSamples& out) : out_(out) {}
  void Speak(const QString& text) override { out_ = SynthesizeSpeech(text); }
  void Cancel() override {}

private:
  SpeechSamples& out_;
};

int Loudest(const std::vector<int16_t>& samples) {
  int loudest = 0;
  // Widened to int before abs, so a sample of -32768 cannot overflow.
  for (const int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

}  // namespace

TEST(ReminderAlert, SpeaksTheTitleWithTheSynthesiser) {
  FakeDesktop desktop;
  SpeechSamples samples;
  VoicePin voice(std::make_unique<MemorySpeech>(samples));
  PlayToTheEnd(3, kTitle, QString());
  ASSERT_GT(samples.sampleRate, 0) << "the synthesiser did not start";
  // More than a quarter second of samples and a peak above 1000 show real speech rather than
  // silence. With a voice present, type 3 neither beeps nor plays a sound.
  EXPECT_GT(samples.samples.size(), static_cast<size_t>(samples.sampleRate / 4));
  EXPECT_GT(Loudest(samples.samples), 1000) << "only silence came out";
  EXPECT_TRUE(desktop.Log().isEmpty());
}

TEST(ReminderAlert, PlaysASoundFileOnTheSessionOrEndsQuietly) {
  TempDir dir;
  const QString tone = dir.File("tone.wav");
  ASSERT_TRUE(WriteToneWave(tone, 0.15, 660));
  SessionDesktopScope session;
  FakeVoicePin voice;
  // Played to its end where there is a sound server, refused where there is none;
  // either way the speech follows, also after a file that cannot be played.
  PlayToTheEnd(5, QStringLiteral("first"), tone);
  PlayToTheEnd(5, QStringLiteral("second"), dir.File("missing.wav"));
  EXPECT_EQ(voice.Spoken(), QStringList({"first", "second"}));
}

// ---------------------------------------------------------------------------------------
// What cannot be heard is told in words, and only by the alert, never on standard error

namespace {

// A voice whose speech never reaches the ear, as without a sound device.
class UnheardSpeech : public SpeechVoice {
public:
  // The plain Speak does nothing, and SpeakAndReport reports failure at once, so the alert treats
  // the title as not heard.
  void Speak(const QString&) override {}
  void SpeakAndReport(const QString&, std::function<void(bool)> finished) override { finished(false); }
  void Cancel() override {}
};

struct Trouble {
  TPlaybackTrouble kind;
  QString message;
};

// Plays an alert to its end and lets queued reports arrive; the troubles it told.
std::vector<Trouble> TroublesOf(int type, const QString& soundPath) {
  std::vector<Trouble> told;
  TReminderAlert alert;
  QObject::connect(&alert, &TReminderAlert::playbackTrouble,
                   [&](TPlaybackTrouble kind, const QString& message) { told.push_back({kind, message}); });
  QSignalSpy finished(&alert, &TReminderAlert::finishedPlaying);
  alert.Start(type, kTitle, soundPath);
  if (!alert.Finished()) {
    EXPECT_TRUE(finished.wait(30000));
  }
  // The trouble signals may be queued, so events are handled once before returning, or they would
  // be lost.
  QCoreApplication::processEvents();
  return told;
}

}  // namespace

TEST(ReminderAlert, SaysWhatCouldNotBeHeard) {
  TempDir dir;
  const QString tone = dir.File("tone.wav");
  ASSERT_TRUE(WriteToneWave(tone, 0.05, 660));
  struct Case {
    const char* what;
    int type;
    QString soundPath;
    bool soundPlays;
    bool speechHeard;
    std::vector<TPlaybackTrouble> told;
    QString firstMessageHas;
    bool beepHeard = true;
  };
  // Troubles come in the order beep, sound file, speech. A missing file says "was not found",
  // while a file the desktop refuses says "could not be played". Speech that is not part of the
  // type is never reported, even from a voice that cannot be heard. beepHeard is true unless a
  // case sets it.
  const std::vector<Case> cases = {
      {"all heard", 7, tone, true, true, {}, {}},
      {"a sound file that is missing", 2, dir.File("gone.wav"), false, true, {TPlaybackTrouble::SoundFile},
       QStringLiteral("was not found")},
      {"a sound file that cannot be played", 2, tone, false, true, {TPlaybackTrouble::SoundFile},
       QStringLiteral("could not be played")},
      {"speech unheard", 3, QString(), true, false, {TPlaybackTrouble::Speech}, QStringLiteral("could not be spoken")},
      {"neither", 7, tone, false, false, {TPlaybackTrouble::SoundFile, TPlaybackTrouble::Speech},
       QStringLiteral("tone.wav")},
      {"speech without speech in the type", 2, tone, true, false, {}, {}},
      {"a beep that cannot be heard", 1, QString(), true, true, {TPlaybackTrouble::Beep},
       QStringLiteral("The beep could not be played"), false},
      {"nothing heard", 7, tone, false, false,
       {TPlaybackTrouble::Beep, TPlaybackTrouble::SoundFile, TPlaybackTrouble::Speech}, QStringLiteral("beep"), false},
      {"a beep left out of the type", 2, tone, true, true, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDesktop desktop;
    desktop.soundResult = c.soundPlays;
    desktop.beepResult = c.beepHeard;
    std::unique_ptr<SpeechVoice> speech;
    if (c.speechHeard) speech = std::make_unique<FakeSpeech>();
    else speech = std::make_unique<UnheardSpeech>();
    VoicePin voice(std::move(speech));
    const std::vector<Trouble> told = TroublesOf(c.type, c.soundPath);
    // The counts are checked first so the loop never indexes past either list.
    ASSERT_EQ(told.size(), c.told.size());
    for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i].kind, c.told[i]);
    if (!told.empty()) {
      EXPECT_TRUE(told[0].message.contains(c.firstMessageHas)) << told[0].message.toStdString();
    }
  }
}

// One alert is destroyed while playing and one is stopped through StopAllAlerts. A sound ended
// either way is not reported as trouble.
TEST(ReminderAlert, ASoundStoppedOnPurposeIsNoTrouble) {
  FakeDesktop desktop;
  desktop.autoFinishSounds = false;
  FakeVoicePin voice;
  int told = 0;
  {
    TReminderAlert alert;
    QObject::connect(&alert, &TReminderAlert::playbackTrouble, [&] { ++told; });
    alert.Start(2, kTitle, kPath);
  }
  TReminderAlert alert;
  QObject::connect(&alert, &TReminderAlert::playbackTrouble, [&] { ++told; });
  alert.Start(2, kTitle, kPath);
  StopAllAlerts();
  EXPECT_EQ(told, 0);
}

TEST(PlaybackNotices, EachKindIsToldOnceInARun) {
  // The notice memory belongs to the process and not to one alert. It is true once per kind until
  // forgotten, and cleared at the end so later tests start fresh.
  ForgetPlaybackNotices();
  EXPECT_TRUE(FirstNoticeOf(TPlaybackTrouble::SoundFile));
  EXPECT_FALSE(FirstNoticeOf(TPlaybackTrouble::SoundFile));
  EXPECT_TRUE(FirstNoticeOf(TPlaybackTrouble::Speech));
  EXPECT_FALSE(FirstNoticeOf(TPlaybackTrouble::Speech));
  ForgetPlaybackNotices();
  EXPECT_TRUE(FirstNoticeOf(TPlaybackTrouble::Speech));
  ForgetPlaybackNotices();
}

namespace {

// Standard error of the whole process goes into a file while the object lives.
class CapturedStandardError {
public:
  CapturedStandardError() {
    // Flushing first sends output still buffered to the old target. Standard error is then
    // duplicated to be given back later, file descriptor 2 is pointed at the file, and the extra
    // descriptor is closed.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const QByteArray name = QFile::encodeName(dir_.File("stderr.txt"));
    const int file = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~CapturedStandardError() { Restore(); }
  // What was written, with standard error given back.
  QByteArray Text() {
    Restore();
    return ReadAll(dir_.File("stderr.txt"));
  }

private:
  void Restore() {
    // A saved value of -1 means standard error has already been given back, so the destructor
    // after Text does nothing more.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  TempDir dir_;
  int saved_ = -1;
};

}  // namespace

// Whether or not the machine has a sound device, a beep, a sound file and the spoken
// title write nothing to standard error: no lines of the sound library, no bare errors.
TEST(ReminderAlert, TheRealSoundAndSpeechWriteNothingToStandardError) {
  TempDir dir;
  const QString tone = dir.File("tone.wav");
  ASSERT_TRUE(WriteToneWave(tone, 0.05, 660));
  SessionDesktopScope session;
  VoicePin voice(std::make_unique<SpeechEngine>());
  CapturedStandardError captured;
  // Both a playable tone and a missing file are tried, so the failure paths are checked as well as
  // the normal one.
  for (const QString& path : {tone, dir.File("missing.wav")}) {
    TReminderAlert alert;
    QSignalSpy finished(&alert, &TReminderAlert::finishedPlaying);
    alert.Start(7, QStringLiteral("Water the plants"), path);
    if (!alert.Finished()) {
      ASSERT_TRUE(finished.wait(30000));
    }
  }
  // The speech itself, waited for to its end or its failure.
  SpeechEngine engine;
  std::atomic<int> ended{0};
  engine.SpeakAndReport(QStringLiteral("Done"), [&](bool) { ++ended; });
  // The wait ends on the report, whether it says failure or success, so the test holds with or
  // without a sound device.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load() == 1; }, 30000));
  // Text gives standard error back before reading, so the test's own failure output is not
  // captured in the file.
  const QByteArray text = captured.Text();
  EXPECT_TRUE(text.isEmpty()) << text.toStdString();
}
