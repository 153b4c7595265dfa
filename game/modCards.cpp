/*
 * Deals, slides and draws the cards and carries out a move on the table. The game's state lives in
 * shared arrays: gDeck[0] is the stock, gHands the hands, gCenter and gPileCount the table,
 * gCaptured the piles won. Dealing runs in two passes: DealCards moves the card numbers between
 * the arrays, then AnimateDeal shows the result on the boxes. In play, PlayHandCard puts a card on
 * position 0, and PlaceOnFreeSpot, CaptureSelected or MakeBuild takes it on from there. MoveCard
 * only slides pictures, so its callers must update the arrays themselves.
 */
#include "game/modCards.h"

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/StatusBar.h"
#include "platform/Sound.h"
#include "platform/Wait.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int32_t kCardBoxColour = 0xFFFFFF;   // a card box's own colour: white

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
    // With 200 steps a distance of 300 gives 1.5, rounded to 2, and a distance of 50 gives 0.25,
    // raised from 0 to 1. A step of 0 would keep MoveCard's loops from ever reaching their end.
    const int step = static_cast<int>(std::nearbyint(std::abs(distance) / static_cast<double>(steps)));
    return step == 0 ? 1 : step;
}

// Nobody owns a build at position t any more.
void ReleaseOwnership(int t)
{
    // Entry 0 of a hand is no card: it holds the table position of the build that player owns, set
    // by MakeBuild, or 0 for none.
    for (int p = 1; p <= 4; ++p)
        if (gHands[p][0] == t)
            gHands[p][0] = 0;
}

// Whether the deal being shown belongs to an online game.
bool dealShownOnline = false;

// A deal of an online game stops once its connection has ended: the cards not
// laid by then are not laid (the connection's clean-up clears the table).
bool DealCutOff() { return dealShownOnline && gNetGame == kNetOffline; }

} // namespace

// The card style selects between two sets of files for the first four effects; the others sound
// the same in both. An effect not listed gives an empty name, which PlaySoundEffect takes as
// nothing to play.
QString SoundEffectFile(SoundEffect effect)
{
    const bool metallic = gCardSoundStyle == 1;
    switch (effect) {
    case kEffectCapture: return metallic ? QStringLiteral("~113.tmp") : QStringLiteral("~118.tmp");
    case kEffectCardLaid: return metallic ? QStringLiteral("~112.tmp") : QStringLiteral("~117.tmp");
    case kEffectCardDealt: return metallic ? QStringLiteral("~111.tmp") : QStringLiteral("~119.tmp");
    case kEffectHandCardPlayed: return metallic ? QStringLiteral("~115.tmp") : QStringLiteral("~120.tmp");
    case kEffectShuffle: return QStringLiteral("~121.tmp");
    case kEffectRefusedMove: return QStringLiteral("~109.tmp");
    case kEffectTurnPasses: return QStringLiteral("~124.tmp");
    case kEffectToss: return QStringLiteral("~122.tmp");
    default: return QString();
    }
}

void PlaySoundEffect(SoundEffect effect)
{
    if (gSoundOff == kSoundOff)
        return;
    const QString file = SoundEffectFile(effect);
    if (!file.isEmpty())
        PlaySoundFile(gDataPath + file);
}

