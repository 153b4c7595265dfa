/*
 * Carries a whole two-player game from one copy to the other as a list of numbers, each followed
 * by "#". The sending side collects the globals with RecoverPayloadFromGame and writes them with
 * RecoverPayloadText; the receiving side reads the text with ReadRecoverPayload and, if that
 * reports no problem, installs it with ApplyRecoverPayload. The list names no fields, so writer
 * and reader must keep exactly the same order of values. The players are swapped on reading only.
 * ApplyRecoverPayload tests nothing itself and depends on the checks made while reading.
 */
#include "online/RecoverPayload.h"

#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modUtil.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// One of the two players as the receiver counts them: the sender's player 1
// is the receiver's player 2.
int Mirrored(int player) { return player == 1 ? 2 : 1; }

class Writer {
public:
    void Add(int value)
    {
        text_ += Str(value);
        // The last value gets its "#" too, which lets Reader notice a text that was cut off within
        // a number.
        text_ += QLatin1Char('#');
    }
    QString Text() const { return text_; }

private:
    QString text_;
};

// Reads the numbers of a payload one by one, each checked against its range.
class Reader {
public:
    explicit Reader(const QString& text)
    {
        // "1#2#" splits into "1", "2" and an empty rest, which is removed below. An empty text
        // leaves no fields at all, and the first Next reports that.
        fields_ = text.split(QLatin1Char('#'));
        // Every value is followed by "#": what comes after the last one is blank.
        if (fields_.isEmpty() || !fields_.last().trimmed().isEmpty())
            Fail(QStringLiteral("The game state does not end with its last value."));
        else
            fields_.removeLast();
    }

    // The next value, which must lie within lo..hi.
    int Next(int lo, int hi, const char* what)
    {
        // Once a problem is noted, each further call returns 0. ReadRecoverPayload can therefore
        // run to its end without testing every value: a count that comes back as 0 simply skips
        // its loop.
        if (!problem_.isEmpty())
            return 0;
        if (at_ >= fields_.size()) {
            Fail(QStringLiteral("The game state ends before its %1.").arg(QLatin1String(what)));
            return 0;
        }
        QString field = fields_[at_++];
        // Blanks are removed wherever they stand; other stray characters make the conversion fail,
        // so "12a" is refused and not read as 12.
        field.remove(QLatin1Char(' '));
        bool ok = false;
        const int value = field.toInt(&ok);
        if (!ok || value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
            Fail(QStringLiteral("The game state holds no number for its %1.").arg(QLatin1String(what)));
            return 0;
        }
        // For counts this range is also what keeps the caller's loops within the arrays, as the
        // result serves as their upper limit.
        if (value < lo || value > hi) {
            Fail(QStringLiteral("The game state's %1 of %2 is out of range.").arg(QLatin1String(what)).arg(value));
            return 0;
        }
        return value;
    }

    void Finish()
    {
        // Catches a list that goes on after the last pile, which the range checks of single values
        // cannot see.
        if (problem_.isEmpty() && at_ != fields_.size())
            Fail(QStringLiteral("The game state holds more values than a game has."));
    }

    QString Problem() const { return problem_; }

private:
    void Fail(const QString& problem)
    {
        // The first problem is kept, since later ones may merely follow from it.
        if (problem_.isEmpty())
            problem_ = problem;
    }

    QStringList fields_;
    int at_ = 0;
    QString problem_;
};

constexpr int kMax16 = std::numeric_limits<int16_t>::max();

// The received state as this copy would store it, for the check every game
// record passes before play goes on from it.
GameRecord RecordOf(const RecoverPayload& p)
{
    GameRecord g;
    g.Turn = p.Turn;
    g.PlayerCount = p.PlayerCount;
    g.FirstPlayer = p.FirstPlayer;
    g.LastCapturer = p.LastCapturer;
    g.PlayNumber = p.PlayNumber;
    g.GameOver = 0;
    g.GamePoints = p.GamePoints;
    g.RoundsPlayed = p.RoundsPlayed;
    for (int pl = 1; pl <= 2; ++pl) {
        g.GameScore[pl] = p.GameScore[pl];
        // Row 0 of the round table holds the rounds won by each player; rows 1 and 2 hold that
        // player's round points.
        g.RoundTable[0][pl] = p.RoundsWon[pl];
        std::copy(std::begin(p.RoundPoints[pl]), std::end(p.RoundPoints[pl]), g.RoundTable[pl]);
        std::copy(std::begin(p.Hands[pl]), std::end(p.Hands[pl]), g.Hands[pl]);
        g.CapturedCount[pl] = p.CapturedCount[pl];
        // Only the counted cards are copied, from place 1 on. The counts serve directly as
        // lengths, so this function may run only on a payload whose ranges have been checked.
        std::copy(p.Captured[pl] + 1, p.Captured[pl] + 1 + p.CapturedCount[pl], g.Captured[pl] + 1);
    }
    g.StockCount = p.StockCount;
    std::copy(p.Deck + 1, p.Deck + 1 + p.StockCount, g.Deck[0] + 1);
    for (int t = 1; t <= 12; ++t) {
        g.PileCount[t] = p.PileCount[t];
        g.BuildKind[t] = p.BuildKind[t];
        // Place 0 of a pile is its value and the cards follow, so a pile of 3 cards copies 4
        // numbers.
        if (p.PileCount[t] != 0)
            std::copy(p.Center[t], p.Center[t] + 1 + p.PileCount[t], g.Centre[t]);
    }
    return g;
}

} // namespace

