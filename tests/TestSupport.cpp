/*
 * Helpers that change the surroundings of a test and put them back, along with file, event loop
 * and table view helpers. The scoped classes save an environment variable, a signal action or a
 * limit in the constructor, or mount a file system there, and undo it in the destructor. These
 * settings belong to the whole process, so objects that change the same one must end in the
 * reverse order of their making. Programs started meanwhile inherit the changed environment.
 */
#include "tests/TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <sys/stat.h>
#include <csignal>
#include <sys/mount.h>

// The old values are read in the initialiser list, before the body replaces them.
ScopedHome::ScopedHome()
    : oldData_(qgetenv("XDG_DATA_HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")), oldHome_(qgetenv("HOME"))
{
    QDir().mkpath(DataHome());
    QDir().mkpath(ConfigHome());
    qputenv("XDG_DATA_HOME", DataHome().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", ConfigHome().toLocal8Bit());
    qputenv("HOME", dir_.path().toLocal8Bit());
}

ScopedHome::~ScopedHome()
{
    qputenv("XDG_DATA_HOME", oldData_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    qputenv("HOME", oldHome_);
}

QString ScopedHome::DataHome() const { return dir_.path() + QStringLiteral("/share"); }
QString ScopedHome::ConfigHome() const { return dir_.path() + QStringLiteral("/config"); }

void HomeTest::SetUp()
{
    DialogScript::ClearLog();
}

void HomeTest::TearDown()
{
    // EXPECT_EQ lets the function go on after a failure, so the leftovers are still cleared and
    // cannot answer a dialog of the next test.
    EXPECT_EQ(DialogScript::Pending(), 0) << "scripted dialog answers were left unused";
    DialogScript::ClearAnswers();
    EXPECT_EQ(ModalScript::Pending(), 0) << "scripted modal-window actions were left unused";
    ModalScript::ClearActions();
}

// The condition is asked before the clock, so it gets one look even with 0 seconds. A slow event
// handler can make the wait overrun the limit.
bool PollUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        // Handles the events that come, waking at least every 20 ms to look again.
        QEventLoop tick;
        QTimer::singleShot(20, &tick, &QEventLoop::quit);
        tick.exec();
    }
    return true;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT_TRUE returns from this function only: the test is marked failed, but its
    // caller carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The environment variable marks the copy. Without it the copy would start a copy of its own, and
// so on without end.
bool RanInFreshProcess()
{
    static const char kCopy[] = "VERRANO_TEST_FRESH_PROCESS";
    if (qEnvironmentVariableIsSet(kCopy))
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCopy), QStringLiteral("1"));
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = copy.waitForFinished(300000);
    const QByteArray output = copy.readAll();
    EXPECT_TRUE(ended) << "the test's own process did not end";
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
    // The exit code is also 0 when the filter matches no test, so the output has to show that one
    // test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

QLineEdit* TextBoxOf(QComboBox* box)
{
    if (box == nullptr) {
        ADD_FAILURE() << "there is no combo box";
        return nullptr;
    }
    if (!box->isEditable() || box->lineEdit() == nullptr) {
        ADD_FAILURE() << "the combo box " << box->objectName().toStdString() << " cannot be typed into";
        return nullptr;
    }
    return box->lineEdit();
}

FileOnDisk OnDisk(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // st_blocks counts units of 512 bytes whatever the block size of the file system: 8 blocks are
    // 4096 bytes.
    return {static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_blocks) * 512};
}

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount out of the folder tree even while a file in it is open, where a
    // plain unmount would fail as busy.
    if (mounted_)
        umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    QFile filler(folder_ + QStringLiteral("/filler"));
    // Unbuffered sends each write straight to the system, so a full disk shows in the result of
    // that write and ends the loops below.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
    // The last block may have gone in part: the rest a byte at a time.
    while (filler.write("f", 1) > 0) {
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &old_);
    // Past the limit the system sends SIGXFSZ, which would end the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without special rights.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, while SIGXFSZ is still ignored, so a write in between cannot end
    // the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

// The loader reads LD_PRELOAD when a program starts, so this process itself is not affected. The
// check goes before the entries already there, separated by a space, so that its functions are
// found first.
SoundServerCheck::SoundServerCheck() : old_(qgetenv("LD_PRELOAD")), had_(qEnvironmentVariableIsSet("LD_PRELOAD"))
{
    QByteArray preload(VERRANO_SOUND_CHECK);
    if (!old_.isEmpty())
        preload += ' ' + old_;
    qputenv("LD_PRELOAD", preload);
}

SoundServerCheck::~SoundServerCheck()
{
    // An empty old_ could mean a variable that was empty or one that was not set; had_ tells the
    // two apart.
    if (had_)
        qputenv("LD_PRELOAD", old_);
    else
        qunsetenv("LD_PRELOAD");
}

// Asks the style where the text would go and shortens it to that width: it fits exactly when the
// shortening changes nothing. The margin comes off both sides, so a rectangle 100 wide with a
// margin of 3 leaves 94.
bool CellShowsWhole(const QTableView& view, int row, int col, const QString& text, const QFont& font)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(view.model()->index(row, col));
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    const QRect textRect = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width() - 2 * margin) == text;
}

DefaultSignalAction::DefaultSignalAction(int signal) : signal_(signal)
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    // before_ receives the whole old action, with its mask and flags, so the destructor can
    // restore it exactly.
    sigaction(signal_, &byDefault, &before_);
}

DefaultSignalAction::~DefaultSignalAction() { sigaction(signal_, &before_, nullptr); }