namespace {

// DrawCard's modes as numbers: 0 draws only, 1 to 5 also play that sound
// effect, 88 shows the empty-slot picture (any other draws only).
void DrawCardInMode(const BoxArray& boxes, int index, int card, int mode)
{
    try {
        PictureBox* box = boxes(index);
        // Box 0 keeps its visibility, so it can be drawn ahead of time: PlayHandCard fills
        // picCenter(0) before the slide and shows it only afterwards, and MoveCard decides itself
        // when picSmoke(0) appears.
        if (index != 0)
            box->show();
        if (card != 0) {
            // Cards run from 1 to 52 in suits of 13, and the sheet has one row per suit and one
            // column per value. Card 30 gives s = 29 / 13 + 1 = 3 and v = 30 - 26 = 4, so its face
            // starts three card widths across and two card heights down.
            const int s = (card - 1) / 13 + 1;
            const int v = card - 13 * (s - 1);
            const int x = kCardWidth * (v - 1) + 1;
            const int y = kCardHeight * (s - 1);
            // A source copy: the face takes the box's place whole, so nothing
            // the box showed before (a build's colour) shows through the
            // face's transparent corners, which show the card box's white.
            box->SetPicture(QPixmap());
            box->SetBackColor(kCardBoxColour);
            box->PaintPicture(frmStdSm->imgALL->Picture(), 0, 0, kCardWidth, kCardHeight, x, y);
        } else if (mode == kDrawEmptySlot) {
            box->SetPicture(gEmptySlotPicture != nullptr ? gEmptySlotPicture->Picture() : QPixmap());
        } else {
            // Card 0 stands for a face-down card: the chosen back is drawn, and back style 0 also
            // gets a border and the deck's colour.
            box->SetPicture(frmPic->FilePic(0)->Picture());
            if (gBackStyle == 0) {
                box->SetBorderStyle(1);
                box->SetBackColor(gDeckColor);
            }
        }
        if (mode > 0 && mode < 6 && gSoundOff != kSoundOff)
            PlaySoundEffect(static_cast<SoundEffect>(mode));
    } catch (const RuntimeError& e) {
        ShowDrawError(boxes, index, card, e);
    }
}

} // namespace

void DrawCard(const BoxArray& boxes, int index, int card, DrawMode mode) { DrawCardInMode(boxes, index, card, mode); }

// The effect is handed on as the mode number, so only effects numbered 1 to 5 are heard through
// this overload.
void DrawCard(const BoxArray& boxes, int index, int card, SoundEffect effect)
{
    DrawCardInMode(boxes, index, card, effect);
}

// Slides the picture from one box to the other and waits until it is there. No card changes hands
// here, and the target is not redrawn: the caller does both. The moving box itself travels, then
// returns to its own place.
void MoveCard(const BoxArray& fromBoxes, int fromIndex, int card, const BoxArray& toBoxes, int toIndex)
{
    HookWaitsToClosing();
    // While the program closes the slide is skipped, but callers carry on and still update their
    // arrays.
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
        // The table goes to the back after the target box, so the target ends up above it; the
        // other way round the table would cover the card's destination.
        to->ZOrder(1);
        w.picTable->ZOrder(1);

        if (gDealing == -1) {
            w.picStock(0)->ZOrder(0);
            smoke->show();
            // DealCards has lowered the count before the first slide is shown, so it is already 0
            // throughout the last deal. Earlier deals keep setting the countdown to 8, and the
            // last one counts it down slide by slide.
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

        // The box left at the origin shows the card's face when it comes from a hand, otherwise a
        // card back.
        DrawCard(w.picSmoke, 0, fromBoxes.Name() == QStringLiteral("picPlay") ? card : 0, kDrawOnly);
        DoEvents();

        // A step count of 0 or less would break the division in SlideStep, so it becomes 1.
        const int steps = gMoveSteps > 0 ? gMoveSteps : 1;
        const int dx = gMoveFromLeft - toLeft;
        const int dy = gMoveFromTop - toTop;
        const int stepX = SlideStep(dx, steps);
        const int stepY = SlideStep(dy, steps);

        // The shorter way is corrected once per step of the longer one. This one stops once the
        // target's height is reached or passed by less than a step; the horizontal one has no stop
        // and hovers around the target's left edge.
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
        // The longer way drives the loop. Both sideways loops end half a card to the right of the
        // target: short of it when coming from the right, past it when coming from the left. An
        // upward slide runs to the target's top edge, and a downward one stops half a card above
        // it.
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

        // The stock's box stays visible because the next card is dealt from it; any other box has
        // given its card away.
        if (fromBoxes.Name() != QStringLiteral("picStock"))
            from->hide();
        if (toBoxes.Name() == QStringLiteral("picCenter") && toIndex != 0 && gBuildKind[toIndex] == kPlainCard)
            to->SetBorderStyle(0);
        // The box goes back to where it started, hidden or not, so that it is in its place when it
        // is next drawn.
        from->Move(gMoveFromLeft, gMoveFromTop);
    } catch (const RuntimeError&) {
        // A failed slide simply stops where it is.
    }
}

// Only boxes 1 to 4, the human's hand, are switched; the opponent's boxes are left as they are.
void EnableHand(bool enabled)
{
    for (int i = 1; i <= 4; ++i)
        frmVorano->picPlay(i)->setEnabled(enabled);
}

