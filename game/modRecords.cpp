#include "game/modRecords.h"

#include "platform/RecordFile.h"
#include "platform/RecordIO.h"

#include <algorithm>
#include <cmath>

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

QString TrimmedName(const PlayerRecord& r)
{
    QString name = r.Name;
    name.replace(QChar(0), QLatin1Char(' '));
    return name.trimmed();
}

void GetGameRecord(int32_t recNo) { gGameRecord = GameRecord::FromBytes(Channel(kBackupChannel).Get(recNo)); }
void PutGameRecord(int32_t recNo) { Channel(kBackupChannel).Put(recNo, gGameRecord.ToBytes()); }
void GetPlayerRecord(int32_t recNo) { gPlayerRecord = PlayerRecord::FromBytes(Channel(kPlayersChannel).Get(recNo)); }
void PutPlayerRecord(int32_t recNo) { Channel(kPlayersChannel).Put(recNo, gPlayerRecord.ToBytes()); }
void GetRoundsRecord(int32_t recNo) { gRoundsRecord = RoundsRecord::FromBytes(Channel(kRoundsChannel).Get(recNo)); }
void PutRoundsRecord(int32_t recNo) { Channel(kRoundsChannel).Put(recNo, gRoundsRecord.ToBytes()); }

namespace {

bool Outside(int v, int low, int high) { return v < low || v > high; }

int ValueOf(int card) { return card % 13 == 0 ? 13 : card % 13; }

int CardsIn(const int (&hand)[5])
{
    int cards = 0;
    for (int s = 1; s <= 4; ++s)
        cards += hand[s] != 0 ? 1 : 0;
    return cards;
}

// Where each card lies; a card found twice names the second place.
class CardCount {
public:
    bool Add(int card)
    {
        if (Outside(card, 1, 52) || seen_[card])
            return false;
        seen_[card] = true;
        return true;
    }
    int Total() const { return static_cast<int>(std::count(std::begin(seen_), std::end(seen_), true)); }
    // The lowest card found nowhere; 0 when every card lies somewhere.
    int FirstMissing() const
    {
        for (int card = 1; card <= 52; ++card)
            if (!seen_[card])
                return card;
        return 0;
    }

private:
    bool seen_[53] = {};
};

QString Twice(int card) { return QStringLiteral("card %1 in two places").arg(card); }

// The table: an empty position holds nothing; a plain card is one card of its
// own value; a build holds cards of 10 or less that make up its value (a
// multiple build a multiple of it) and has at most one owner.
QString TableProblem(const GameRecord& g, CardCount& cards)
{
    for (int t = 1; t <= 12; ++t) {
        const int value = g.Centre[t][0];
        const int count = g.PileCount[t];
        const int kind = g.BuildKind[t];
        if (value == 0) {
            if (count != 0 || kind != 0)
                return QStringLiteral("cards or a build at an empty table position (%1)").arg(t);
            continue;
        }
        if (Outside(count, 1, 10))
            return QStringLiteral("an impossible number of cards in a pile (%1)").arg(count);
        if (Outside(kind, 0, 2))
            return QStringLiteral("an impossible kind of pile (%1)").arg(kind);
        int sum = 0;
        for (int k = 1; k <= count; ++k) {
            const int card = g.Centre[t][k];
            if (Outside(card, 1, 52))
                return QStringLiteral("an impossible card on the table (%1)").arg(card);
            if (!cards.Add(card))
                return Twice(card);
            sum += ValueOf(card);
        }
        if (kind == 0) {
            if (count != 1 || value != ValueOf(g.Centre[t][1]))
                return QStringLiteral("a table card whose value is not its own (%1)").arg(value);
            continue;
        }
        bool faceCard = false;
        for (int k = 1; k <= count; ++k)
            faceCard = faceCard || ValueOf(g.Centre[t][k]) > 10;
        if (Outside(value, 1, 10) || count < 2 || faceCard || sum % value != 0 || (kind == 1) != (sum == value))
            return QStringLiteral("a build whose cards do not make its value (%1)").arg(value);
    }
    for (int p = 1; p <= 2; ++p) {
        const int owned = g.Hands[p][0];
        if (owned == 0)
            continue;
        if (Outside(owned, 1, 12) || g.Centre[owned][0] == 0 || g.BuildKind[owned] == 0)
            return QStringLiteral("a player owning a build that is not on the table");
        if (g.Hands[3 - p][0] == owned)
            return QStringLiteral("a build owned by both players");
    }
    return QString();
}

// While a round runs (someone is to move) the hands are those the deal and
// the plays so far leave: at play n the first player holds 5 - n cards when it
// is to move and 4 - n after its play, the other player 5 - n. The player to
// move may hold one card fewer when a card may be in play: the card it had put
// in play when the game was stored is not part of the record.
QString DealProblem(const GameRecord& g, bool cardInPlay)
{
    const int first = g.FirstPlayer;
    const int second = 3 - first;
    if (first == 0)
        return QStringLiteral("a round under way without a first player");
    if (Outside(g.PlayNumber, 1, 4))
        return QStringLiteral("an impossible play number (%1)").arg(g.PlayNumber);
    int expected[3] = {};
    expected[second] = 5 - g.PlayNumber;
    expected[first] = g.Turn == first ? 5 - g.PlayNumber : 4 - g.PlayNumber;
    for (int p = 1; p <= 2; ++p) {
        const int held = CardsIn(g.Hands[p]);
        if (held != expected[p] && !(cardInPlay && p == g.Turn && held == expected[p] - 1))
            return QStringLiteral("hands that do not agree with the deal");
    }
    return QString();
}

// The check of a game record; with everyCard, each of the 52 cards must lie
// in exactly one place (no card is in play).
QString RecordProblem(const GameRecord& g, bool everyCard)
{
    if (Outside(g.Turn, 0, 2))
        return QStringLiteral("an impossible turn (%1)").arg(g.Turn);
    if (Outside(g.FirstPlayer, 0, 2) || Outside(g.LastCapturer, 0, 2))
        return QStringLiteral("an impossible player number");
    if (Outside(g.PlayNumber, 0, 5))
        return QStringLiteral("an impossible play number (%1)").arg(g.PlayNumber);
    if (Outside(g.GameOver, -1, 0))
        return QStringLiteral("an impossible game state (%1)").arg(g.GameOver);
    if (g.GamePoints < 0 || g.RoundsPlayed < 0)
        return QStringLiteral("an impossible game target or number of rounds");
    if (!std::isfinite(g.Elapsed) || g.Elapsed < 0.0 || g.Elapsed >= 1.0)
        return QStringLiteral("a game clock that is no time of day");

    CardCount cards;
    // The stock: each deal takes eight cards (the first twelve), so a stock
    // always holds a multiple of eight, from its bottom place up.
    if (Outside(g.StockCount, 0, 40) || g.StockCount % 8 != 0)
        return QStringLiteral("a stock of %1 cards, which no deal leaves").arg(g.StockCount);
    for (int i = 1; i <= 52; ++i) {
        const int card = g.Deck[0][i];
        if (Outside(g.Deck[1][i], 0, 52) || (i <= g.StockCount) != (card != 0))
            return QStringLiteral("a stock that does not hold its %1 cards").arg(g.StockCount);
        if (card != 0 && !cards.Add(card))
            return Twice(card);
    }

    // Only players 1 and 2 hold or capture cards.
    for (int p : {0, 3, 4})
        for (int s = 0; s <= 4; ++s)
            if (g.Hands[p][s] != 0)
                return QStringLiteral("cards of a player who is not playing");
    for (int p = 0; p <= 4; ++p) {
        const int count = g.CapturedCount[p];
        const int most = p == 1 || p == 2 ? 52 : 0;
        if (Outside(count, 0, most))
            return QStringLiteral("an impossible number of captured cards (%1)").arg(count);
        for (int i = 1; i <= 52; ++i) {
            const int card = g.Captured[p][i];
            if ((i <= count) != (card != 0))
                return QStringLiteral("a captured pile that does not hold its %1 cards").arg(count);
            if (card != 0 && !cards.Add(card))
                return Twice(card);
        }
    }
    for (int p = 1; p <= 2; ++p) {
        for (int s = 1; s <= 4; ++s) {
            const int card = g.Hands[p][s];
            if (card != 0 && !cards.Add(card))
                return Outside(card, 1, 52) ? QStringLiteral("an impossible card in a hand (%1)").arg(card)
                                            : Twice(card);
        }
    }
    const QString table = TableProblem(g, cards);
    if (!table.isEmpty())
        return table;
    if (everyCard && cards.Total() != 52)
        return QStringLiteral("only %1 of the 52 cards (card %2 is missing)").arg(cards.Total()).arg(cards.FirstMissing());

    // A record never written holds no cards and no number of players; any
    // other game is one of two players.
    if (g.PlayerCount != 2 && !(g.PlayerCount == 0 && cards.Total() == 0))
        return QStringLiteral("an impossible number of players (%1)").arg(g.PlayerCount);
    if (g.Turn != 0)
        return DealProblem(g, !everyCard);
    return QString();
}

} // namespace

QString GameRecordProblem(const GameRecord& g) { return RecordProblem(g, false); }

QString WholeGameRecordProblem(const GameRecord& g) { return RecordProblem(g, true); }
