#include "game/modRecords.h"

#include "platform/RecordFile.h"
#include "platform/RecordIO.h"

namespace {

// Two-dimensional arrays go to disk with the first index varying fastest.
template <int N, int M>
void WriteGrid(RecordWriter& w, const int (&grid)[N][M])
{
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < N; ++i)
            w.I16(grid[i][j]);
}

template <int N, int M>
void ReadGrid(RecordReader& r, int (&grid)[N][M])
{
    for (int j = 0; j < M; ++j)
        for (int i = 0; i < N; ++i)
            grid[i][j] = r.I16();
}

template <int N>
void WriteRow(RecordWriter& w, const int (&row)[N])
{
    for (int v : row)
        w.I16(v);
}

template <int N>
void ReadRow(RecordReader& r, int (&row)[N])
{
    for (int& v : row)
        v = r.I16();
}

} // namespace

QByteArray GameRecord::ToBytes() const
{
    RecordWriter w(kLength);
    w.I16(Turn);
    w.I16(PlayerCount);
    w.I16(FirstPlayer);
    w.I16(LastCapturer);
    w.I16(PlayNumber);
    w.I16(GameOver);
    w.I16(GamePoints);
    WriteRow(w, GameScore);
    w.I16(RoundsPlayed);
    WriteGrid(w, RoundTable);
    WriteGrid(w, Hands);
    WriteGrid(w, Deck);
    w.I16(StockCount);
    WriteGrid(w, Captured);
    WriteRow(w, CapturedCount);
    WriteGrid(w, Centre);
    WriteRow(w, PileCount);
    WriteRow(w, BuildKind);
    w.Text(Description, 30);
    w.Date(Elapsed);
    return w.Data();
}

GameRecord GameRecord::FromBytes(const QByteArray& bytes)
{
    GameRecord g;
    RecordReader r(bytes);
    g.Turn = r.I16();
    g.PlayerCount = r.I16();
    g.FirstPlayer = r.I16();
    g.LastCapturer = r.I16();
    g.PlayNumber = r.I16();
    g.GameOver = r.I16();
    g.GamePoints = r.I16();
    ReadRow(r, g.GameScore);
    g.RoundsPlayed = r.I16();
    ReadGrid(r, g.RoundTable);
    ReadGrid(r, g.Hands);
    ReadGrid(r, g.Deck);
    g.StockCount = r.I16();
    ReadGrid(r, g.Captured);
    ReadRow(r, g.CapturedCount);
    ReadGrid(r, g.Centre);
    ReadRow(r, g.PileCount);
    ReadRow(r, g.BuildKind);
    g.Description = r.Text(30);
    g.Elapsed = r.Date();
    return g;
}

QByteArray PlayerRecord::ToBytes() const
{
    RecordWriter w(kLength);
    w.Text(Name, 20);
    w.I16(FontSize);
    w.Text(TableBackground, 40);
    w.I16(WindowBackground);
    w.I16(Speed);
    w.I16(MoveSteps);
    w.I16(Reserved68);
    w.I16(NoIntroMusic);
    w.I16(CardSound);
    w.I16(FaceStyle);
    w.I16(BackStyle);
    w.I32(FontColor);
    w.I32(MatColor);
    w.Bytes(Reserved86, 4);
    w.I16(PlaceHolder);
    w.I16(Reserved92);
    w.I16(MenuStyle);
    w.I16(CompactLayout);
    WriteRow(w, Extra);
    for (const PlayerStats& s : Stats) {
        w.I16(s.A);
        w.I16(s.B);
        w.I16(s.C);
        w.I16(s.D);
        w.Date(s.Stamp);
    }
    return w.Data();
}

PlayerRecord PlayerRecord::FromBytes(const QByteArray& bytes)
{
    PlayerRecord p;
    RecordReader r(bytes);
    p.Name = r.Text(20);
    p.FontSize = r.I16();
    p.TableBackground = r.Text(40);
    p.WindowBackground = r.I16();
    p.Speed = r.I16();
    p.MoveSteps = r.I16();
    p.Reserved68 = r.I16();
    p.NoIntroMusic = r.I16();
    p.CardSound = r.I16();
    p.FaceStyle = r.I16();
    p.BackStyle = r.I16();
    p.FontColor = r.I32();
    p.MatColor = r.I32();
    p.Reserved86 = r.Bytes(4);
    p.PlaceHolder = r.I16();
    p.Reserved92 = r.I16();
    p.MenuStyle = r.I16();
    p.CompactLayout = r.I16();
    ReadRow(r, p.Extra);
    for (PlayerStats& s : p.Stats) {
        s.A = r.I16();
        s.B = r.I16();
        s.C = r.I16();
        s.D = r.I16();
        s.Stamp = r.Date();
    }
    return p;
}

