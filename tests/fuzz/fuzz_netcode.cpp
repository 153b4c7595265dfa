// Fuzz target: whatever a peer sends, cut into arrivals of any size, framed
// into lines online and offline, and every line decoded as host and as remote;
// a whole state (an RC line) is read and checked as the remote reads it, and
// one that is taken is put onto the live game. Besides no crash and no
// sanitizer report, the decoder's promises hold: a line is never longer than
// its bound, whatever a line sets is in range, and a whole state is taken
// only when it holds each of the 52 cards once, and then whole.

#include "game/modGlobals.h"
#include "online/NetProtocol.h"
#include "online/RecoverPayload.h"
#include "platform/RecordIO.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// Each card of 1..52 at most once; Total() tells how many were seen.
class Cards {
public:
    void Add(int card)
    {
        Check(card >= 1 && card <= 52 && !seen_[card]);
        seen_[card] = true;
        ++total_;
    }
    int Total() const { return total_; }

private:
    bool seen_[53] = {};
    int total_ = 0;
};

// The live game's cards as the game holds them: the stock, the hands, the
// captured piles and the table's piles; nothing in play.
int LiveCards()
{
    Cards live;
    Check(gStockCount >= 0 && gStockCount <= 52);
    for (int i = 1; i <= 52; ++i)
        if (i <= gStockCount)
            live.Add(gDeck[0][i]);
        else
            Check(gDeck[0][i] == 0);
    for (int pl = 1; pl <= 2; ++pl) {
        Check(gCapturedCount[pl] >= 0 && gCapturedCount[pl] <= 52);
        for (int i = 1; i <= gCapturedCount[pl]; ++i)
            live.Add(gCaptured[pl][i]);
        for (int s = 1; s <= 4; ++s)
            if (gHands[pl][s] != 0)
                live.Add(gHands[pl][s]);
    }
    Check(gPileCount[0] == 0 && gCenter[0][0] == 0);
    for (int t = 1; t <= 12; ++t) {
        Check(gPileCount[t] >= 0 && gPileCount[t] <= 10);
        for (int k = 1; k <= gPileCount[t]; ++k)
            live.Add(gCenter[t][k]);
    }
    return live.Total();
}

// A whole state the remote would take: only a whole game is handed out (each
// of the 52 cards in exactly one place, every count within its array, one of
// the two players to move), and put onto the live game it is taken whole.
void CheckWholeState(const QString& payload)
{
    RecoverPayload p;
    p.StockCount = -1;
    if (!ReadRecoverPayload(payload, p).isEmpty()) {
        Check(p.StockCount == -1);
        return;
    }
    Check(p.PlayerCount == 2 && (p.Turn == 1 || p.Turn == 2) && p.StockCount >= 0 && p.StockCount <= 40 &&
          p.StockCount % 8 == 0);
    Cards held;
    for (int i = 1; i <= p.StockCount; ++i)
        held.Add(p.Deck[i]);
    for (int pl = 1; pl <= 2; ++pl) {
        Check(p.CapturedCount[pl] >= 0 && p.CapturedCount[pl] <= 52 && p.Hands[pl][0] >= 0 && p.Hands[pl][0] <= 12);
        for (int i = 1; i <= p.CapturedCount[pl]; ++i)
            held.Add(p.Captured[pl][i]);
        for (int s = 1; s <= 4; ++s)
            if (p.Hands[pl][s] != 0)
                held.Add(p.Hands[pl][s]);
    }
    for (int t = 1; t <= 12; ++t) {
        Check(p.PileCount[t] >= 0 && p.PileCount[t] <= 10 && p.BuildKind[t] >= 0 && p.BuildKind[t] <= 2);
        for (int k = 1; k <= p.PileCount[t]; ++k)
            held.Add(p.Center[t][k]);
    }
    Check(held.Total() == 52);

    ApplyRecoverPayload(p);
    Check(LiveCards() == 52);
    Check(gTurn == p.Turn && gFirstPlayer == p.FirstPlayer && gStockCount == p.StockCount);
    for (int pl = 1; pl <= 2; ++pl)
        for (int s = 0; s <= 4; ++s)
            Check(gHands[pl][s] == p.Hands[pl][s]);
    for (int t = 1; t <= 12; ++t)
        for (int k = 0; k <= p.PileCount[t]; ++k)
            Check(gCenter[t][k] == p.Center[t][k] && gBuildKind[t] == p.BuildKind[t]);
}

void CheckLine(const QString& line)
{
    for (int role : {0, 1, 9}) {
        const NetLine r = ParseNetLine(line, role);
        if (r.error != 0) {
            Check(r.code == kCodeNone && !r.description.isEmpty());
            continue;
        }
        if (r.setsMove) {
            Check(r.move.Kind >= 1 && r.move.Kind <= 3 && r.move.Card >= 1 && r.move.Card <= 4);
            Check(r.move.Build >= 0 && r.move.Build <= 13);
            for (int t = 1; t <= 12; ++t)
                Check(r.move.Table[t] >= 0 && r.move.Table[t] <= 13);
        }
        if (r.code == kCodeNM)
            Check(!r.text.isEmpty() && r.text.size() <= kNetNameLength);
        if (r.code == kCodeDK && role != 1)
            Check(DeckListProblem(r.text).isEmpty());
        if (r.code == kCodeTR && role != 1)
            Check(r.number == 1 || r.number == 2);
        if ((r.code == kCodeMP || r.code == kCodeGS) && role != 1 && r.setsNumber)
            Check(r.number == 0 || (r.number >= 21 && r.number <= 32767));
        if (r.code == kCodeRC && role == 0)
            CheckWholeState(r.text);
        if (r.resume)
            for (int p = 1; p <= 2; ++p)
                Check(r.won[p] >= 0 && r.won[p] <= r.rounds && r.score[p] >= 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FromAnsi(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // The first byte decides where the data is cut into arrivals.
    const qsizetype step = size > 0 ? 1 + data[0] % 97 : 1;
    for (const bool online : {true, false}) {
        NetInbox inbox;
        for (qsizetype at = 0; at < text.size(); at += step) {
            const QString handedOn = TakeArrival(inbox, text.mid(at, step), online);
            Check(inbox.held.size() <= kMaxNetHeldText + step);
            if (handedOn.isEmpty())
                continue;
            for (const QString& line : SplitArrival(handedOn)) {
                Check(line.size() <= kMaxNetLineLength + 1);
                CheckLine(line.endsWith(QLatin1Char('\n')) ? line.chopped(1) : line);
            }
        }
    }
    // The "#" reader over the raw text never runs away.
    int pos = 0;
    for (int i = 0; i < 64; ++i) {
        NextListNumber(text, pos);
        Check(pos >= 0 && pos <= text.size());
    }
    return 0;
}