QString RecoverPayloadText(const RecoverPayload& p)
{
    // 62 values are written in any case: 7 general ones, 9 of scores and 5 of hand for each
    // player, the stock count, two captured counts, and count and kind of 12 piles. The cards come
    // on top: 52 in the stock with nothing captured and an empty table make 114.
    Writer w;
    w.Add(p.Turn);
    w.Add(p.PlayerCount);
    w.Add(p.FirstPlayer);
    w.Add(p.LastCapturer);
    w.Add(p.PlayNumber);
    w.Add(p.RoundsPlayed);
    w.Add(p.GamePoints);
    for (int pl = 1; pl <= 2; ++pl) {
        w.Add(p.GameScore[pl]);
        w.Add(p.RoundsWon[pl]);
        for (int c = 0; c <= 6; ++c)
            w.Add(p.RoundPoints[pl][c]);
    }
    for (int pl = 1; pl <= 2; ++pl)
        for (int s = 0; s <= 4; ++s)
            w.Add(p.Hands[pl][s]);
    w.Add(p.StockCount);
    for (int i = 1; i <= p.StockCount; ++i)
        w.Add(p.Deck[i]);
    for (int pl = 1; pl <= 2; ++pl) {
        w.Add(p.CapturedCount[pl]);
        for (int i = 1; i <= p.CapturedCount[pl]; ++i)
            w.Add(p.Captured[pl][i]);
    }
    for (int t = 1; t <= 12; ++t) {
        w.Add(p.PileCount[t]);
        w.Add(p.BuildKind[t]);
        // An empty pile writes just its count and kind. A pile of 3 cards takes 6 numbers: the
        // count, the kind, the value and the three cards.
        if (p.PileCount[t] != 0)
            for (int k = 0; k <= p.PileCount[t]; ++k)
                w.Add(p.Center[t][k]);
    }
    return w.Text();
}

QString ReadRecoverPayload(const QString& text, RecoverPayload& out)
{
    // Filled locally and copied to out at the very end, so a refused text leaves the caller's
    // payload as it was.
    RecoverPayload p;
    Reader r(text);
    p.Turn = Mirrored(r.Next(0, 2, "turn"));
    p.PlayerCount = r.Next(2, 2, "player count");
    p.FirstPlayer = Mirrored(r.Next(0, 2, "first player"));
    p.LastCapturer = Mirrored(r.Next(0, 2, "last capturer"));
    p.PlayNumber = r.Next(0, 5, "play number");
    p.RoundsPlayed = r.Next(0, kMax16, "rounds played");
    p.GamePoints = r.Next(21, kMax16, "game points");
    // The sender writes its player 1 first, and that is player 2 here. Reading into 2 and then 1
    // makes the swap, so the order of this loop and the two like it must not be "tidied" to 1, 2.
    for (int pl : {2, 1}) {
        p.GameScore[pl] = r.Next(0, kMax16, "game score");
        p.RoundsWon[pl] = r.Next(0, kMax16, "rounds won");
        for (int c = 0; c <= 6; ++c)
            p.RoundPoints[pl][c] = r.Next(0, kMax16, "round points");
    }
    for (int pl : {2, 1}) {
        p.Hands[pl][0] = r.Next(0, 12, "build position");
        // A hand place may be 0, whereas stock, captured and table cards start at 1 because a
        // count says how many there are.
        for (int s = 1; s <= 4; ++s)
            p.Hands[pl][s] = r.Next(0, 52, "hand card");
    }
    p.StockCount = r.Next(0, 52, "stock count");
    for (int i = 1; i <= p.StockCount; ++i)
        p.Deck[i] = r.Next(1, 52, "stock card");
    for (int pl : {2, 1}) {
        p.CapturedCount[pl] = r.Next(0, 52, "captured count");
        for (int i = 1; i <= p.CapturedCount[pl]; ++i)
            p.Captured[pl][i] = r.Next(1, 52, "captured card");
    }
    for (int t = 1; t <= 12; ++t) {
        p.PileCount[t] = r.Next(0, 10, "pile count");
        p.BuildKind[t] = r.Next(0, 2, "pile kind");
        // The text has no value or cards for an empty pile; reading on would take the next pile's
        // numbers for them.
        if (p.PileCount[t] == 0)
            continue;
        p.Center[t][0] = r.Next(1, 13, "pile value");
        for (int k = 1; k <= p.PileCount[t]; ++k)
            p.Center[t][k] = r.Next(1, 52, "table card");
    }
    r.Finish();
    // Must return before RecordOf is used: after a problem, zeros stand in for values that were
    // never read.
    if (!r.Problem().isEmpty())
        return r.Problem();
    // The state must be a whole game this copy could store and play on from.
    const QString problem = WholeGameRecordProblem(RecordOf(p));
    if (!problem.isEmpty())
        return QStringLiteral("The game state holds ") + problem + QStringLiteral(".");
    out = p;
    return QString();
}