QByteArray RoundsRecord::ToBytes() const
{
    RecordWriter w(kLength);
    WriteGrid(w, Scores);
    return w.Data();
}

RoundsRecord RoundsRecord::FromBytes(const QByteArray& bytes)
{
    RoundsRecord rr;
    RecordReader r(bytes);
    ReadGrid(r, rr.Scores);
    return rr;
}

void GetGameRecord(int32_t recNo) { gGameRecord = GameRecord::FromBytes(Channel(kBackupChannel).Get(recNo)); }
void PutGameRecord(int32_t recNo) { Channel(kBackupChannel).Put(recNo, gGameRecord.ToBytes()); }
void GetPlayerRecord(int32_t recNo) { gPlayerRecord = PlayerRecord::FromBytes(Channel(kPlayersChannel).Get(recNo)); }
void PutPlayerRecord(int32_t recNo) { Channel(kPlayersChannel).Put(recNo, gPlayerRecord.ToBytes()); }
void GetRoundsRecord(int32_t recNo) { gRoundsRecord = RoundsRecord::FromBytes(Channel(kRoundsChannel).Get(recNo)); }
void PutRoundsRecord(int32_t recNo) { Channel(kRoundsChannel).Put(recNo, gRoundsRecord.ToBytes()); }

QString GameRecordProblem(const GameRecord& g)
{
    const auto outside = [](int v, int low, int high) { return v < low || v > high; };
    if (outside(g.Turn, 0, 2))
        return QStringLiteral("whose turn it is (%1)").arg(g.Turn);
    if (outside(g.FirstPlayer, 0, 2) || outside(g.LastCapturer, 0, 2))
        return QStringLiteral("a player number");
    if (outside(g.PlayNumber, 0, 4))
        return QStringLiteral("the play number (%1)").arg(g.PlayNumber);
    if (outside(g.GameOver, -1, 0))
        return QStringLiteral("whether a game is running");
    if (g.GamePoints < 0 || g.RoundsPlayed < 0)
        return QStringLiteral("the game's target or rounds");
    if (outside(g.StockCount, 0, 52))
        return QStringLiteral("the number of cards in the stock (%1)").arg(g.StockCount);
    for (int p = 0; p <= 4; ++p) {
        if (outside(g.CapturedCount[p], 0, 52))
            return QStringLiteral("the number of captured cards (%1)").arg(g.CapturedCount[p]);
        if (outside(g.Hands[p][0], 0, 12))
            return QStringLiteral("the position of a build");
        for (int s = 1; s <= 4; ++s)
            if (outside(g.Hands[p][s], 0, 52))
                return QStringLiteral("a card in a hand (%1)").arg(g.Hands[p][s]);
        for (int i = 0; i <= 52; ++i)
            if (outside(g.Captured[p][i], 0, 52))
                return QStringLiteral("a captured card (%1)").arg(g.Captured[p][i]);
    }
    for (int r = 0; r <= 1; ++r)
        for (int i = 0; i <= 52; ++i)
            if (outside(g.Deck[r][i], 0, 52))
                return QStringLiteral("a card in the stock (%1)").arg(g.Deck[r][i]);
    for (int t = 0; t <= 12; ++t) {
        if (outside(g.PileCount[t], 0, 10))
            return QStringLiteral("the number of cards in a pile (%1)").arg(g.PileCount[t]);
        if (outside(g.BuildKind[t], 0, 2))
            return QStringLiteral("the kind of a pile (%1)").arg(g.BuildKind[t]);
        if (outside(g.Centre[t][0], 0, 13))
            return QStringLiteral("the value of a pile (%1)").arg(g.Centre[t][0]);
        for (int k = 1; k <= 10; ++k)
            if (outside(g.Centre[t][k], 0, 52))
                return QStringLiteral("a card on the table (%1)").arg(g.Centre[t][k]);
    }
    return QString();
}
