#include "GridFixture.h"
#include "System/qsystem.h"
#include "Widgets/PixmapButtonEx.h"
#include "support/Skins.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocumentFragment>

namespace {

using namespace CellButton;

constexpr int kInstant = 1'700'000'000;

class GridBars : public GridFixture
{
protected:
    void ShowBar(int cell, const std::vector<int>& types)
    {
        ASSERT_EQ(m_grid->Init(types.data(), static_cast<int>(types.size())), 0);
        m_grid->ShowBtnDlg(true, cell);
        ASSERT_TRUE(WaitUntil([&] { return m_grid->IsToolBarShow(); }));
    }

    PixmapButtonEx* Button(const QString& name) const
    {
        const auto buttons = m_grid->findChildren<PixmapButtonEx*>();
        return *std::find_if(buttons.begin(), buttons.end(), [&](auto* button) { return button->toolTip() == name; });
    }

    /// A replay under cell 1 on which a second is a pixel, recorded from 100 to 40 seconds back.
    QWidget* StartReplay()
    {
        m_grid->resize(684, 400);
        m_grid->SetInstantReplayInfo(1, {{kInstant - 100, kInstant - 40}, {kInstant - 900, kInstant - 400}});
        m_grid->InitInstantReplayControl(1, kInstant);
        m_grid->ShowInstantReplayControl(1, true);
        return Visible("QInstantReplayControl");
    }
};

TEST_F(GridBars, HoverBringsTheBarWhoseButtonsSelectItsCell)
{
    const int types[] = {LocalRecord, Capture, CloseVideo};
    m_grid->Init(types, 3);
    EXPECT_EQ(m_grid->Init(types, kMaxShown + 1), -1);
    m_grid->SetParentDlg(this);
    QObject::connect(m_grid.get(), &QVideoPlayDlg::sgnEnterEvent, [&](int cell) { m_grid->ShowBtnDlg(true, cell); });
    QObject::connect(m_grid.get(), &QVideoPlayDlg::sgnLeaveEvent, [&](int cell) { m_grid->ShowBtnDlg(false, cell); });
    QObject::connect(m_grid.get(), &QVideoPlayDlg::sgnCheckSelVideoWindow,
                     [&](long cell) { m_heard.Note("check", {cell}); });
    const auto hover = [&](QPoint at) {
        QCursor::setPos(m_grid->mapToGlobal(at));
        QCoreApplication::processEvents();
    };

    hover(At(0));
    hover(At(3));
    ASSERT_TRUE(WaitUntil([&] { return m_grid->IsToolBarShow(); }));
    EXPECT_EQ(Visible("QRealPlayBtns")->geometry(), QRect(Rect(3).topLeft(), QSize(Rect(3).width(), 22)));
    EXPECT_EQ(Button("CloseVideo")->x(), Rect(3).width() - 28);
    EXPECT_EQ(Button("Capture")->x(), Rect(3).width() - 49);

    hover(At(Button("Capture"), {8, 8}));
    Click(At(Button("Capture"), {8, 8}));
    Click(At(Button("Local Record"), {8, 8}));
    EXPECT_EQ(m_heard.Take(), (Calls{"click 3 0 0", "button 3 1", "button 3 0", "check 3"}));
    hover(At(0));
    EXPECT_FALSE(m_grid->IsToolBarShow());
}

TEST_F(GridBars, EnablingSparesTheListedAndTheClosingButton)
{
    ShowBar(0, {LocalRecord, CloseVideo, Audio, 99, Capture});
    const auto states = [&] {
        std::string text;
        for (const char* name : {"Local Record", "CloseVideo", "Audio", "Capture", "Zoom In"})
            text += Button(name)->isEnabled() ? '+' : '-';
        return text;
    };
    m_grid->SetVideoBtnsEnabled(false, nullptr, 0);
    EXPECT_EQ(states(), "-+--+");
    const int spared[] = {Audio};
    m_grid->SetVideoBtnsEnabled(true, spared, 1);
    EXPECT_EQ(states(), "++-++");
    m_grid->SetVideoBtnsEnabledWithCloseBtn(false, nullptr, 0);
    EXPECT_EQ(states(), "---++");

    m_grid->SetCheckBtnByID(LocalRecord, true);
    m_grid->ShowInstantReplayControl(0, false);
    EXPECT_EQ(states(), "+--++");
    EXPECT_FALSE(Button("Local Record")->isChecked());
}

TEST_F(GridBars, TitleIsFittedAndNeverReadAsMarkup)
{
    ShowBar(0, {CloseVideo});
    const auto* title = Visible("QRealPlayBtns")->findChild<QLabel*>();
    const auto plain = [](const QString& html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); };

