// verrano-bench-home: makes the user folder that verrano-install laid down
// (in $XDG_DATA_HOME) the home of one player, "Bench", who is the current
// player, the way the program itself stores a new player: the new player's
// template with the name, a fresh game and a fresh round history. Run once
// after verrano-install; the start-up benchmark starts the program in it.

#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = GetAppDataFolder();
    gDataPath = base + QStringLiteral("/Data/");
    try {
        OpenChannel(kBackupChannel, gDataPath + QStringLiteral("backup.sav"), GameRecord::kLength);
        OpenChannel(kPlayersChannel, gDataPath + QStringLiteral("players.sav"), PlayerRecord::kLength);
        OpenChannel(kRoundsChannel, gDataPath + QStringLiteral("rounds.sav"), RoundsRecord::kLength);
        ClearRoundHistory(1, 10);

        constexpr int kPlayer = 1;
        GetPlayerRecord(kTemplateRecord);
        gPlayerRecord.MoveSteps = MoveStepsForMhz(ReadCpuMhz(0));
        gPlayerRecord.Name = QStringLiteral("Bench").leftJustified(20, QLatin1Char(' '));
        for (int slot = 0; slot <= 2; ++slot)
            ResetPlayerStats(slot);
        PutPlayerRecord(kPlayer);
        ClearGameRecord();
        PutGameRecord(kPlayer + 40);

        GetPlayerRecord(kAppRecord);
        gPlayerRecord.Speed = kPlayer;
        PutPlayerRecord(kAppRecord);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "verrano-bench-home: %s\n", qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
