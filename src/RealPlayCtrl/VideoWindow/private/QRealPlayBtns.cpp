/*
 * Creates one button per type up front and afterwards shows, hides, places and enables them by
 * type. SetBtnShow stores the ordered list that the layout and the enabling methods read later,
 * and MoveToWnd stores the cell that clicks and leave events are reported with. The layout runs
 * from the right edge to the left and gives the title what remains, so the title is cut anew from
 * its full text each time.
 */
#include "RealPlayCtrl/VideoWindow/private/QRealPlayBtns.h"

#include "Common/ResultCodes.h"
#include "Common/TextUtil.h"
#include "RealPlayCtrl/VideoWindow/private/ButtonPictures.h"
#include "Widgets/PixmapButtonEx.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kBarHeight = 22;
constexpr int kButtonSize = 16;
constexpr int kRightMargin = 12;
constexpr int kGap = 5;
constexpr int kTitleLeft = 2;
constexpr int kTitleHeight = 20;
constexpr int kRoomForEllipsis = 4; // Characters.
constexpr int kNoType = -1;
constexpr QRgb kBackground = qRgba(50, 50, 50, 200);

// Indexed by button type, so the order has to follow CellButton::Type. A type without an entry at
// the end gets a null pointer, and CreateBtns then sets no tips for it. The context "QObject" has
// to match the QObject::tr call there, or the translation is not found.
constexpr std::array<const char*, CellButton::kTypeCount> kButtonNames{
    QT_TRANSLATE_NOOP("QObject", "Local Record"), QT_TRANSLATE_NOOP("QObject", "Capture"),
    QT_TRANSLATE_NOOP("QObject", "PTZ_Control"),  QT_TRANSLATE_NOOP("QObject", "Audio"),
    QT_TRANSLATE_NOOP("QObject", "Zoom In"),      QT_TRANSLATE_NOOP("QObject", "InstantReplay"),
    QT_TRANSLATE_NOOP("QObject", "CloseVideo"),   QT_TRANSLATE_NOOP("QObject", "CancelBinding"),
    QT_TRANSLATE_NOOP("QObject", "Shout"),        QT_TRANSLATE_NOOP("QObject", "Unlock"),
    QT_TRANSLATE_NOOP("QObject", "Play"),         QT_TRANSLATE_NOOP("QObject", "Pause"),
    QT_TRANSLATE_NOOP("QObject", "PlayFast"),     QT_TRANSLATE_NOOP("QObject", "PlaySlow"),
    QT_TRANSLATE_NOOP("QObject", "OneFramePlay"), QT_TRANSLATE_NOOP("QObject", "OneFrameBack"),
    QT_TRANSLATE_NOOP("QObject", "PlayVolume"),   QT_TRANSLATE_NOOP("QObject", "RecordList"),
    QT_TRANSLATE_NOOP("QObject", "PlayNext"),     QT_TRANSLATE_NOOP("QObject", "PlayPrew"),
    QT_TRANSLATE_NOOP("QObject", "PtzLeftUp"),    QT_TRANSLATE_NOOP("QObject", "PtzUp"),
    QT_TRANSLATE_NOOP("QObject", "PtzRightUp"),   QT_TRANSLATE_NOOP("QObject", "PtzLeft"),
    QT_TRANSLATE_NOOP("QObject", "PtzRight"),     QT_TRANSLATE_NOOP("QObject", "PtzLeftDown"),
    QT_TRANSLATE_NOOP("QObject", "PtzDown"),      QT_TRANSLATE_NOOP("QObject", "PtzRightDown"),
    QT_TRANSLATE_NOOP("QObject", "Ptz3DSite"),    QT_TRANSLATE_NOOP("QObject", "PtzSoundTalk"),
    QT_TRANSLATE_NOOP("QObject", "StreamType"),   QT_TRANSLATE_NOOP("QObject", "Audio1"),
    QT_TRANSLATE_NOOP("QObject", "Audio2"),
};

