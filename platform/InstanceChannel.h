#pragma once
// Finds out whether another copy of the program is running for this user, and lets a
// later copy ask the running one to come forward. The running copy listens on a local
// socket whose name comes from the window class, the caption and the user, in a folder
// only this user can enter: another user cannot take the name and keep the program from
// starting, and two starts of one user meet there whatever their temporary folder is.
// A connection that says nothing is dropped soon, and only a few are kept at a time, so
// a flood of connections cannot use up the descriptors and close the socket; should the
// socket close all the same, the running copy listens again.
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class InstanceChannel : public QObject {
  Q_OBJECT

public:
  enum class Role {
    First,   // no other copy answered: this one now listens
    Second,  // another copy is running
  };

  // A name without a folder goes into PrivateRuntimeFolder().
  explicit InstanceChannel(const QString& serverName, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // A socket name made only of safe characters, short enough for a socket path, and
  // different for every (window class, caption, user).
  static QString ServerName(const QString& windowClass, const QString& caption, const QString& userName);
  // The login name of the user running the program.
  static QString CurrentUserName();
  // $XDG_RUNTIME_DIR when the session has one; otherwise a folder of this user's that
  // nobody else may enter, made when missing. Empty when no such folder can be had.
  static QString PrivateRuntimeFolder();

  // Looks for a running copy; when there is none, starts listening (clearing the
  // socket a crashed copy may have left behind). When listening is impossible the
  // program runs unguarded as First.
  Role Start();
  bool IsListening() const { return server_.isListening(); }
  // The socket's full path.
  const QString& Name() const { return name_; }

  // Asks the running copy to come forward and waits (briefly) for it to confirm.
  bool AskToComeForward();

  // Called in the running copy when a later one asks it to come forward.
  std::function<void()> OnComeForward;

  // How long a connection may stay without asking anything, and how many are kept.
  static constexpr int kIdleMs = 2000;
  static constexpr int kMaxConnections = 8;
  // Descriptors the connections leave free for the rest of the program: the toolkit
  // starts painting threads that each need one, and ends the process when one cannot
  // be had, so idle connections must never take the last ones.
  static constexpr int kDescriptorReserve = 64;
  // How often the running copy looks whether its socket still listens.
  static constexpr int kListenCheckMs = 1000;

signals:
  // The socket had closed (an error) and listens again.
  void listeningAgain();

private:
  bool IsAnswered() const;
  bool Listen();
  void CheckListening();
  void Accept();

  QString name_;
  QLocalServer server_;
  QTimer listenCheck_;
  QList<QPointer<QLocalSocket>> connections_;
};
