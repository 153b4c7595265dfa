/*
 * Prepares the home folder a benchmark runs in. UseHome must come first: InstallWithPlayer finds
 * the data folder through XDG_DATA_HOME, and the installer it starts inherits the same
 * environment.
 */
#include "tests/bench/BenchHome.h"

#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "platform/RecordFile.h"

#include <QProcess>

void UseHome(const QString& root)
{
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
}

bool InstallWithPlayer(const QString& name, bool introMusic)
{
    QProcess installer;
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), {});
    // Also false when the installer could not be started or runs longer than 30 seconds.
    if (!installer.waitForFinished(30000) || installer.exitCode() != 0)
        return false;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Brindlow/Verrano/Data/");
    constexpr int kPlayer = 1;
    RecordFile players;
    players.Open(data + QStringLiteral("players.sav"), PlayerRecord::kLength);
    // Starts from the template record, so fields not set below keep its values.
    PlayerRecord player = PlayerRecord::FromBytes(players.Get(kTemplateRecord));
    player.Name = name;
    if (!introMusic)
        player.NoIntroMusic = -1;
    players.Put(kPlayer, player.ToBytes());
    PlayerRecord app = PlayerRecord::FromBytes(players.Get(kAppRecord));
    // In the kAppRecord record, Speed holds the current player's number, here 1.
    app.Speed = kPlayer;
    players.Put(kAppRecord, app.ToBytes());
    // The player's current game, an empty one.
    RecordFile backup;
    backup.Open(data + QStringLiteral("backup.sav"), GameRecord::kLength);
    // Works on the global gGameRecord, so a game held there is lost.
    ClearGameRecord();
    backup.Put(CurrentGameRecord(kPlayer), gGameRecord.ToBytes());
    return true;
}
