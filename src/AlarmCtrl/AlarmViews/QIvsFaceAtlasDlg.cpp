/*
 * Files the data of an incoming alarm under the index of its thumbnail and, on a click, turns that
 * record back into a recognition panel. OnIvsAlarmNotify stores the record before the base class
 * handles the alarm; OnPicClicked looks it up, parses its rule file and cuts the candidate faces
 * out of its picture file by offset and length. One parser serves all clicks, so its content
 * belongs to the last one. ShowRecognition switches between the panel and the "no recognition"
 * line, while resizeEvent hangs the panel under the scroll area.
 */
#include "AlarmCtrl/AlarmViews/QIvsFaceAtlasDlg.h"

#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"
#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"
#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"
#include "AlarmCtrl/AlarmViews/private/FileRange.h"
#include "JorvSdk/AlarmMessages.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskTimeFormat.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/PixmapButtonEx.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int kStateImages = 5;
constexpr int kScrollHeight = 265;
// The first height is for mode 0, the second for the other modes.
constexpr int kContractedHeight[] = {345, 335};
constexpr int kTargetRecognition = 579;

} // namespace

QIvsFaceAtlasDlg::QIvsFaceAtlasDlg(int mode, QWidget* parent)
    : IvsAlbumDialog(mode, true, parent)
    , m_lblIDTip(new QLabel(tr("Identity Card:"), this))
    , m_lblNameTip(new QLabel(tr("Name:"), this))
    , m_lblSourceTip(new QLabel(tr("Source:"), this))
    , m_lblID(new QLabel(this))
    , m_lblName(new QLabel(this))
    , m_lblSource(new QLabel(this))
    , m_lblRecognitionInfo(new QLabel(tr("There is no recognition infomation!"), this))
    , m_lblTime(new QLabel(this))
    , m_lblTimeTip(new QLabel(tr("Time:"), this))
    , m_parser(std::make_unique<QIvsRuleParser>())
{
    setObjectName("QIvsFaceAtlasDlg");
    // Label() finds the labels by these object names, so a name changed here must change at its
    // callers too.
    const std::pair<QLabel*, const char*> names[] = {{m_lblIDTip, "lblIDTip"},
                                                     {m_lblNameTip, "lblNameTip"},
                                                     {m_lblSourceTip, "lblSourceTip"},
                                                     {m_lblID, "lblID"},
                                                     {m_lblName, "lblName"},
                                                     {m_lblSource, "lblSource"},
                                                     {m_lblRecognitionInfo, "lblRecognitionInfo"},
                                                     {m_lblTime, "lblTime"},
                                                     {m_lblTimeTip, "lblTimeTip"}};
    for (const auto& [label, name] : names) {
        label->setObjectName(name);
        // Names and sources come from files and alarms; as plain text, markup in them is shown
        // literally and not rendered.
        label->setTextFormat(Qt::PlainText);
    }
    m_lblRecognitionInfo->setAlignment(Qt::AlignCenter);
    SetTitle(tr("Ivs Face"));
    Init(mode == kLargeMode ? new QIvsFaceAtlas(true, kLargeCapacity, this)
                            : new QIvsFaceAtlas(false, kStripCapacity, this));
    m_btnExpand->show();
    for (int k = 0; k < kShownCandidates; ++k) {
        m_captions[k] = new QLabel(this);
        m_captions[k]->setObjectName(QStringLiteral("lblCaption%1").arg(k));
        m_captions[k]->setAlignment(Qt::AlignCenter);
        m_captions[k]->show();
        m_candidates[k] = new QIvsPicWidget(this);
        m_candidates[k]->setObjectName(QStringLiteral("picCandidate%1").arg(k));
        m_candidates[k]->resize(130, 110);
        m_candidates[k]->show();
    }
    // The panel lies below the contracted height: the user pulls the dialog open to see it.
    SetResizable(true);
    // LoadSkin sets a picture on every candidate widget, so it must follow the loop that creates
    // them. OnContract comes last because LoadSkin also resizes to the full height: mode 0 goes to
    // 500 x 600 first and then shrinks to 345, keeping the width of 500.
    LoadSkin();
    ShowRecognition(false);
    OnContract();
}

