/*
 * Checks the colour dialog against a render component that holds the real values: the fixture
 * opens a port, the tests move sliders or press the button, and PortColour reads the port back.
 * The four numbers keep one order throughout: brightness, contrast, saturation, hue.
 */
#include "KWX/Render.h"
#include "RealPlayCtrl/VideoWindow/CVideoColorAdjustCtrl.h"
#include "VeskGUI/VeskWidgets.h"
#include "host/media/RenderComponent.h"
#include "support/HostFixture.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>

namespace {

using Colour = std::array<int, 4>;

class ColourDialog : public HostFixture
{
protected:
    // EXPECT is used since ASSERT returns from its function, which a constructor does not allow.
    // The port number written here is what the tests pass on.
    ColourDialog() { EXPECT_EQ(Render().SetPlayParam(1, m_video.winId(), &m_port), KWX::kOk); }

    KWX::IRenderComponent& Render() { return m_host.Media().Render(); }

    Colour PortColour()
    {
        Colour colour{};
        Render().GetColor(m_port, &colour[0], &colour[1], &colour[2], &colour[3]);
        return colour;
    }

    static VeskGUI::VeskSlider* Slider(const QWidget& dialog, const char* name)
    {
        return dialog.findChild<VeskGUI::VeskSlider*>(name);
    }

    QWidget m_video;
    int m_port = 0;
};

TEST_F(ColourDialog, ShowsThePortsColourAndSendsEveryChange)
{
    ASSERT_EQ(Render().SetColor(m_port, 10, 20, 30, 40), KWX::kOk);
    CVideoColorAdjustCtrl dialog(&Render(), m_port, nullptr);
    EXPECT_EQ(Slider(dialog, "m_sldContrast")->value(), 20);
    EXPECT_EQ(Slider(dialog, "m_sldHue")->value(), 40);
    EXPECT_EQ(PortColour(), (Colour{10, 20, 30, 40}));

    // The port changes with the slider, before a button is pressed, and the other three values
    // stay.
    Slider(dialog, "m_sldSaturation")->setValue(100);
    EXPECT_EQ(PortColour(), (Colour{10, 20, 100, 40}));
    // The button under the Ok id does not confirm: it is labelled Default and puts 64 into all
    // four values.
    dialog.GetButton(VeskGUI::VeskCustomDialog::Ok)->click();
    EXPECT_EQ(PortColour(), (Colour{64, 64, 64, 64}));
    EXPECT_EQ(dialog.GetButton(VeskGUI::VeskCustomDialog::Ok)->text(), "Default");
}

TEST_F(ColourDialog, WithoutAUsablePortTheSlidersAreOffAndKeysAreRelayed)
{
    for (const int port : {0, -3}) {
        CVideoColorAdjustCtrl dialog(&Render(), port, nullptr);
        EXPECT_FALSE(Slider(dialog, "m_sldBrightness")->isEnabled()) << port;
        EXPECT_EQ(Slider(dialog, "m_sldBrightness")->value(), KWX::kNeutralColour);
    }
    // A missing render component turns the sliders off even though the port is a good one.
    CVideoColorAdjustCtrl dialog(nullptr, m_port, nullptr);
    EXPECT_FALSE(Slider(dialog, "m_sldHue")->isEnabled());
    QSignalSpy keys(&dialog, &CVideoColorAdjustCtrl::sgnKeyPressed);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&dialog, &key);
    EXPECT_EQ(keys.size(), 1);
}

} // namespace
