#include "game/modRecords.h"

#include "game/modPlayer.h"
#include "game/modScore.h"

#include "platform/RecordFile.h"
#include "platform/RecordIO.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <type_traits>

namespace {

// A record's fields are listed once each, in their order on disk, by a
// template over the direction: Put writes each field, Take reads each into
// its place. Two-dimensional arrays go to disk with the first index varying
// fastest.
class Put {
public:
    explicit Put(int length) : w_(length) {}

    void I16(int value) { w_.I16(value); }
    void I32(int32_t value) { w_.I32(value); }
    void Date(double days) { w_.Date(days); }
    void Text(const QString& text, int width) { w_.Text(text, width); }
    void Bytes(const QByteArray& bytes, int width) { w_.Bytes(bytes, width); }
    template <int N>
    void Row(const int (&row)[N])
    {
        for (int v : row)
            w_.I16(v);
    }
    template <int N, int M>
    void Grid(const int (&grid)[N][M])
    {
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < N; ++i)
                w_.I16(grid[i][j]);
    }

    const QByteArray& Data() const { return w_.Data(); }

private:
    RecordWriter w_;
};

class Take {
public:
    explicit Take(const QByteArray& bytes) : r_(bytes) {}

    void I16(int& value) { value = r_.I16(); }
    void I32(int32_t& value) { value = r_.I32(); }
    void Date(double& days) { days = r_.Date(); }
    void Text(QString& text, int width) { text = r_.Text(width); }
    void Bytes(QByteArray& bytes, int width) { bytes = r_.Bytes(width); }
    template <int N>
    void Row(int (&row)[N])
    {
        for (int& v : row)
            v = r_.I16();
    }
    template <int N, int M>
    void Grid(int (&grid)[N][M])
    {
        for (int j = 0; j < M; ++j)
            for (int i = 0; i < N; ++i)
                grid[i][j] = r_.I16();
    }

private:
    RecordReader r_;
};

// Record is the record type, or the same type const when the fields are written.
template <class Record, class Type>
concept RecordOf = std::same_as<std::remove_const_t<Record>, Type>;

template <class Io, RecordOf<GameRecord> Record>
void Fields(Io& io, Record& g)
{
    io.I16(g.Turn);
    io.I16(g.PlayerCount);
    io.I16(g.FirstPlayer);
    io.I16(g.LastCapturer);
    io.I16(g.PlayNumber);
    io.I16(g.GameOver);
    io.I16(g.GamePoints);
    io.Row(g.GameScore);
    io.I16(g.RoundsPlayed);
    io.Grid(g.RoundTable);
    io.Grid(g.Hands);
    io.Grid(g.Deck);
    io.I16(g.StockCount);
    io.Grid(g.Captured);
    io.Row(g.CapturedCount);
    io.Grid(g.Centre);
    io.Row(g.PileCount);
    io.Row(g.BuildKind);
    io.Text(g.Description, 30);
    io.Date(g.Elapsed);
}

template <class Io, RecordOf<PlayerRecord> Record>
void Fields(Io& io, Record& p)
{
    io.Text(p.Name, 20);
    io.I16(p.FontSize);
    io.Text(p.TableBackground, 40);
    io.I16(p.WindowBackground);
    io.I16(p.Speed);
    io.I16(p.MoveSteps);
    io.I16(p.Reserved68);
    io.I16(p.NoIntroMusic);
    io.I16(p.CardSound);
    io.I16(p.FaceStyle);
    io.I16(p.BackStyle);
    io.I32(p.FontColor);
    io.I32(p.MatColor);
    io.Bytes(p.Reserved86, 4);
    io.I16(p.PlaceHolder);
    io.I16(p.Reserved92);
    io.I16(p.MenuStyle);
    io.I16(p.CompactLayout);
    io.Row(p.Extra);
    for (auto& s : p.Stats) {
        io.I16(s.A);
        io.I16(s.B);
        io.I16(s.C);
        io.I16(s.D);
        io.Date(s.Stamp);
    }
}

template <class Io, RecordOf<RoundsRecord> Record>
void Fields(Io& io, Record& rr)
{
    io.Grid(rr.Scores);
}

template <class Record>
QByteArray Encode(const Record& record)
{
    Put io(Record::kLength);
    Fields(io, record);
    return io.Data();
}

template <class Record>
Record Decode(const QByteArray& bytes)
{
    Record record;
    Take io(bytes);
    Fields(io, record);
    return record;
}

} // namespace

QByteArray GameRecord::ToBytes() const { return Encode(*this); }
GameRecord GameRecord::FromBytes(const QByteArray& bytes) { return Decode<GameRecord>(bytes); }
QByteArray PlayerRecord::ToBytes() const { return Encode(*this); }
PlayerRecord PlayerRecord::FromBytes(const QByteArray& bytes) { return Decode<PlayerRecord>(bytes); }
QByteArray RoundsRecord::ToBytes() const { return Encode(*this); }
RoundsRecord RoundsRecord::FromBytes(const QByteArray& bytes) { return Decode<RoundsRecord>(bytes); }

QString TrimmedName(const PlayerRecord& r)
{
    QString name = r.Name;
    name.replace(QChar(0), QLatin1Char(' '));
    return name.trimmed();
}

