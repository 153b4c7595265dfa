#pragma once
// The preferences dialog: the look and sound of the table, on four tabs. Each
// tab is loaded from the option variables when it is shown, and Apply commits
// the settings of the tab shown, and only those. Nothing is written to a file
// here: the options reach the player's record when it is next saved.

#include "game/clsDLL.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TabStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstdint>
#include <initializer_list>
#include <memory>

// The tabs.
constexpr int kTabFaces = 1;
constexpr int kTabBacks = 2;
constexpr int kTabFont = 3;
constexpr int kTabSounds = 4;

// The font sizes the size buttons allow.
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 36;

// The size after one press of a size button (step +1 or -1): it stays within
// the allowed sizes, and a size outside them can only move towards them.
int NextFontSize(int size, int step);

// The deck colour applied with a back style: the light colours of back 1 with
// face styles 1 to 3, else the colour of the back's preview box.
int32_t DeckColorFor(int faceStyle, int backStyle, int32_t previewColor);

class FrmOptions : public Form {
    Q_OBJECT
public:
    FrmOptions();
    ~FrmOptions() override;

    TabStrip* tbsOptions = nullptr;
    ControlArray<QFrame> FrmOp{QStringLiteral("FrmOp")};             // the pages of tabs 1..4
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    ControlArray<QLabel> LblImage{QStringLiteral("LblImage")};
    QComboBox* cboDeck = nullptr;
    ImageBox* imgTable = nullptr;
    ControlArray<PictureBox> FilePic{QStringLiteral("FilePic")};     // previews; 0 the reset box, 15 the deck

    QFrame* Frame1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    ControlArray<PictureBox> picCardBack{QStringLiteral("picCardBack")};
    QScrollBar* HScrollBacks = nullptr;
    ControlArray<QPushButton> Command2{QStringLiteral("Command2")};  // 1, 3 mat colour, 2 font colour
    ImageBox* ImgBack = nullptr;

    QFrame* Frame3 = nullptr;
    ControlArray<QPushButton> CmdSz{QStringLiteral("CmdSz")};        // 0 larger, 1 smaller
    QPushButton* CmdRestore = nullptr;
    ControlArray<QLabel> LblFont{QStringLiteral("LblFont")};
    ImageBox* ImgBackFnt = nullptr;

    QGroupBox* fraSoundEffects = nullptr;
    ControlArray<QRadioButton> OptSound{QStringLiteral("OptSound")};  // 0 wood, 1 metallic, 2 none
    QCheckBox* ckIntro = nullptr;
    QGroupBox* fraMenu = nullptr;
    ControlArray<QRadioButton> OptMenu{QStringLiteral("OptMenu")};    // 0 wood, 1 stone
    ControlArray<QRadioButton> optPlaceHolder{QStringLiteral("optPlaceHolder")};   // 0 gold, 1 steel

    // Sizes the card boxes for the screen (both arguments are not used).
    void DisplayCardSize(int WhichCards, int WhichDeck);

    // What the user's actions run; each handler runs in the error boundary.
    void tbsOptions_Click();
    void cboDeck_Click(int listIndex);
    void HScrollBacks_Change();
    void picCardBack_Click();
    void FilePic_Click(int index);
    void Command2_Click(int index);
    void CmdSz_Click(int index);
    void CmdRestore_Click();
    void OptSound_Click(int index);
    void OptMenu_Click(int index);
    void optPlaceHolder_Click(int index);
    void ckIntro_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // A key the dialog sees before its controls.
    void Form_KeyDown(int keyCode, int shift);

    int ShownBackStyle() const { return shownBack_; }
    int32_t ShownMatColor() const { return shownMat_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePages();
    void CreateFacesPage(QFrame* page);
    void CreateBacksPage(QFrame* page);
    void CreateFontPage(QFrame* page);
    void CreateSoundsPage(QFrame* page);
    void Connect(QAbstractButton* button, void (FrmOptions::*handler)());
    void ConnectIndexed(QAbstractButton* button, void (FrmOptions::*handler)(int), int index);
    void AddOptions(QGroupBox* frame, std::initializer_list<const char*> captions,
                    ControlArray<QRadioButton>& options, void (FrmOptions::*handler)(int));

    void ShowFacesTab();
    void ShowBacksTab();
    void ShowFontTab();
    void ShowSoundsTab();
    void PreviewDeck();
    void PreviewBack(int style);
    void ApplyMatColor();
    void ApplyTab(int tab);
    void SetFontLabels(double size, int32_t colour);
    void ShowMainPictures();
    bool IsPreviewKeyEvent(QObject* watched, QEvent* event);

    // The card-set library through the dialog's own wrapper; without the
    // library only the built-in styles exist.
    int DecksQuantity();
    int BacksQuantity();
    void LoadFaces(int& style);
    void LoadBackIntoStore(int style);

    std::unique_ptr<clsDLL> cards_;
    int shownFace_ = 1;
    int shownBack_ = 0;
    int shownSound_ = 0;
    int32_t shownMat_ = 0;
    // The key event seen last, so that one key passed on to parent controls
    // is previewed once.
    const QEvent* lastKey_ = nullptr;
    QPointer<QObject> lastKeyReceiver_;
};

inline FormRef<FrmOptions> frmOptions;
