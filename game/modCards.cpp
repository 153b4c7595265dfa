#include "game/modCards.h"

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "platform/Wait.h"

#include <cmath>
#include <cstdlib>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

// Each step of a slide lasts at least this long, so a slide of the usual step
// count takes about half a second however fast the machine draws.
constexpr double kSecondsPerSlideStep = 0.002;

void ShowDrawError(const BoxArray& boxes, int index, int card, const RuntimeError& e)
{
    gErrorText = QStringLiteral("Houston, we have a problem:") + kCrLf + QStringLiteral("Error ") + Str(e.Number()) +
                 kCrLf + QStringLiteral(": ") + e.Description() + kCrLf + QStringLiteral("Object is: ") +
                 boxes.Name() + kCrLf + QStringLiteral("ToPicNum: ") + Str(index) + QStringLiteral("  FromPicNum: ") +
                 Str(card) + QStringLiteral("  adjusted (From): ") + Str(card);
    MsgBox(gErrorText, vbExclamation);
    gErrorText.clear();
}

// A step in whole pixels: halves go to the even neighbour, and a step is never 0.
int SlideStep(int distance, int steps)
{
    const int step = static_cast<int>(std::nearbyint(std::abs(distance) / static_cast<double>(steps)));
    return step == 0 ? 1 : step;
}

} // namespace

QString SoundEffectFile(int effect)
{
    const bool metallic = gCardSoundStyle == 1;
    switch (effect) {
    case 1: return metallic ? QStringLiteral("~113.tmp") : QStringLiteral("~118.tmp");
    case 2: return metallic ? QStringLiteral("~112.tmp") : QStringLiteral("~117.tmp");
    case 3: return metallic ? QStringLiteral("~111.tmp") : QStringLiteral("~119.tmp");
    case 4: return metallic ? QStringLiteral("~115.tmp") : QStringLiteral("~120.tmp");
    case 6: return QStringLiteral("~121.tmp");
    case 8: return QStringLiteral("~109.tmp");
    case 10: return QStringLiteral("~124.tmp");
    case 11: return QStringLiteral("~122.tmp");
    default: return QString();
    }
}

void PlaySoundEffect(int effect)
{
    if (gSoundOff == 2)
        return;
    const QString file = SoundEffectFile(effect);
    if (!file.isEmpty())
        PlaySoundFile(gDataPath + file);
}

void DrawCard(const BoxArray& boxes, int index, int card, int mode)
{
    try {
        PictureBox* box = boxes(index);
        if (index != 0)
            box->show();
        if (card != 0) {
            const int s = (card - 1) / 13 + 1;
            const int v = card - 13 * (s - 1);
            const int x = kCardWidth * (v - 1) + 1;
            const int y = kCardHeight * (s - 1);
            box->SetPicture(QPixmap());
            box->PaintPicture(frmStdSm->imgALL->Picture(), 0, 0, kCardWidth, kCardHeight, x, y);
        } else if (mode == kDrawEmptySlot) {
            box->SetPicture(gEmptySlotPicture != nullptr ? gEmptySlotPicture->Picture() : QPixmap());
        } else {
            box->SetPicture(frmPic->FilePic(0)->Picture());
            if (gBackStyle == 0) {
                box->SetBorderStyle(1);
                box->SetBackColor(gDeckColor);
            }
        }
        if (mode > 0 && mode < 6 && gSoundOff != 2)
            PlaySoundEffect(mode);
    } catch (const RuntimeError& e) {
        ShowDrawError(boxes, index, card, e);
    }
}

void MoveCard(const BoxArray& fromBoxes, int fromIndex, int card, const BoxArray& toBoxes, int toIndex)
{
    HookWaitsToClosing();
    if (gClosing == -1)
        return;
    try {
        FrmVorano& w = *frmVorano;
        PictureBox* from = fromBoxes(fromIndex);
        PictureBox* to = toBoxes(toIndex);
        PictureBox* smoke = w.picSmoke(0);

        gMoveFromLeft = from->Left();
        gMoveFromTop = from->Top();
        from->ZOrder(0);

        smoke->Move(gMoveFromLeft, gMoveFromTop);
        smoke->ZOrder(0);
        to->ZOrder(1);
        w.picTable->ZOrder(1);

        if (gDealing == -1) {
            w.picStock(0)->ZOrder(0);
            smoke->show();
            if (gStockCount != 0) {
                gSmokeCountdown = 8;
            } else {
                --gSmokeCountdown;
                if (gSmokeCountdown == 1)
                    smoke->hide();
            }
        }

        const int toLeft = to->Left();
        const int toTop = to->Top();

        DrawCard(w.picSmoke, 0, fromBoxes.Name() == QStringLiteral("picPlay") ? card : 0, kDrawOnly);
        DoEvents();

        const int steps = gMoveSteps > 0 ? gMoveSteps : 1;
        const int dx = gMoveFromLeft - toLeft;
        const int dy = gMoveFromTop - toTop;
        const int stepX = SlideStep(dx, steps);
        const int stepY = SlideStep(dy, steps);

        const auto verticalCorrection = [&] {
            if (toTop < gMoveFromTop) {
                if (from->Top() > toTop)
                    from->SetTop(from->Top() - stepY);
            } else if (from->Top() < toTop) {
                from->SetTop(from->Top() + stepY);
            }
        };
        const auto horizontalCorrection = [&] {
            from->SetLeft(from->Left() > toLeft ? from->Left() - stepX : from->Left() + stepX);
        };

        // The slide ends about half a card short of or past the target:
        // the box is never drawn exactly on it.
        StepPacer pacer(kSecondsPerSlideStep);
        const double halfWidth = kCardWidth / 2.0;
        const double halfHeight = kCardHeight / 2.0;
        if (std::abs(dx) >= std::abs(dy)) {
            if (dx > 0) {
                while (from->Left() > toLeft + halfWidth) {
                    from->SetLeft(from->Left() - stepX);
                    verticalCorrection();
                    pacer.Step();
                }
            } else {
                while (from->Left() < toLeft + halfWidth) {
                    from->SetLeft(from->Left() + stepX);
                    verticalCorrection();
                    pacer.Step();
                }
            }
        } else if (toTop <= gMoveFromTop) {
            while (from->Top() > toTop) {
                from->SetTop(from->Top() - stepY);
                horizontalCorrection();
                pacer.Step();
            }
        } else {
            while (from->Top() < toTop - halfHeight) {
                from->SetTop(from->Top() + stepY);
                horizontalCorrection();
                pacer.Step();
            }
        }

        if (fromBoxes.Name() != QStringLiteral("picStock"))
            from->hide();
        if (toBoxes.Name() == QStringLiteral("picCenter") && toIndex != 0 && gBuildKind[toIndex] == 0)
            to->SetBorderStyle(0);
        from->Move(gMoveFromLeft, gMoveFromTop);
    } catch (const RuntimeError&) {
        // A failed slide simply stops where it is.
    }
}

void EnableHand(bool enabled)
{
    for (int i = 1; i <= 4; ++i)
        frmVorano->picPlay(i)->setEnabled(enabled);
}