void EnableCardBox(const BoxArray& boxes, int index) { boxes(index)->setEnabled(true); }

// The origin is kept in shared variables that each MoveCard overwrites with the place of the box
// it slides.
void RememberMoveOrigin(const BoxArray& boxes, int index)
{
    PictureBox* box = boxes(index);
    gMoveFromLeft = box->Left();
    gMoveFromTop = box->Top();
    frmVorano->picSmoke(0)->Move(gMoveFromLeft, gMoveFromTop);
    frmVorano->picSmoke(0)->hide();
}

void MarkCardSeen(int card) { gSeen[CardValue(card)][CardSuit(card)] = 1; }

// The card supplies only the value and the suit is asked for separately, so one card can be used
// to ask about its value in each suit. The answer is -1 for seen, 0 for not.
int IsCardSeen(int card, int suit) { return gSeen[CardValue(card)][suit] == 1 ? -1 : 0; }

void ShuffleDeck()
{
    for (int i = 1; i <= 52; ++i)
        gDeck[0][i] = i;
    for (int pass = 0; pass < 10; ++pass) {
        for (int j = 1; j <= 52; ++j) {
            // Rnd stays below 1, so r runs from 1 to 52: 0 gives 1 and 0.99 gives 51 + 1 = 52.
            // Entry 0 of the deck is never touched.
            const int r = static_cast<int>(Rnd() * 52) + 1;
            std::swap(gDeck[0][j], gDeck[0][r]);
        }
        PlaySoundEffect(kEffectShuffle);
    }
    // The count is also the index of the next card to deal, so the deck is dealt from entry 52
    // downwards.
    gStockCount = 52;
}

// Settles who goes first, tells the player, deals, and starts the clock. The deck must have been
// shuffled before, since an empty stock makes DealCards end the round instead of dealing.
// gFirstPlayer is 0 when no one has gone first yet, which calls for a toss; otherwise the lead
// changes sides.
void StartRound()
{
    FrmVorano& w = *frmVorano;
    gFirstDeal = -1;
    gPlayNumber = 1;
    // A round begun online ends with its connection: what is not dealt by
    // then is not dealt.
    const bool online = gNetGame != kNetOffline;
    // The state at the start is remembered, because afterwards a lost connection looks just like a
    // game that was never online.
    const auto connectionEnded = [online] { return online && gNetGame == kNetOffline; };
    QString message;
    const bool sample = gSampleMode == -1 && gTutorialMode == 0;
    // The side that is not the host makes no toss of its own and relies on WhoseTurn for the
    // result.
    const bool remote = gNetGame != kNetOffline && gNetRole != kNetHost;
    if (gFirstPlayer == 0) {
        if (sample)
            gFirstPlayer = gSampleGameNo % 2 == 1 ? 1 : 2;
        else if (!remote)
            gFirstPlayer = Rnd() < 0.5 ? 1 : 2;
        gTurn = gFirstPlayer;
        if (gNetGame != kNetOffline) {
            frmChat->WhoseTurn();
            // Without the toss from the other side there is nothing to deal.
            if (gNetGame == kNetOffline || gFirstPlayer == 0 || gClosing == -1)
                return;
        }
        PlaySoundEffect(kEffectToss);
        const QString opponent = gNetGame != kNetOffline ? gOpponentName : QStringLiteral("I");
        if (gTurn == 1)
            message = opponent + QStringLiteral(" won the toss and dealt.\r\n\r\nYou go first.");
        else
            message = QStringLiteral("You won the toss and dealt.\r\n\r\n") +
                      (gNetGame != kNetOffline ? gOpponentName + QStringLiteral(" goes first.")
                                               : QStringLiteral("I go first."));
    } else {
        // The sample games alternate by parity instead of by the last leader: in sample game 1,
        // one round played gives 2, even, so player 2 leads; two rounds played give 3, so player 1
        // does.
        if (sample)
            gFirstPlayer = (gRoundsPlayed + gSampleGameNo) % 2 == 1 ? 1 : 2;
        else
            gFirstPlayer = gFirstPlayer == 1 ? 2 : 1;
        gTurn = gFirstPlayer;
        const QString whose = gTurn == 1 ? QStringLiteral("your")
                              : gNetGame != kNetOffline ? gOpponentName + QStringLiteral("'s")
                                              : QStringLiteral("my");
        message = QStringLiteral("It's ") + whose + QStringLiteral(" turn to go first this round.");
    }
    (gNetGame != kNetOffline ? w.lblTurn : w.lblMessage)->setText(message);

    Pause(1.3F);
    if (connectionEnded())
        return;
    DealCards();
    AnimateDeal();
    if (connectionEnded())
        return;
    if (gTutorialMode == 0)
        UpdateStatusBar(false);
    SaveTurnSnapshot();
    gTurnCount = 1;
    Pause(0.7F);
    StartGameClock();
}

