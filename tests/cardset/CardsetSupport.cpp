/*
 * Runs the registration tool as a child process and, on top of that, prepares each card test: the
 * staged library is registered in the home set up by the base fixture, which must come before the
 * object can be created by its class identifier.
 */
#include "CardsetSupport.h"

#include <QProcess>

QString StagedLibrary() { return QStringLiteral(VERRANO_STAGE_DIR "/libtrelkin.so"); }

ToolRun RunRegsvr(const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-regsvr"), arguments);
    ToolRun run;
    // A failed start, a timeout or a crash leaves exitCode at -1 and the output empty.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

void CardsTest::SetUp()
{
    HomeTest::SetUp();
    const ToolRun run = RunRegsvr({StagedLibrary()});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    cards_ = ComPtr<_clsCards>(CreateObject(CLSID_clsCards, IID__clsCards));
    ASSERT_TRUE(cards_);
}
