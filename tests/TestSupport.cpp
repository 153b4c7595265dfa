#include "tests/TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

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
    EXPECT_EQ(DialogScript::Pending(), 0) << "scripted dialog answers were left unused";
    DialogScript::ClearAnswers();
    EXPECT_EQ(ModalScript::Pending(), 0) << "scripted modal-window actions were left unused";
    ModalScript::ClearActions();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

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
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

FileOnDisk OnDisk(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_blocks) * 512};
}