// Changes the arrays only; AnimateDeal shows the result and must follow in the same order. The
// first deal takes 8 cards for the hands and 4 for the table, leaving 40, which is five more deals
// of 8. The stock therefore reaches 0 exactly at the end of a deal, and the call after that ends
// the round.
void DealCards()
{
    if (gStockCount == 0) {
        gRoundOver = -1;
        EndRound();
        return;
    }
    const int first = gFirstPlayer;
    const int second = first == 1 ? 2 : 1;
    DealTwoCards(first, 1);
    DealTwoCards(second, 1);
    DealTwoCards(first, 3);
    DealTwoCards(second, 3);
    if (gFirstDeal == -1) {
        for (int t : {3, 4, 9, 10}) {
            const int card = gDeck[0][gStockCount];
            // Table cards lie face up, so they count as seen at once; cards dealt to a hand are
            // marked only when played.
            MarkCardSeen(card);
            gCenter[t][1] = card;
            gCenter[t][0] = CardValue(card);
            gPileCount[t] = 1;
            gDeck[0][gStockCount] = 0;
            --gStockCount;
        }
    }
}

// Fills two neighbouring slots: place 1 means slots 1 and 2, place 3 means slots 3 and 4. The
// entry dealt from is zeroed before the count moves down.
void DealTwoCards(int player, int place)
{
    for (int s = place; s <= place + 1; ++s) {
        gHands[player][s] = gDeck[0][gStockCount];
        gDeck[0][gStockCount] = 0;
        --gStockCount;
    }
}

void AnimateDeal()
{
    // DealCards may have ended the round instead of dealing, and then there is nothing to show.
    if (gRoundOver == -1)
        return;
    FrmVorano& w = *frmVorano;
    dealShownOnline = gNetGame != kNetOffline;
    // This flag makes MoveCard keep the stock on top and show the box left at the origin; it must
    // be cleared again once the deal is shown.
    gDealing = -1;
    const int first = gFirstPlayer;
    const int second = first == 1 ? 2 : 1;
    AnimateDealTwo(first, 1);
    AnimateDealTwo(second, 1);
    AnimateDealTwo(first, 3);
    AnimateDealTwo(second, 3);
    if (gFirstDeal == -1) {
        for (int t : {3, 4, 9, 10}) {
            if (DealCutOff())
                break;
            MoveCard(w.picStock, 0, 0, w.picCenter, t);
            DrawCard(w.picCenter, t, gCenter[t][1], kEffectCardDealt);
            w.picCenter(t)->show();
            Pause(0.1F);
        }
        // Cleared here and not in DealCards, because both passes need it to know that the table
        // gets cards too.
        gFirstDeal = 0;
    }
    if (gStockCount == 0) {
        PlaySoundFile(gAppPath + QStringLiteral("/Data/LastRound.wav"));
        DrawCard(w.picStock, 0, 0, kDrawEmptySlot);
        w.picSmoke(0)->hide();
        if (gNetGame != kNetOffline)
            Pause(0.5F);
        UpdateStatusBar(false);
    }
    gDealing = 0;
}

void AnimateDealTwo(int player, int place)
{
    FrmVorano& w = *frmVorano;
    for (int s = place; s <= place + 1; ++s) {
        if (DealCutOff())
            return;
        // Player 1's slots 1 to 4 are boxes 1 to 4 and player 2's are boxes 5 to 8: player 2, slot
        // 3 gives 8 + 3 - 4 = 7.
        const int box = 4 * player + s - 4;
        MoveCard(w.picStock, 0, 0, w.picPlay, box);
        const bool faceUp = player == 1 || gShowOpponentCards == -1;
        DrawCard(w.picPlay, box, faceUp ? gHands[player][s] : 0, kEffectCardDealt);
        w.picPlay(box)->show();
        Pause(0.2F);
    }
}

