// Fuzz target: whatever a peer sends, cut into arrivals of any size, framed
// into lines online and offline, and every line decoded as host and as remote.
// Besides no crash and no sanitizer report, the decoder's promises hold: a
// line is never longer than its bound, and whatever a line sets is in range.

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
        // A whole state the remote would take: only a sound one is handed out,
        // and then every count fits its array and every card is held once.
        if (r.code == kCodeRC && role == 0) {
            RecoverPayload p;
            p.StockCount = -1;
            if (ReadRecoverPayload(r.text, p).isEmpty()) {
                Check(p.StockCount >= 0 && p.StockCount <= 52 && p.PlayerCount == 2);
                bool seen[53] = {};
                const auto once = [&seen](int card) {
                    Check(card >= 1 && card <= 52 && !seen[card]);
                    seen[card] = true;
                };
                for (int i = 1; i <= p.StockCount; ++i)
                    once(p.Deck[i]);
                for (int pl = 1; pl <= 2; ++pl) {
                    Check(p.CapturedCount[pl] >= 0 && p.CapturedCount[pl] <= 52);
                    for (int i = 1; i <= p.CapturedCount[pl]; ++i)
                        once(p.Captured[pl][i]);
                    for (int s = 1; s <= 4; ++s)
                        if (p.Hands[pl][s] != 0)
                            once(p.Hands[pl][s]);
                    Check(p.Hands[pl][0] >= 0 && p.Hands[pl][0] <= 12);
                }
                for (int t = 1; t <= 12; ++t) {
                    Check(p.PileCount[t] >= 0 && p.PileCount[t] <= 10 && p.BuildKind[t] >= 0 && p.BuildKind[t] <= 2);
                    for (int k = 1; k <= p.PileCount[t]; ++k)
                        once(p.Center[t][k]);
                }
            } else {
                Check(p.StockCount == -1);
            }
        }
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