bool Contains(const QRealPlayBtns::Types& types, int type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

/// The whole text if it fits, else its beginning with an ellipsis; empty if there is no room even for that.
QString Fitted(const QString& text, const QFontMetrics& metrics, int width)
{
    // Measures ever longer beginnings until one is too wide. If that happens at 10 characters, the
    // text is cut to 10 - 4 = 6, which with the three dots makes 9. An empty text skips the loop
    // and comes back as it is.
    for (int length = 1; length <= text.size(); ++length) {
        if (metrics.horizontalAdvance(text, length) <= width)
            continue;
        const QString kept = Common::CutToLength(text, length - kRoomForEllipsis);
        return kept.isEmpty() ? QString() : kept + QLatin1String("...");
    }
    return text;
}

/// A tool tip guesses whether it is rich text, so an escaped one has to say that it is.
QString AsToolTip(const QString& text)
{
    // Text that escaping leaves unchanged holds no markup characters, so it can go out without the
    // rich text tag.
    const QString escaped = text.toHtmlEscaped();
    return escaped == text ? text : QLatin1String("<qt>") + escaped + QLatin1String("</qt>");
}

} // namespace

QRealPlayBtns::QRealPlayBtns(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_pTitle(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateBtns();
    hide();
}

void QRealPlayBtns::CreateBtns()
{
    for (int type = 0; type < CellButton::kTypeCount; ++type) {
        // The arrows are children of the bar's parent: they are not clipped to the bar's 22
        // pixels, and hiding the bar does not hide them. The test relies on the arrow types being
        // consecutive in the enumeration.
        const bool isPtzArrow = type >= CellButton::PtzLeftUp && type <= CellButton::PtzRightDown;
        auto* button = m_buttons[type] = new PixmapButtonEx(isPtzArrow ? parentWidget() : this);
        if (kButtonNames[type]) {
            button->setToolTip(QObject::tr(kButtonNames[type]));
            button->setStatusTip(button->toolTip());
        }
        button->setGeometry(0, 0, kButtonSize, kButtonSize);
        button->hide();
        connect(button, &PixmapButtonEx::sgnLeftClicked, this, &QRealPlayBtns::OnBtnClicked);
    }
    // Dereferences the button of every type, so it has to come after the loop that creates them.
    LoadBtnPixmaps();
}

void QRealPlayBtns::LoadBtnPixmaps()
{
    for (int type = 0; type < CellButton::kTypeCount; ++type) {
        ButtonPictures::LoadForType(*m_buttons[type], type);
        // The stream type button keeps its checked state when the pictures are loaded again; the
        // others go back to unchecked.
        if (type != CellButton::StreamType)
            m_buttons[type]->setChecked(false);
    }
}

int QRealPlayBtns::IndexOfBtn(const QObject* button) const
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? kNoType : static_cast<int>(found - m_buttons.begin());
}

void QRealPlayBtns::OnBtnClicked(QMouseEvent*)
{
    // sender() is null when the slot is not called through a signal; the search then finds no
    // button and nothing is emitted.
    const int type = IndexOfBtn(sender());
    if (type != kNoType)
        emit sgnBtnClicked(type, m_nCell);
}

void QRealPlayBtns::SetBtnShow(const Types& types)
{
    m_shownTypes = types;
    // Goes through all types, not just the wanted ones, so that buttons of the previous list
    // disappear. Visibility is all that changes here; positions are left to RelayoutBtns.
    for (int type = 0; type < CellButton::kTypeCount; ++type)
        m_buttons[type]->setVisible(Contains(types, type));
}

int QRealPlayBtns::MoveToWnd(QPoint topLeft, int width, int cell)
{
    // Tested before anything changes, so a wrong cell leaves the bar where it was and still tied
    // to its old cell.
    if (!IsGridCell(cell))
        return ResultCode::Failed;
    setGeometry({topLeft, QSize(width, kBarHeight)});
    m_nCell = cell;
    RelayoutBtns();
    return ResultCode::Ok;
}