QByteArray ReadRecord(int channel, int32_t recNo) { return Channel(channel).GetWhole(recNo); }

void GetGameRecord(int32_t recNo) { gGameRecord = GameRecord::FromBytes(ReadRecord(kBackupChannel, recNo)); }
void PutGameRecord(int32_t recNo) { Channel(kBackupChannel).Put(recNo, gGameRecord.ToBytes()); }
void GetPlayerRecord(int32_t recNo) { gPlayerRecord = PlayerRecord::FromBytes(ReadRecord(kPlayersChannel, recNo)); }
void PutPlayerRecord(int32_t recNo) { Channel(kPlayersChannel).Put(recNo, gPlayerRecord.ToBytes()); }
void GetRoundsRecord(int32_t recNo) { gRoundsRecord = RoundsRecord::FromBytes(ReadRecord(kRoundsChannel, recNo)); }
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
    // The description is text typed or made by the game, padded with blanks
    // (a record never written holds zero bytes there).
    QString description = g.Description;
    description.replace(QChar(0), QLatin1Char(' '));
    if (!std::all_of(description.begin(), description.end(), [](QChar c) { return c.isPrint(); }) ||
        IsFillName(description.trimmed()))
        return QStringLiteral("a description that is no text");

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

    // A record never written holds no cards, no number of players and no
    // target; any other game is one of two players, played to the game's own
    // minimum or more.
    const bool neverWritten = g.PlayerCount == 0 && cards.Total() == 0;
    if (g.PlayerCount != 2 && !neverWritten)
        return QStringLiteral("an impossible number of players (%1)").arg(g.PlayerCount);
    if (g.GamePoints < kMinimumGamePoints && !(neverWritten && g.GamePoints == 0))
        return QStringLiteral("a game target of %1 points, fewer than %2").arg(g.GamePoints).arg(kMinimumGamePoints);
    if (g.Turn != 0)
        return DealProblem(g, !everyCard);
    return QString();
}

} // namespace

QString GameRecordProblem(const GameRecord& g)
{
    for (const QString& problem : {StandingProblem(g), StandingTallyProblem(g), RecordProblem(g, false)})
        if (!problem.isEmpty())
            return problem;
    return QString();
}

QString WholeGameRecordProblem(const GameRecord& g) { return RecordProblem(g, true); }

QString StandingProblem(const GameRecord& g)
{
    if (g.GamePoints != 0 && g.GamePoints < kMinimumGamePoints)
        return QStringLiteral("an impossible game target (%1)").arg(g.GamePoints);
    for (int p = 1; p <= 2; ++p)
        if (g.GameScore[p] < 0)
            return QStringLiteral("an impossible score (%1)").arg(g.GameScore[p]);
    // The rounds played bound the scores only when they can be a game's
    // themselves; otherwise they are put right from the scores.
    if (g.RoundsPlayed >= 0)
        for (int p = 1; p <= 2; ++p)
            if (g.GameScore[p] > int64_t{kMostRoundPoints} * g.RoundsPlayed)
                return QStringLiteral("an impossible score (%1 after %2 rounds)")
                    .arg(g.GameScore[p])
                    .arg(g.RoundsPlayed);
    return QString();
}

QString StandingTallyProblem(const GameRecord& g)
{
    if (g.RoundsPlayed < 0)
        return QStringLiteral("an impossible number of rounds (%1)").arg(g.RoundsPlayed);
    for (int p = 0; p <= 4; ++p)
        for (int c = 0; c <= 6; ++c)
            if (IsStandingTally(p, c) && g.RoundTable[p][c] < 0)
                return QStringLiteral("an impossible round tally (%1)").arg(g.RoundTable[p][c]);
    // Each round played is won by one player or tied; the count of rounds
    // stops at its greatest, the rounds won go on.
    const int64_t won = int64_t{g.RoundTable[0][1]} + g.RoundTable[0][2];
    if (won > g.RoundsPlayed && g.RoundsPlayed < kMaxCount)
        return QStringLiteral("%1 rounds won in %2 rounds played").arg(won).arg(g.RoundsPlayed);
    for (int p = 0; p <= 4; ++p) {
        bool other = !IsScoringPlayer(p) && g.GameScore[p] != 0;
        for (int c = 0; c <= 6; ++c)
            other = other || (!IsStandingTally(p, c) && g.RoundTable[p][c] != 0);
        if (other)
            return QStringLiteral("figures of a player who is not playing");
    }
    return QString();
}

bool IsBlankRecord(const QByteArray& record)
{
    return std::all_of(record.begin(), record.end(), [](char b) { return b == '\0'; });
}

bool HoldsNoGame(const GameRecord& g)
{
    if (g.Turn != 0 || g.StockCount != 0)
        return false;
    const auto empty = [](const auto& cards) {
        return std::all_of(std::begin(cards), std::end(cards), [](int card) { return card == 0; });
    };
    for (int p = 0; p <= 4; ++p)
        if (!empty(g.Hands[p]) || !empty(g.Captured[p]))
            return false;
    for (const auto& row : g.Deck)
        if (!empty(row))
            return false;
    for (const auto& pile : g.Centre)
        if (!empty(pile))
            return false;
    return true;
}
