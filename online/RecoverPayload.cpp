#include "online/RecoverPayload.h"

#include "game/modGlobals.h"
#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "game/modUtil.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// One of the two players as the receiver counts them: the sender's player 1
// is the receiver's player 2.
int Mirrored(int player) { return player == 1 ? 2 : 1; }

constexpr int kMax16 = std::numeric_limits<int16_t>::max();

// The payload's values in the order they travel, each with the range a
// received one must lie in. Io is the Writer, which sends each value, or the
// Reader, which reads each into its place with the players mirrored; a count
// is what the values that follow it are counted by.
template <class Io, class State>
void Travel(Io& io, State& s)
{
    io.Player(s.Turn, "turn");
    io.Value(s.PlayerCount, 2, 2, "player count");
    io.Player(s.FirstPlayer, "first player");
    io.Player(s.LastCapturer, "last capturer");
    io.Value(s.PlayNumber, 0, 5, "play number");
    io.Value(s.RoundsPlayed, 0, kMax16, "rounds played");
    io.Value(s.GamePoints, 21, kMax16, "game points");
    for (int pl : Io::kPlayers) {
        io.Value(s.GameScore[pl], 0, kMax16, "game score");
        io.Value(s.RoundTable[0][pl], 0, kMax16, "rounds won");
        for (int c = 0; c <= 6; ++c)
            io.Value(s.RoundTable[pl][c], 0, kMax16, "round points");
    }
    for (int pl : Io::kPlayers) {
        io.Value(s.Hands[pl][0], 0, 12, "build position");
        for (int slot = 1; slot <= 4; ++slot)
            io.Value(s.Hands[pl][slot], 0, 52, "hand card");
    }
    const int stock = io.Count(s.StockCount, 52, "stock count");
    for (int i = 1; i <= stock; ++i)
        io.Value(s.Deck[0][i], 1, 52, "stock card");
    for (int pl : Io::kPlayers) {
        const int captured = io.Count(s.CapturedCount[pl], 52, "captured count");
        for (int i = 1; i <= captured; ++i)
            io.Value(s.Captured[pl][i], 1, 52, "captured card");
    }
    for (int t = 1; t <= 12; ++t) {
        const int cards = io.Count(s.PileCount[t], 10, "pile count");
        io.Value(s.BuildKind[t], 0, 2, "pile kind");
        if (cards == 0)
            continue;
        io.Value(s.Centre[t][0], 1, 13, "pile value");
        for (int k = 1; k <= cards; ++k)
            io.Value(s.Centre[t][k], 1, 52, "table card");
    }
}

class Writer {
public:
    static constexpr int kPlayers[] = {1, 2};

    void Value(int value, int, int, const char*)
    {
        text_ += Str(value);
        text_ += QLatin1Char('#');
    }
    void Player(int player, const char* what) { Value(player, 0, 2, what); }
    // A count is sent within its range, so that no more values follow it than its array holds.
    int Count(int count, int most, const char* what)
    {
        const int sent = std::clamp(count, 0, most);
        Value(sent, 0, most, what);
        return sent;
    }

    QString Text() const { return text_; }

private:
    QString text_;
};

// Reads the numbers of a payload one by one, each checked against its range.
class Reader {
public:
    static constexpr int kPlayers[] = {2, 1};

    explicit Reader(const QString& text)
    {
        fields_ = text.split(QLatin1Char('#'));
        // Every value is followed by "#": what comes after the last one is blank.
        if (fields_.isEmpty() || !fields_.last().trimmed().isEmpty())
            Fail(QStringLiteral("The game state does not end with its last value."));
        else
            fields_.removeLast();
    }

    // The next value, which must lie within lo..hi; 0 once anything failed.
    void Value(int& value, int lo, int hi, const char* what) { value = Next(lo, hi, what); }
    void Player(int& player, const char* what) { player = Mirrored(Next(0, 2, what)); }
    int Count(int& count, int most, const char* what)
    {
        count = Next(0, most, what);
        return count;
    }

    void Finish()
    {
        if (problem_.isEmpty() && at_ != fields_.size())
            Fail(QStringLiteral("The game state holds more values than a game has."));
    }

    QString Problem() const { return problem_; }

private:
    int Next(int lo, int hi, const char* what)
    {
        if (!problem_.isEmpty())
            return 0;
        if (at_ >= fields_.size()) {
            Fail(QStringLiteral("The game state ends before its %1.").arg(QLatin1String(what)));
            return 0;
        }
        QString field = fields_[at_++];
        field.remove(QLatin1Char(' '));
        bool ok = false;
        const int value = field.toInt(&ok);
        if (!ok || value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
            Fail(QStringLiteral("The game state holds no number for its %1.").arg(QLatin1String(what)));
            return 0;
        }
        if (value < lo || value > hi) {
            Fail(QStringLiteral("The game state's %1 of %2 is out of range.").arg(QLatin1String(what)).arg(value));
            return 0;
        }
        return value;
    }

    void Fail(const QString& problem)
    {
        if (problem_.isEmpty())
            problem_ = problem;
    }

    QStringList fields_;
    int at_ = 0;
    QString problem_;
};

} // namespace

QString RecoverPayloadText(const GameState& p)
{
    Writer w;
    Travel(w, p);
    return w.Text();
}

QString ReadRecoverPayload(const QString& text, RecoverPayload& out)
{
    RecoverPayload p;
    Reader r(text);
    Travel(r, p);
    r.Finish();
    if (!r.Problem().isEmpty())
        return r.Problem();
    // The state must be a whole game this copy could store and play on from.
    GameRecord stored;
    static_cast<GameState&>(stored) = p;
    const QString problem = WholeGameRecordProblem(stored);
    if (!problem.isEmpty())
        return QStringLiteral("The game state holds ") + problem + QStringLiteral(".");
    out = p;
    return QString();
}

void ApplyRecoverPayload(const RecoverPayload& p)
{
    GameState state = p;
    state.GameOver = gGameOver;
    std::copy(std::begin(gDeck[1]), std::end(gDeck[1]), state.Deck[1]);
    for (auto& row : gGameScore)
        row = 0;
    for (auto& row : gRoundHistory)
        std::fill(std::begin(row), std::end(row), 0);
    SetLiveGameState(state);
    gBuildKind[0] = kPlainCard;
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
}