QIvsFaceAtlasDlg::~QIvsFaceAtlasDlg()
{
    // Called here and not left to the base class, so that the parser and the alarm records still
    // exist while it runs.
    UnInit();
}

// Searches direct children only and returns null for an unknown name.
QLabel* QIvsFaceAtlasDlg::Label(const char* name) const
{
    return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

void QIvsFaceAtlasDlg::InitDialog()
{
    OnContract();
    m_btnExpand->hide();
    // The flag and the check box are set together so that they agree.
    m_bStopUpdate = false;
    m_chkUpdate->setChecked(false);
    ShowRecognition(false);
    m_pAtlas->Clear();
}

void QIvsFaceAtlasDlg::OnContract()
{
    m_btnExpand->hide();
    m_btnContract->hide();
    // The width stays as it is; only the height is reset.
    resize(width(), kContractedHeight[m_nMode == 0 ? 0 : 1]);
}

void QIvsFaceAtlasDlg::LoadSkin()
{
    resize(500, m_nMode == 0 ? 600 : 590);
    m_btnExpand->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "") + "Ivs/Expand.png", kStateImages);
    m_btnContract->load(UICommonMdl::CommonFun::GetSkinPath("Ambrel", "") + "Ivs/Contract.png", kStateImages);
    // Kept as a member because ClearRecognition puts it back on every recognition click.
    m_candidatePlaceholder = UICommonMdl::Skin::Picture("Ivs/InvalidFace.bmp").toImage();
    for (QIvsPicWidget* candidate : m_candidates)
        candidate->SetImage(m_candidatePlaceholder, QIvsPicWidget::Stretched, false);
}

// The message and the panel exclude each other: showing one hides the other. The contents are left
// alone, so a caller fills or clears them itself.
void QIvsFaceAtlasDlg::ShowRecognition(bool show)
{
    m_lblRecognitionInfo->setVisible(!show);
    for (QLabel* label :
         {m_lblIDTip, m_lblID, m_lblNameTip, m_lblName, m_lblTimeTip, m_lblTime, m_lblSourceTip, m_lblSource})
        label->setVisible(show);
    for (int k = 0; k < kShownCandidates; ++k) {
        m_captions[k]->setVisible(show);
        m_candidates[k]->setVisible(show);
    }
}

void QIvsFaceAtlasDlg::resizeEvent(QResizeEvent* event)
{
    IvsAlbumDialog::resizeEvent(event);
    // Must run before the scroll area's bottom is read below, since the rows hang from it.
    PlaceCommon(kScrollHeight);
    const int w = width();
    const int s = m_pScrollArea->geometry().bottom();
    m_lblRecognitionInfo->setGeometry(35, m_nMode == 0 ? 470 : 460, w - 70, 20);
    QLabel* const rows[][2] = {
        {m_lblIDTip, m_lblID}, {m_lblNameTip, m_lblName}, {m_lblTimeTip, m_lblTime}, {m_lblSourceTip, m_lblSource}};
    // QRect::bottom() is y + height - 1, so a row of 20 pixels plus the gap of 5 advances y by 24.
    // With the scroll area ending at s, the rows start at s + 25, s + 49, s + 73 and s + 97, the
    // pictures at s + 126 and the captions at s + 240.
    int y = s + 25;
    for (const auto& row : rows) {
        row[0]->setGeometry(35, y, 60, 20);
        row[1]->setGeometry(row[0]->geometry().right() + 11, y, w - 70, 20);
        y = row[0]->geometry().bottom() + 5;
    }
    const int pictures = m_lblSourceTip->geometry().bottom() + 10;
    // The pictures start at x = 35, 185 and 335; the last ends at 465, which leaves the same
    // margin of 35 in a dialog 500 wide.
    for (int k = 0; k < kShownCandidates; ++k) {
        m_candidates[k]->setGeometry(35 + 150 * k, pictures, 130, 110);
        m_captions[k]->setGeometry(35 + 150 * k, m_candidates[k]->geometry().bottom() + 5, 130, 20);
    }
}