void QRealPlayBtns::ShowBtns()
{
    if (!m_bNeeded)
        return;
    RelayoutBtns();
    show();
}

void QRealPlayBtns::HideBtns()
{
    if (m_bNeeded)
        hide();
}

void QRealPlayBtns::RelayoutBtns()
{
    // x is the left edge of the button placed last. In a bar of 200 with two buttons of 16, the
    // last of the list goes to 200 - 16 - 12 = 172 and the one before it to 172 - 16 - 5 = 151;
    // the title gets a width of 151 - 5 = 146.
    int x = width();
    for (auto type = m_shownTypes.rbegin(); type != m_shownTypes.rend(); ++type) {
        if (PixmapButtonEx* button = GetBtn(*type)) {
            x -= button->width() + (type == m_shownTypes.rbegin() ? kRightMargin : kGap);
            button->move(x, 0);
        }
    }
    m_pTitle->setGeometry(kTitleLeft, 0, x - kGap, kTitleHeight);
    // The title's width may have changed, so the full text is fitted again; starting from the
    // shortened one could never bring back what was cut.
    SetBtnDlgText(m_title);
}

void QRealPlayBtns::SetBtnDlgText(const QString& text)
{
    m_title = text;
    // Fitted before it is escaped: the width then counts the characters the user sees, and the cut
    // cannot fall inside an entity such as &amp;.
    const QString shown = Fitted(text, m_pTitle->fontMetrics(), m_pTitle->width());
    m_pTitle->setText(shown.isEmpty() ? QString() : tr("<font color = #D3D3D3>%1</font>").arg(shown.toHtmlEscaped()));
    // A tool tip is set only for a title that was cut but still shows something.
    m_pTitle->setToolTip(shown.isEmpty() || shown == text ? QString() : AsToolTip(text));
}

void QRealPlayBtns::SetCheckBtnByID(int type, bool checked)
{
    if (PixmapButtonEx* button = GetBtn(type))
        button->setChecked(checked);
}

void QRealPlayBtns::SetBtnsEnabled(bool enabled, const Types& types)
{
    for (const int type : types) {
        if (PixmapButtonEx* button = GetBtn(type); button && Contains(m_shownTypes, type)) {
            // Unchecked in both directions, so a button that is enabled again starts from its
            // unpressed state.
            button->setChecked(false);
            button->setEnabled(enabled);
        }
    }
}

void QRealPlayBtns::SetVideoBtnsEnabled(bool enabled, const Types& spared)
{
    // With nothing spared, the close button stays usable even when the rest is disabled. Once the
    // caller spares any type, that exception is gone, and CloseVideo has to be in the list to keep
    // its state.
    EnableAllBut(spared, enabled, spared.empty() ? CellButton::CloseVideo : kNoType);
}

void QRealPlayBtns::SetVideoBtnsEnabledWithCloseBtn(bool enabled, const Types& spared)
{
    // The exception here is the rightmost button, whatever its type. back() must not be called on
    // an empty list.
    EnableAllBut(spared, enabled, m_shownTypes.empty() ? kNoType : m_shownTypes.back());
}

void QRealPlayBtns::EnableAllBut(const Types& spared, bool enabled, int alwaysEnabled)
{
    for (const int type : m_shownTypes) {
        // A spared button keeps the state it has, enabled or not. The one named by alwaysEnabled
        // is switched on even if it was off before.
        if (PixmapButtonEx* button = GetBtn(type); button && !Contains(spared, type))
            button->setEnabled(enabled || type == alwaysEnabled);
    }
}

PixmapButtonEx* QRealPlayBtns::GetBtn(int type) const
{
    // The range check that lets callers pass any number as a type; they test the result for null.
    return type >= 0 && type < CellButton::kTypeCount ? m_buttons[type] : nullptr;
}

void QRealPlayBtns::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBackground));
}

void QRealPlayBtns::leaveEvent(QEvent*)
{
    emit sgnLeaveEvent(m_nCell);
}
