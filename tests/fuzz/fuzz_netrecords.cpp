// Fuzz target of the online opponents' files: each input is a player's
// opponents file ("Net/<player>.net") and an opponent's round history
// ("Net/<opponent>.rnd"): the first two bytes give the length of the first,
// the rest is the second.
// The files are loaded as loading a player loads them, the host meets an
// opponent (the resume offer answered Yes or No as the input's last byte
// says, which brings the round history back), a round and a game are
// recorded, the connection is lost, and the scores window's Internet tab lists
// the opponents and shows each match.

#include "game/modGlobals.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/NestedLoop.h"
#include "platform/RecordFile.h"
#include "platform/Wait.h"
#include "shell/frmScores.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

QString gHome;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home;
    gHome = home.path();
    qputenv("HOME", gHome.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (gHome + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", gHome.toLocal8Bit());
    new QApplication(*argc, *argv);
    SetTimeScale(0);
    DialogScript::Enable([](const ShownDialog&) {});
    gUserPath = gHome + QStringLiteral("/User/");
    QDir().mkpath(gUserPath + QStringLiteral("Net"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QByteArray body = input.mid(2);
    const int split = size >= 2 ? std::min<int>((data[0] | data[1] << 8) % 4096, body.size()) : 0;
    const QByteArray net = body.left(split);
    const QByteArray rnd = body.mid(split);
    const bool resume = size > 0 && (data[size - 1] & 1) != 0;

    gPlayerName = QStringLiteral("Fuzz");
    gOpponentName = QStringLiteral("Rival");
    gOpponentAvatar.clear();
    gResumeText.clear();
    gNetRecordNo = 0;
    gNetRole = kNetHost;
    gNetGame = kNetJoined;
    gPlayerNo = 0;
    CloseChannel(kNetChannel);
    WriteFile(gUserPath + QStringLiteral("Net/Fuzz.net"), net);
    WriteFile(gUserPath + QStringLiteral("Net/Rival.rnd"), rnd);

    DialogScript::ClearAnswers();
    DialogScript::AnswerButton(resume ? vbYes : vbNo);
    OpenPlayerNetFile();
    OpenNetOpponent();
    // Whatever a resume took from the files, the scores window shows (the
    // window stays open from one input to the next, as a player leaves it open).
    frmScores->SSTab1_Click();
    for (int i = 0; i < frmScores->cboNetPlayers->count() && i < 8; ++i) {
        frmScores->cboNetPlayers->setCurrentIndex(i);
        frmScores->cboNetPlayers_Click();
    }
    SaveNetMatchState();
    RecordNetGameResult(resume);
    gTurn = 0;
    gGameOver = 0;
    NetConnectionLost();
    LoadNetRoundHistory();

    CloseChannel(kNetChannel);
    gNetFileOpen = 0;
    DialogScript::ClearLog();
    DialogScript::ClearAnswers();
    DeleteReleasedObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
