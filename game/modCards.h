#pragma once
// Showing the cards: drawing a face, a back or an empty slot into a card box,
// sliding a card box across the table, and the card sound effects.

#include "game/modGlobals.h"
#include "platform/ControlArray.h"
#include "platform/PictureBox.h"

#include <QString>

using BoxArray = ControlArray<PictureBox>;

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct CardsShared {
    // Where the sliding box started; it goes back there when the slide is over.
    int gMoveFromLeft = 0;
    int gMoveFromTop = 0;
    int gDealing = 0;          // -1 while a deal is animated
    int gSmokeCountdown = 0;   // hides the spare box during the last deal of a round
    ImageBox* gEmptySlotPicture = nullptr;   // the place-holder picture of an empty pile
    QString gErrorText;
    int gSeen[14][5] = {};     // (value, suit): 1 once the card was seen on the table or in play
    int gTableFull = 0;        // -1 when a card found no free table position
    int gFirstDeal = 0;        // -1 from a round's start until its first deal is on the table
    int gMovingCard = 0;       // the card being played
    int gNewBuildPos = 0;      // where the last trailed card or new build was put
    int gLastPile = 0;         // the pile that received the last card; 0 the played-card slot
};
inline SharedGroup<CardsShared> gCardsShared;
inline auto& gMoveFromLeft = gCardsShared.Values.gMoveFromLeft;
inline auto& gMoveFromTop = gCardsShared.Values.gMoveFromTop;
inline auto& gDealing = gCardsShared.Values.gDealing;
inline auto& gSmokeCountdown = gCardsShared.Values.gSmokeCountdown;
inline auto& gEmptySlotPicture = gCardsShared.Values.gEmptySlotPicture;
inline auto& gErrorText = gCardsShared.Values.gErrorText;
inline auto& gSeen = gCardsShared.Values.gSeen;
inline auto& gTableFull = gCardsShared.Values.gTableFull;
inline auto& gFirstDeal = gCardsShared.Values.gFirstDeal;
inline auto& gMovingCard = gCardsShared.Values.gMovingCard;
inline auto& gNewBuildPos = gCardsShared.Values.gNewBuildPos;
inline auto& gLastPile = gCardsShared.Values.gLastPile;

// The most cards a pile can hold.
constexpr int kPileCapacity = 10;

// The card engine: the stock, the deal, and the moves of both players.
void ShuffleDeck();
void StartRound();
void DealCards();
void DealTwoCards(int player, int place);
void AnimateDeal();
void AnimateDealTwo(int player, int place);
void PlayHandCard(int box);
void AddCardToPile(int t);
void PlaceOnFreeSpot();
void CaptureSelected(int player);
void MakeBuild();
void ResetSelections();
void MarkCardSeen(int card);
int IsCardSeen(int card, int suit);
// Enables or disables the human's four hand boxes.
void EnableHand(bool enabled);
void EnableCardBox(const BoxArray& boxes, int index);
void RememberMoveOrigin(const BoxArray& boxes, int index);
// The cards a build made now of the card in play and the selected piles would hold.
int BuildCardCount();

// The numbered card sound effects that PlaySoundEffect plays.
enum SoundEffect : int {
    kEffectCapture = 1,
    kEffectCardLaid = 2,          // a card laid on a table position
    kEffectCardDealt = 3,
    kEffectHandCardPlayed = 4,
    kEffectShuffle = 6,
    kEffectRefusedMove = 8,
    kEffectTurnPasses = 10,
    kEffectToss = 11,             // the toss for the first player
};

// DrawCard's modes besides a sound effect: draw only, or show the empty-slot
// picture.
enum DrawMode : int {
    kDrawOnly = 0,
    kDrawEmptySlot = 88,
};

// Draws a card's face, or with card 0 the back or the empty-slot picture,
// into boxes(index).
void DrawCard(const BoxArray& boxes, int index, int card, DrawMode mode);
// Draws a card's face, or with card 0 the back, and requests the sound
// effect with it: the effects of the cards (1 to 5) play, the others do not.
void DrawCard(const BoxArray& boxes, int index, int card, SoundEffect effect);
void MoveCard(const BoxArray& fromBoxes, int fromIndex, int card, const BoxArray& toBoxes, int toIndex);
// An effect the game does not have plays nothing.
void PlaySoundEffect(SoundEffect effect);

// The sound file an effect plays with the current card-sound style; empty for
// an effect the game does not have.
QString SoundEffectFile(SoundEffect effect);