RecoverPayload RecoverPayloadFromGame()
{
    RecoverPayload p;
    p.Turn = gTurn;
    p.PlayerCount = gPlayerCount;
    p.FirstPlayer = gFirstPlayer;
    p.LastCapturer = gLastCapturer;
    p.PlayNumber = gPlayNumber;
    p.RoundsPlayed = gRoundsPlayed;
    p.GamePoints = gGamePoints;
    for (int pl = 1; pl <= 2; ++pl) {
        p.GameScore[pl] = gGameScore[pl];
        // Of the round history only column 0 is taken; the payload has no place for the others.
        p.RoundsWon[pl] = gRoundHistory[pl][0];
        std::copy(std::begin(gRoundPoints[pl]), std::end(gRoundPoints[pl]), p.RoundPoints[pl]);
        std::copy(std::begin(gHands[pl]), std::end(gHands[pl]), p.Hands[pl]);
        // RecoverPayloadText loops up to this count, so the clamp keeps it within 52 places: a
        // count of 60 would go out as 52. The limits for stock and piles below are likewise those
        // the reader accepts.
        p.CapturedCount[pl] = std::clamp(gCapturedCount[pl], 0, 52);
        std::copy(std::begin(gCaptured[pl]), std::end(gCaptured[pl]), p.Captured[pl]);
    }
    p.StockCount = std::clamp(gStockCount, 0, 52);
    std::copy(std::begin(gDeck[0]), std::end(gDeck[0]), p.Deck);
    for (int t = 1; t <= 12; ++t) {
        p.PileCount[t] = std::clamp(gPileCount[t], 0, 10);
        p.BuildKind[t] = gBuildKind[t];
        std::copy(std::begin(gCenter[t]), std::end(gCenter[t]), p.Center[t]);
    }
    return p;
}

void ApplyRecoverPayload(const RecoverPayload& p)
{
    // Cleared as a whole, because further down only players 1 and 2 get a score, and of the
    // history only column 0.
    for (auto& row : gGameScore)
        row = 0;
    for (auto& row : gRoundHistory)
        std::fill(std::begin(row), std::end(row), 0);
    gTurn = p.Turn;
    gPlayerCount = p.PlayerCount;
    gFirstPlayer = p.FirstPlayer;
    gLastCapturer = p.LastCapturer;
    gPlayNumber = p.PlayNumber;
    gRoundsPlayed = p.RoundsPlayed;
    gGamePoints = p.GamePoints;
    for (int pl = 1; pl <= 2; ++pl) {
        gGameScore[pl] = p.GameScore[pl];
        gRoundHistory[pl][0] = p.RoundsWon[pl];
        std::copy(std::begin(p.RoundPoints[pl]), std::end(p.RoundPoints[pl]), gRoundPoints[pl]);
        std::copy(std::begin(p.Hands[pl]), std::end(p.Hands[pl]), gHands[pl]);
        gCapturedCount[pl] = p.CapturedCount[pl];
        // Cleared before the copy so that no card of the earlier state remains behind the new
        // count. The deck and the piles are treated the same way.
        std::fill(std::begin(gCaptured[pl]), std::end(gCaptured[pl]), 0);
        std::copy(p.Captured[pl] + 1, p.Captured[pl] + 1 + p.CapturedCount[pl], gCaptured[pl] + 1);
    }
    gStockCount = p.StockCount;
    std::fill(std::begin(gDeck[0]), std::end(gDeck[0]), 0);
    // Only row 0 of the deck is written, places 1 to StockCount; its remaining places stay 0.
    std::copy(p.Deck + 1, p.Deck + 1 + p.StockCount, gDeck[0] + 1);
    for (int t = 0; t <= 12; ++t) {
        std::fill(std::begin(gCenter[t]), std::end(gCenter[t]), 0);
        // The payload carries no selection, so one made before the recovery is dropped.
        gSelected[t] = 0;
        // Place 0 is not part of the payload's table, which runs from 1 to 12, so it is set to 0
        // and not read from p.
        gPileCount[t] = t == 0 ? 0 : p.PileCount[t];
        gBuildKind[t] = t == 0 ? 0 : p.BuildKind[t];
        if (t != 0 && p.PileCount[t] != 0)
            std::copy(p.Center[t], p.Center[t] + 1 + p.PileCount[t], gCenter[t]);
    }
}
