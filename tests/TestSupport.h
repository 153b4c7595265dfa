#pragma once
// Shared helpers for the test suites: a private per-user home for each test,
// and the dialog script's bookkeeping.

#include "platform/RuntimeError.h"

#include <QFont>
#include <QString>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <ostream>
#include <sys/resource.h>

// Failed expectations show texts as text.
void PrintTo(const QString& text, std::ostream* os);

class QComboBox;
class QLineEdit;

// The text box of a combo box that can be typed into; a failure of the test,
// and null, when it cannot.
QLineEdit* TextBoxOf(QComboBox* box);

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and the documents folder at a fresh
// temporary folder for the life of the object, and back afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    QString Root() const { return dir_.path(); }
    QString DataHome() const;     // $XDG_DATA_HOME
    QString ConfigHome() const;   // $XDG_CONFIG_HOME

private:
    QTemporaryDir dir_;
    QByteArray oldData_, oldConfig_, oldHome_;
};

// While it lives, signal has its default action, which a suite started under
// nohup or in the background of a script lacks (it inherits SIGHUP or SIGINT
// ignored, and the program rightly leaves an inherited ignored end signal
// ignored); the action the process had comes back afterwards.
class DefaultSignalAction {
public:
    explicit DefaultSignalAction(int signal);
    ~DefaultSignalAction();
    DefaultSignalAction(const DefaultSignalAction&) = delete;
    DefaultSignalAction& operator=(const DefaultSignalAction&) = delete;

private:
    int signal_;
    struct sigaction before_ {};
};

// A test whose every case runs in a fresh home, with no dialog left unanswered.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ScopedHome home_;
};

// The error number a call raises, or 0 when it raises none.
template <typename F>
int ErrorOf(F&& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

// Waits until done holds, handling this process's events meanwhile; false
// when the seconds are over first. Unlike the program's waits it goes on
// after the program has closed.
bool PollUntil(const std::function<bool()>& done, double seconds);

// Whether a table cell shows a text in a font whole, as the style draws an
// item's text in the cell: not cut short with an ellipsis.
bool CellShowsWhole(const QTableView& view, int row, int col, const QString& text, const QFont& font);

// Writes bytes to a file, creating its folder.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// For a check that needs a process nothing else has run in (which libraries
// the process has mapped, say): runs the current test again in a process of
// its own. Returns true in the first process once the copy has run the test,
// its failures reported here; returns false in the copy, which goes on to run
// the test's body.
//
//     if (RanInFreshProcess())
//         return;
bool RanInFreshProcess();

// Where a file's bytes lie on the disk: its inode (a file replaced whole gets a
// new one) and the disk space given to it (a sparse file has little). Zeros
// when there is no such file.
struct FileOnDisk {
    quint64 inode = 0;
    qint64 allocated = 0;
};
FileOnDisk OnDisk(const QString& path);

// A file system of its own (a tmpfs of the given size) mounted over folder for
// the life of the object: a real disk that Fill() fills up. Mounting needs the
// right to (root); Mounted() tells whether it worked.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Takes every byte still free with a file of its own.
    void Fill();

private:
    QString folder_;
    bool mounted_ = false;
};

// While it lives, no file may grow past the given size: a write that crosses
// it goes in as far as the limit and fails there, as on a disk that fills up
// in the middle of the write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// While it lives, every program this test starts has the sound server check
// preloaded (SoundServerCheck.cpp): the program writes kSoundPlays on its
// standard error once a stream of its sound plays, and aborts when it takes
// down a connection to the sound server under the thread that serves it.
class SoundServerCheck {
public:
    static constexpr char kSoundPlays[] = "sound server check: a stream plays";

    SoundServerCheck();
    ~SoundServerCheck();
    SoundServerCheck(const SoundServerCheck&) = delete;
    SoundServerCheck& operator=(const SoundServerCheck&) = delete;

private:
    QByteArray old_;
    bool had_ = false;
};