// Moves a card from the hand of the player whose turn it is to position 0, where it waits for the
// rest of the move. The box number is turned into a slot first: box 6 in player 2's turn is slot
// 2.
void PlayHandCard(int box)
{
    FrmVorano& w = *frmVorano;
    const int slot = gTurn == 1 ? box : box - 4;
    RememberMoveOrigin(w.picPlay, box);
    gMovingCard = gHands[gTurn][slot];
    // gMovingCard must be set by now, as AddCardToPile takes the card from it.
    AddCardToPile(0);
    MoveCard(w.picPlay, box, gMovingCard, w.picCenter, 0);
    PlaySoundEffect(kEffectHandCardPlayed);
    w.picCenter(0)->show();
    gHands[gTurn][slot] = 0;
    gInPlaySlot = slot;
    if (gTurn == 1) {
        w.cmdDone->show();
        w.cmdUndo->show();
        // The tutorial points at End Turn.
        if (gTutorialMode == -1) {
            w.imgTip->show();
            w.imgTip->raise();
        }
    }
}

// Puts gMovingCard on top of pile t. The pile takes that card's value, while the picture drawn is
// the pile's first card. Position 0 is drawn silently because PlayHandCard plays its own sound.
void AddCardToPile(int t)
{
    MarkCardSeen(gMovingCard);
    ++gPileCount[t];
    gCenter[t][gPileCount[t]] = gMovingCard;
    gCenter[t][0] = CardValue(gMovingCard);
    if (t != 0)
        DrawCard(frmVorano->picCenter, t, gCenter[t][1], kEffectCardLaid);
    else
        DrawCard(frmVorano->picCenter, t, gCenter[t][1], kDrawOnly);
    // CaptureSelected later takes the played card from the pile named here.
    gLastPile = t;
}

// Moves the card in play to the lowest free position from 1 to 12 and reports it in gNewBuildPos.
// With all twelve taken the card stays on position 0, and gTableFull tells the caller.
void PlaceOnFreeSpot()
{
    FrmVorano& w = *frmVorano;
    for (int t = 1; t <= 12; ++t) {
        if (gCenter[t][0] != 0)
            continue;
        MoveCard(w.picCenter, 0, gMovingCard, w.picCenter, t);
        AddCardToPile(t);
        gCenter[0][0] = 0;
        gCenter[0][1] = 0;
        gPileCount[0] = 0;
        gNewBuildPos = t;
        return;
    }
    gTableFull = -1;
    ShowRuleMessage(kRuleTableFull);
}

namespace {

// Online, the human's selections are what the move line carries.
void RecordNetSelections()
{
    // This has to run before the move is carried out, since MakeBuild may clear a selection on the
    // way.
    if (gNetGame != kNetOffline && gTurn == 1 && gRoundOver == 0)
        for (int t = 1; t <= 12; ++t)
            gNetMove.Table[t] = gSelected[t];
}

} // namespace

// Gives the selected piles to the player, then the card just played. Once the round is over only
// the selected piles are handed over: no played card, no change of last capturer and no point for
// an emptied table.
void CaptureSelected(int player)
{
    FrmVorano& w = *frmVorano;
    RecordNetSelections();
    gTableFull = 0;
    for (int t = 1; t <= 12; ++t) {
        if (gSelected[t] == 0)
            continue;
        for (int k = gPileCount[t]; k >= 1; --k) {
            const int card = gCenter[t][k];
            MoveCard(w.picCenter, t, card, w.picCapture, player);
            DrawCard(w.picCapture, player, 0, kEffectCapture);
            // Captured cards start at entry 1, so the count is raised first: with 5 cards captured
            // the next goes into entry 6.
            gCaptured[player][++gCapturedCount[player]] = card;
            gCenter[t][k] = 0;
        }
        gCenter[t][0] = 0;
        gCenter[t][1] = 0;
        gPileCount[t] = 0;
        w.picCenter(t)->SetBorderStyle(0);
        gBuildKind[t] = kPlainCard;
        ReleaseOwnership(t);
    }
    if (gRoundOver != 0)
        return;

    MoveCard(w.picCenter, gLastPile, gCenter[gLastPile][1], w.picCapture, player);
    for (int k = 1; k <= gPileCount[gLastPile]; ++k) {
        gCaptured[player][++gCapturedCount[player]] = gCenter[gLastPile][k];
        gCenter[gLastPile][k] = 0;
    }
    gCenter[gLastPile][0] = 0;
    gPileCount[gLastPile] = 0;
    w.picCenter(gLastPile)->hide();
    gLastCapturer = player;

    // A single pile left on the table ends the method here; the point below is given only for an
    // empty table.
    for (int t = 1; t <= 12; ++t)
        if (gCenter[t][0] != 0)
            return;
    ++gRoundPoints[gTurn][6];
    // Player 1's figure is in status panel 3 and player 2's in panel 4.
    w.StatusBar1->SetText(gTurn + 2, Str(gRoundPoints[gTurn][6]));
}