    const QString name = "<img src=x> A&B";
    m_grid->SetBtnDlgText(name);
    EXPECT_EQ(plain(title->text()), name);
    EXPECT_EQ(title->toolTip(), "");

    m_grid->SetBtnDlgText(name.repeated(20));
    EXPECT_TRUE(plain(title->text()).startsWith(name) && plain(title->text()).endsWith("..."));
    EXPECT_EQ(plain(title->toolTip()), name.repeated(20));
}

TEST_F(GridBars, ReplayIsSoughtPausedAndClosed)
{
    const QWidget* bar = StartReplay();
    ASSERT_EQ(bar->width(), 340);
    QObject::connect(m_grid.get(), &QVideoPlayDlg::sgnSeekInstantReplay, [&](int cell, long begin, long end) {
        m_heard.Note("seek", {cell, begin - kInstant, end - kInstant});
    });
    for (const auto& [signal, name] : {std::pair{&QVideoPlayDlg::sgnPauseInstantReplay, "pause"},
                                       {&QVideoPlayDlg::sgnResumeInstantReplay, "resume"},
                                       {&QVideoPlayDlg::sgnCloseInstantReplay, "close"}})
        QObject::connect(m_grid.get(), signal, [this, text = name](int cell) { m_heard.Note(text, {cell}); });

    for (const int x : {100, 250, 10, 250, 10, 330})
        Click(At(bar, {x, 10}));
    EXPECT_EQ(m_heard.Take(), (Calls{"seek 1 -70 0", "pause 1", "resume 1", "close 1"}));
    EXPECT_EQ(Selected(), 1);

    QSystem::GetInstance()->m_SystemSetting.m_iInstantReplayTime = 0;
    const QImage empty = StartReplay()->grab().toImage();
    EXPECT_EQ(empty.pixel(250, 10), empty.pixel(100, 10));
    Click(At(bar, {250, 10}));
    EXPECT_EQ(m_heard.Take(), Calls{});
}

TEST_F(GridBars, ReplayStripIsTakenOnceAndNeverOutlivesItsReplay)
{
    const int height = Rect(3).height();
    m_grid->ShowInstantReplayControl(3, true);
    m_grid->ShowInstantReplayControl(3, true);
    EXPECT_EQ(Rect(3).height(), height - 21);
    m_grid->SplitVideoClient(1);
    m_grid->SplitVideoClient(4);
    EXPECT_EQ(Rect(3).height(), height - 20);

    m_grid->SplitVideoClient(1);
    m_grid->ShowInstantReplayControl(3, false);
    m_grid->SplitVideoClient(4);
    EXPECT_EQ(Rect(3).height(), height);
    EXPECT_EQ(Visible("QInstantReplayControl"), nullptr);
}

TEST_F(GridBars, BothBarsAreDrawn)
{
    ForEachSkin([&] {
        Open(4);
        QWidget* replay = StartReplay();
        m_grid->SetInstantReplayTimeCurrent(1, kInstant - 150);
        m_grid->SetBtnDlgText("Main gate, 4096 Kbps");
        ShowBar(0, {LocalRecord, Capture, Audio, ZoomIn, InstantReplay, Shout, Unlock, Talk, StreamType,
                    ReturnToParentMap, CloseVideo});
        Snapshot(*m_grid, "bars");

        const QImage strip = replay->grab().toImage();
        const QColor background(54, 62, 77);
        for (const auto& [x, recorded] : {std::pair{21, false}, {219, false}, {220, true}, {279, true}, {280, false}})
            EXPECT_EQ(strip.pixelColor(x, 10) != background, recorded) << x;
        EXPECT_EQ(strip.pixelColor(170, 1), Qt::red);
    });
}

} // namespace