void QIvsFaceAtlasDlg::OnIvsAlarmNotify(int nAlarmType, unsigned long long nTime, QString strSource,
                                        QString strRulePath, QString strPicPath, bool bShowPic)
{
    // Keyed by m_nNextIndex as it stands on entry, before the base class runs. A record already
    // filed under that index is replaced.
    m_alarmInfos[m_nNextIndex] = IvsAlarmInfo{nAlarmType, nTime, strSource, strRulePath, strPicPath};
    IvsAlbumDialog::OnIvsAlarmNotify(nAlarmType, nTime, strSource, strRulePath, strPicPath, bShowPic);
}

void QIvsFaceAtlasDlg::ClearRecognition()
{
    for (QLabel* label : {m_lblID, m_lblName, m_lblTime, m_lblSource})
        label->clear();
    for (int k = 0; k < kShownCandidates; ++k) {
        m_captions[k]->clear();
        m_candidates[k]->SetImage(m_candidatePlaceholder, QIvsPicWidget::Stretched, false);
    }
}

void QIvsFaceAtlasDlg::OnPicClicked(int index)
{
    // An index without a record leaves the panel as it was.
    const auto found = m_alarmInfos.find(index);
    if (found == m_alarmInfos.end())
        return;
    const IvsAlarmInfo& alarm = found->second;
    m_parser->Parse(alarm.strRulePath.toStdString().c_str());
    // Parse resets the parser first, so an unreadable rule file is judged by the reset type and
    // not by the type of the previous click.
    if (m_parser->GetAlarmType() != kTargetRecognition) {
        ShowRecognition(false);
        return;
    }
    // Every click starts from an empty panel: what an earlier alarm showed must not stand under this one.
    ClearRecognition();
    // Opened only to learn whether the picture can be read. If not, the panel appears with empty
    // labels and placeholder faces.
    if (QFile picture(alarm.strPicPath); !picture.open(QIODevice::ReadOnly)) {
        ShowRecognition(true);
        return;
    }
    // The count is the file's: 5 gives three pictures, 2 gives two and leaves the third
    // placeholder, and zero or less skips the loop.
    const int shown = std::min(m_parser->GetRecognitionCount(), kShownCandidates);
    for (int k = 0; k < shown; ++k) {
        IvsCandidateInfo candidate;
        if (m_parser->GetCandidate(k, candidate) != 0)
            continue;
        // The first candidate stands for the recognised person. Time and source belong to the
        // alarm, not to the candidate.
        if (k == 0) {
            m_lblID->setText(QString::fromUtf8(candidate.id));
            m_lblName->setText(QString::fromUtf8(candidate.name));
            m_lblTime->setText(QDateTime::fromSecsSinceEpoch(quint32(alarm.nTime)).toString(VeskGUI::kShownTimeFormat));
            m_lblSource->setText(alarm.strSource);
        }
        // A similarity of 87 reads "(87%)"; the second percent sign has no digit after it, so
        // arg() leaves it in place.
        m_captions[k]->setText(tr("Similarity ") + QStringLiteral("(%1%)").arg(candidate.similarity));
        // The face pictures are stored inside the alarm's picture file: offset 1000 and length 500
        // mean the 500 bytes from byte 1000 on.
        const Ambrel::FileRange::Result bytes =
            Ambrel::FileRange::Read(alarm.strPicPath, candidate.offset, candidate.length);
        QImage picture;
        // A range that cannot be read or decoded leaves the placeholder that ClearRecognition set.
        if (bytes.outcome == Ambrel::FileRange::Outcome::Read && picture.loadFromData(bytes.bytes))
            m_candidates[k]->SetImage(
                picture.scaled(m_candidates[k]->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                QIvsPicWidget::Stretched, false);
    }
    ShowRecognition(true);
}

void QIvsFaceAtlasDlg::OnRecentAnswer(JorvSdk::JORVSDKCBMessage* message)
{
    // The cast is unchecked, so the caller must pass a message of exactly this kind.
    HandleQueryRecentIvsFace(static_cast<JorvSdk::QueryRecentIvsFaceMsg*>(message));
}

void QIvsFaceAtlasDlg::HandleQueryRecentIvsFace(JorvSdk::QueryRecentIvsFaceMsg* message)
{
    HandleQueryRecent(message);
}

// The index does not matter: a double click on any thumbnail expands the dialog.
void QIvsFaceAtlasDlg::OnPicDblClicked(int)
{
    OnExpand();
}
