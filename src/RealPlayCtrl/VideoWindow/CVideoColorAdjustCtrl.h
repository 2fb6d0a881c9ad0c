#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskDialog.h"

#include <memory>

namespace KWX {
class IRenderComponent;
}
namespace VeskGUI {
class VeskSlider;
}

/// Adjusts brightness, contrast, saturation and hue of one render port; every slider change is sent at once, so
/// there is no apply or cancel. Without a component or with a port below 1 the sliders are disabled. The host creates
/// it; the component is borrowed. GUI thread only.
class AMBREL_EXPORT CVideoColorAdjustCtrl : public VeskGUI::VeskCustomDialog
{
    Q_OBJECT
public:
    CVideoColorAdjustCtrl(KWX::IRenderComponent* pRender, int nPort, QWidget* parent = nullptr);
    ~CVideoColorAdjustCtrl() override;

    /// Reads the port's colour into the sliders; always 0.
    int InitDialog();

signals:
    /// After the dialog has handled the key.
    void sgnKeyPressed(QKeyEvent* event);

public slots:
    void OnBnClickedBtnVideocolorAdjustDefault();
    void OnSliderValueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

    void EnableCtrl();
    void DisableCtrl();
    void SetDefualt();
    void SetColor();

private:
    struct Form;

    std::unique_ptr<Form> m_pUi;
    KWX::IRenderComponent* m_pRender = nullptr;
    int m_nPort = -1;
    VeskGUI::VeskSlider* m_pSldBrightness;
    VeskGUI::VeskSlider* m_pSldContrast;
    VeskGUI::VeskSlider* m_pSldSaturation;
    VeskGUI::VeskSlider* m_pSldHue;
};