// Starts at 1 for the card in play, which is not among the selected piles: selecting a single card
// and a pile of two gives 4.
int BuildCardCount()
{
    int cards = 1;
    for (int t = 1; t <= 12; ++t)
        if (gSelected[t] != 0)
            cards += gPileCount[t];
    return cards;
}

// Joins the card in play and the selected piles into one build owned by the player whose turn it
// is. gBuildValue and gBuildKind[0] must already hold the new build's value and kind. The played
// card becomes entry 1, followed by any cards set aside and then the other piles in order of
// position.
void MakeBuild()
{
    FrmVorano& w = *frmVorano;
    RecordNetSelections();
    // With every position taken the build goes where its first selected pile
    // lies: that pile's cards are set aside and join the build like the others.
    std::vector<int> setAside;
    int first = 0;
    bool full = true;
    for (int t = 1; t <= 12; ++t) {
        full = full && gCenter[t][0] != 0;
        if (first == 0 && gSelected[t] != 0)
            first = t;
    }
    // Emptying this pile makes it the only free position, so PlaceOnFreeSpot is bound to choose
    // it. On a full table with nothing selected no room is made, and the method ends after the
    // refusal.
    if (full && first != 0) {
        for (int k = gPileCount[first]; k >= 1; --k) {
            setAside.push_back(gCenter[first][k]);
            gCenter[first][k] = 0;
        }
        if (gBuildKind[first] != kPlainCard)
            ReleaseOwnership(first);
        gBuildKind[first] = kPlainCard;
        gCenter[first][0] = 0;
        gPileCount[first] = 0;
        gSelected[first] = 0;
    }
    PlaceOnFreeSpot();
    if (gTableFull == -1)
        return;
    const int b = gNewBuildPos;
    for (int card : setAside)
        gCenter[b][++gPileCount[b]] = card;
    for (int t = 1; t <= 12; ++t) {
        if (gSelected[t] == 0 || t == b)
            continue;
        for (int k = gPileCount[t]; k >= 1; --k) {
            gCenter[b][++gPileCount[b]] = gCenter[t][k];
            gCenter[t][k] = 0;
        }
        // The kind must be tested before it is reset below, or the former owner would keep
        // pointing at a position that no longer holds the build.
        if (gBuildKind[t] != kPlainCard)
            ReleaseOwnership(t);
        gBuildKind[t] = kPlainCard;
        MoveCard(w.picCenter, t, gCenter[b][1], w.picCenter, b);
        gCenter[t][0] = 0;
        gPileCount[t] = 0;
        w.picCenter(t)->hide();
    }
    // AddCardToPile left the played card's own value here, so the build's value has to be written
    // after it.
    gCenter[b][0] = gBuildValue;
    gBuildKind[b] = gBuildKind[0];
    DrawBuildPile(b, gBuildValue);
    // Set last, because releasing the joined builds may have cleared this same entry when the
    // player extends a build of their own.
    gHands[gTurn][0] = b;
}

// Clears the selection and puts each table box back at its stored place, moved up by kCompactShift
// in the compact layout.
void ResetSelections()
{
    const int offset = gCompactLayout == -1 ? kCompactShift : 0;
    for (int t = 1; t <= 12; ++t) {
        // Entry 0 is no table position: it gathers what the twelve entries held before they are
        // cleared, and is not reset here, so it carries over from call to call.
        gSelected[0] += gSelected[t];
        gSelected[t] = 0;
        frmVorano->picCenter(t)->Move(gCenterPos[t][0], gCenterPos[t][1] - offset);
    }
}
